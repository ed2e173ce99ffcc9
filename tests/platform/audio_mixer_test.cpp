// The mixer the sound backends share: each voice and the stream scaled by
// its volume, and a volume change reached over a short ramp instead of a
// jump.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio_mixer.h"

namespace {

// A voice of a steady level on both channels, lasting frames.
int SteadyVoice(int16_t level, size_t frames) {
    return MixerAddVoice(std::vector<int16_t>(frames * MIXER_CHANNELS, level));
}

std::vector<int16_t> Mix(size_t frames) {
    std::vector<int16_t> out(frames * MIXER_CHANNELS);
    MixerMix(out.data(), frames);
    return out;
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override { MixerReset(); }
    void TearDown() override { MixerReset(); }
};

} // namespace

TEST_F(Mixer, EachVolumeScalesItsVoiceByTheSquareOfItsFraction) {
    for (int percent = 0; percent <= 100; percent += 10) {
        MixerReset();
        int v = SteadyVoice(20000, 1000);
        MixerSetVolume(v, percent);
        MixerPlay(v, true);
        std::vector<int16_t> out = Mix(500);
        double want = 20000.0 * (percent / 100.0) * (percent / 100.0);
        EXPECT_NEAR(out[0], want, 1.0) << percent;
        EXPECT_NEAR(out[999], want, 1.0) << percent;
    }
    // Volumes outside 0..100 are held at the ends.
    EXPECT_EQ(MixerGain(-5), 0.0f);
    EXPECT_EQ(MixerGain(250), 1.0f);
}

TEST_F(Mixer, AChangeWhilePlayingRampsWithoutAJump) {
    int v = SteadyVoice(16000, 100000);
    MixerPlay(v, true);
    EXPECT_EQ(Mix(100)[199], 16000);
    MixerSetVolume(v, 50); // a quarter: 4000
    std::vector<int16_t> out = Mix(MIXER_RAMP_FRAMES + 100);
    int largest = 0;
    int previous = 16000;
    for (size_t f = 0; f < out.size() / 2; ++f) {
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
        EXPECT_LE(out[2 * f], previous) << "the gain only falls, frame " << f;
        largest = std::max(largest, previous - out[2 * f]);
        previous = out[2 * f];
    }
    // 12000 spread over the ramp's frames: about 47 a frame, never a jump.
    EXPECT_LE(largest, 12000 / MIXER_RAMP_FRAMES + 2);
    EXPECT_NEAR(out[2 * (MIXER_RAMP_FRAMES / 2)], 10000, 100) << "half way, half the change";
    EXPECT_EQ(out[2 * MIXER_RAMP_FRAMES], 4000);
    EXPECT_EQ(out.back(), 4000);
    // And back up.
    MixerSetVolume(v, 100);
    out = Mix(MIXER_RAMP_FRAMES);
    EXPECT_GT(out[0], 4000);
    EXPECT_LT(out[0], 4200);
    EXPECT_EQ(Mix(1)[0], 16000);
}

TEST_F(Mixer, AVoiceStartedAfterAChangeStartsAtItsVolume) {
    int v = SteadyVoice(10000, 1000);
    MixerSetVolume(v, 30);
    MixerPlay(v, false);
    EXPECT_EQ(Mix(1)[0], 900);
    // A volume changed while it stood still is there when it plays again.
    MixerStop(v);
    MixerSetVolume(v, 100);
    MixerPlay(v, false);
    EXPECT_EQ(Mix(1)[0], 10000);
}

TEST_F(Mixer, TheStreamHasAVolumeOfItsOwnKeptForLaterStreams) {
    int v = SteadyVoice(1000, 10000);
    MixerPlay(v, true);
    MixerSetStreamVolume(50);
    MixerOpenStream();
    std::vector<int16_t> level(400 * MIXER_CHANNELS, 8000);
    MixerQueueStream(level.data(), 400);
    std::vector<int16_t> out(300 * MIXER_CHANNELS);
    EXPECT_EQ(MixerMix(out.data(), 300), 300u);
    EXPECT_EQ(out[0], 1000 + 2000) << "the voice at 100, the stream at a quarter";
    std::vector<int16_t> gone;
    MixerCloseStream(&gone);
    MixerOpenStream();
    MixerQueueStream(level.data(), 400);
    EXPECT_EQ(Mix(1)[0], 3000) << "the next stream keeps the volume";
    MixerCloseStream(&gone);
}

TEST_F(Mixer, LoudVoicesAtFullVolumeStillClipAtTheLimits) {
    int a = SteadyVoice(30000, 100), b = SteadyVoice(30000, 100);
    int c = MixerAddVoice(std::vector<int16_t>(200, -30000));
    int d = MixerAddVoice(std::vector<int16_t>(200, -30000));
    MixerPlay(a, false);
    MixerPlay(b, false);
    EXPECT_EQ(Mix(1)[0], 32767);
    MixerStop(a);
    MixerStop(b);
    MixerPlay(c, false);
    MixerPlay(d, false);
    EXPECT_EQ(Mix(1)[0], -32768);
}
