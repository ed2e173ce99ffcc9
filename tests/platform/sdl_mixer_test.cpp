// The SDL mixer, heard through SDL's "disk" audio driver, which writes what
// the device plays into a file: sounds are converted to 22050 Hz 16-bit
// stereo, and sounds playing together add up and clip instead of wrapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/start.h"
#include "tests/audio/wave_fixtures.h"
#include "tests/support/support.h"

namespace {

// The samples the device played, interleaved left and right.
std::vector<int16_t> Played(const std::string& path) {
    std::string bytes = ReadTextFile(path);
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                    static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return s;
}

class SdlMixer : public ::testing::Test {
  protected:
    void SetUp() override {
        out = MakeTempDir() + "/played.raw";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        PlatformOptions o;
        o.headless = false;
        ASSERT_TRUE(PlatformStart(o));
        ASSERT_TRUE(PlatformOpenAudio());
    }
    void TearDown() override {
        PlatformCloseAudio();
        PlatformStop();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string out;
};

PlatformWaveFormat Format(int channels, int rate, int bits) {
    PlatformWaveFormat f;
    f.formatTag = 1;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = static_cast<uint32_t>(rate);
    f.bitsPerSample = static_cast<uint16_t>(bits);
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
    return f;
}

} // namespace

TEST_F(SdlMixer, LoudSoundsTogetherClipAtTheLimit) {
    std::string level;
    for (int i = 0; i < 2205 * 2; ++i)
        level += WaveU16(30000);
    PlatformWaveFormat f = Format(2, 22050, 16);
    auto* bytes = reinterpret_cast<const uint8_t*>(level.data());
    int a = PlatformCreateSoundBuffer(f, bytes, level.size());
    int b = PlatformCreateSoundBuffer(f, bytes, level.size());
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    PlatformPlaySoundBuffer(a, true);
    PlatformPlaySoundBuffer(b, true);
    PlatformSleep(300);
    EXPECT_TRUE(PlatformSoundBufferPlaying(a));
    PlatformCloseAudio();
    std::vector<int16_t> s = Played(out);
    ASSERT_GT(s.size(), 4000u);
    int clipped = 0;
    for (int16_t v : s) {
        EXPECT_GE(v, 0); // a wrapped sum would be negative
        if (v == 32767) ++clipped;
    }
    EXPECT_GT(clipped, 2000);
}

TEST_F(SdlMixer, ASoundIsConvertedOnceAndEndsByItself) {
    // 8-bit mono at 11025 Hz, a steady level of +0.5, lasting 0.1 s.
    std::string level(1103, static_cast<char>(0xC0));
    int a = PlatformCreateSoundBuffer(Format(1, 11025, 8),
                                      reinterpret_cast<const uint8_t*>(level.data()), level.size());
    ASSERT_GT(a, 0);
    PlatformPlaySoundBuffer(a, false);
    for (int i = 0; i < 100 && PlatformSoundBufferPlaying(a); ++i)
        PlatformSleep(10);
    EXPECT_FALSE(PlatformSoundBufferPlaying(a));
    PlatformCloseAudio();
    std::vector<int16_t> s = Played(out);
    int steady = 0;
    for (int16_t v : s)
        if (v > 16384 - 300 && v < 16384 + 300) ++steady;
    // About 0.1 s of stereo at 22050 Hz; the edges may ring.
    EXPECT_GT(steady, 4000);
    EXPECT_LT(steady, 4500);
    // Formats a buffer cannot be made of.
    PlatformWaveFormat adpcm = Format(2, 22050, 4);
    adpcm.formatTag = 2;
    EXPECT_FALSE(PlatformWaveFormatSupported(adpcm));
    EXPECT_FALSE(PlatformWaveFormatSupported(Format(9, 22050, 16)));
    EXPECT_TRUE(PlatformWaveFormatSupported(Format(2, 44100, 24)));
}

TEST_F(SdlMixer, AVideosSoundStreamPlaysWhatIsQueuedAndCountsItAsHeard) {
    ASSERT_TRUE(PlatformOpenAudioStream());
    // 0.1 s of a steady level, queued in two pieces.
    std::vector<int16_t> level(2205 * 2, 12000);
    PlatformQueueAudioStream(level.data(), 1000);
    PlatformQueueAudioStream(level.data() + 2000, 1205);
    EXPECT_LE(PlatformAudioStreamPlayed() + PlatformAudioStreamQueued(), 2205u);
    for (int i = 0; i < 200 && PlatformAudioStreamPlayed() < 2205; ++i) {
        uint64_t played = PlatformAudioStreamPlayed();
        EXPECT_LE(played, 2205u);
        PlatformSleep(10);
        EXPECT_GE(PlatformAudioStreamPlayed(), played) << "the count never runs back";
    }
    EXPECT_EQ(PlatformAudioStreamPlayed(), 2205u);
    EXPECT_EQ(PlatformAudioStreamQueued(), 0u);
    PlatformCloseAudioStream();
    EXPECT_EQ(PlatformAudioStreamPlayed(), 0u) << "no stream";
    PlatformCloseAudio();
    std::vector<int16_t> s = Played(out);
    int steady = static_cast<int>(std::count(s.begin(), s.end(), int16_t{12000}));
    EXPECT_EQ(steady, 2205 * 2);
}

TEST_F(SdlMixer, TheVolumesOfABufferAndOfTheStreamAreHeard) {
    std::string level;
    for (int i = 0; i < 22050 * 2; ++i)
        level += WaveU16(20000);
    int a = PlatformCreateSoundBuffer(Format(2, 22050, 16),
                                      reinterpret_cast<const uint8_t*>(level.data()), level.size());
    ASSERT_GT(a, 0);
    PlatformSetSoundBufferVolume(a, 50);
    PlatformSetAudioStreamVolume(20);
    ASSERT_TRUE(PlatformOpenAudioStream());
    std::vector<int16_t> stream(22050 * 2, 10000);
    PlatformQueueAudioStream(stream.data(), 22050);
    PlatformPlaySoundBuffer(a, false);
    for (int i = 0; i < 200 && (PlatformSoundBufferPlaying(a) || PlatformAudioStreamQueued()); ++i)
        PlatformSleep(10);
    PlatformCloseAudioStream();
    PlatformSetAudioStreamVolume(100);
    PlatformCloseAudio();
    std::vector<int16_t> s = Played(out);
    // 20000 at a quarter and 10000 at 0.04, each a second long, started
    // at most one period of the device apart.
    int both = static_cast<int>(std::count(s.begin(), s.end(), int16_t{5000 + 400}));
    EXPECT_GT(both, 2 * 20000);
}

TEST(SdlAudio, WithoutASoundDeviceTheGamePlaysOnSilently) {
    // A driver that does not exist stands for a machine without sound.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    PlatformOptions o;
    ASSERT_TRUE(PlatformStart(o));
    testing::internal::CaptureStderr();
    bool opened = PlatformOpenAudio();
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(opened);
    EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    // Sounds still play and end on the dummy device's clock.
    std::string samples = WaveSquare(441, 2);
    int b = PlatformCreateSoundBuffer(
        Format(2, 22050, 16), reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
    ASSERT_GT(b, 0);
    PlatformPlaySoundBuffer(b, false);
    for (int i = 0; i < 200 && PlatformSoundBufferPlaying(b); ++i)
        PlatformSleep(10);
    EXPECT_FALSE(PlatformSoundBufferPlaying(b));
    PlatformCloseAudio();
    PlatformStop();
}
