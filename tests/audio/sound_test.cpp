// Sound playback on the headless platform: the WAVE reader's messages, the
// sound list, the music and the switches, with play positions on the virtual
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/wave.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "tests/audio/wave_fixtures.h"
#include "tests/support/support.h"

namespace {

// Each test gets a started headless platform, a fresh game folder with sounds of known length and
// a reset sound module. Time passes when the code or Wait sleeps on the virtual clock, so the end
// of a sound can be checked to the millisecond. The tests compare SoundEntry pointers to tell
// whether an entry of the shared SoundList was reused or a new one made. Sound is shut down before
// the platform it runs on.
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
        ResetSound();
        ASSERT_EQ(InitSound(), 1);
        // The log may already hold messages from before, so Messages() starts reading at this
        // index.
        firstMessage = PlatformMessageLog().size();
        // 100 ms, 50 ms and 1 s sounds.
        Put("wav/short.wav", ValidWave(2205));
        // 1103 samples at 22050 a second last just over 50 ms.
        Put("wav/blip.wav", ValidWave(1103, 22050, 1));
        Put("wav/music1.wav", ValidWave(22050));
        Put("wav/music2.wav", ValidWave(22050));
    }
    void TearDown() override {
        ShutdownSound();
        PlatformStop();
    }
    void Put(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        // There is always a slash to find, as the path was joined with one. The "-p" lets mkdir
        // accept a folder that is already there.
        size_t slash = path.rfind('/');
        std::string folder = path.substr(0, slash);
        RunProgram("/bin/mkdir", {"-p", folder});
        WriteTextFile(path, bytes);
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        const auto& log = PlatformMessageLog();
        for (size_t i = firstMessage; i < log.size(); ++i)
            out.push_back(Utf8FromBig5(log[i].text) + " / " + log[i].caption);
        return out;
    }
    void Wait(uint32_t ms) { PlatformSleep(ms); }
    std::string dir;
    size_t firstMessage = 0;
};

} // namespace

TEST_F(Sound, BadFilesGiveTheirMessageAndNoSound) {
    std::string fmt = WaveChunk("fmt ", WaveFormat(1, 2, 22050, 16));
    std::string data = WaveChunk("data", WaveSquare(100, 2));
    // The message shows how far the reader came: the RIFF form, the fmt chunk, its content, the
    // data chunk, its bytes and last the buffer. Too large a size is tolerated in the RIFF header
    // but not in a chunk. The data chunk is looked for after the format, so one that stands before
    // it does not count.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message; // null: loads
    } cases[] = {
        {"valid", ValidWave(100), nullptr},
        {"a 16-byte format and chunks before it",
         WaveFile(WaveChunk("LIST", "odd") + WaveChunk("fmt ", WaveFormat(1, 1, 11025, 8, false)) +
                  WaveChunk("data", std::string(51, '\x80'))),
         nullptr},
        {"a RIFF size past the end", WaveFile(fmt + data, 0x7FFFFFF0), nullptr},
        {"empty file", "", "讀 wave 錯誤"},
        {"not RIFF", "MThd" + std::string(100, 'x'), "讀 wave 錯誤"},
        {"RIFF of another form", WaveChunk("RIFF", "AVI " + fmt + data), "讀 wave 錯誤"},
        {"no fmt", WaveFile(data), "讀 fmt 錯誤"},
        {"format cut short", WaveFile(WaveChunk("fmt ", std::string(10, '\1')) + data), "聲音錯誤"},
        {"format past the end", WaveFile(WaveChunk("fmt ", WaveFormat(1, 2, 22050, 16), 4000)),
         "聲音錯誤"},
        {"no data", WaveFile(fmt + WaveChunk("junk", "abcd")), "讀 data 錯誤"},
        {"data before the format only", WaveFile(data + fmt), "讀 data 錯誤"},
        {"a chunk past the end before data", WaveFile(fmt + WaveChunk("junk", "ab", 99999) + data),
         "讀 data 錯誤"},
        {"data past the end", WaveFile(fmt + WaveChunk("data", WaveSquare(10, 2), 4000)),
         "讀資料錯誤"},
        {"data of 4 GB", WaveFile(fmt + WaveChunk("data", WaveSquare(10, 2), 0xFFFFFFF0)),
         "讀資料錯誤"},
        {"compressed format", WaveFile(WaveChunk("fmt ", WaveFormat(2, 2, 22050, 4)) + data),
         "無法建立緩衝區"},
        {"empty data", WaveFile(fmt + WaveChunk("data", "")), "無法建立緩衝區"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, because LoadSound would find an entry already loaded under the
        // same name without reading the file.
        std::string name = "wav/case" + std::to_string(n++) + ".wav";
        Put(name, c.bytes);
        // Moved on for each case, so that Messages() returns only what this load reported.
        firstMessage = PlatformMessageLog().size();
        testing::internal::CaptureStderr();
        SoundEntry* e = LoadSound(name.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        // The box has no place for the file; standard error names it.
        bool fileError = c.message && std::string(c.message) != "無法建立緩衝區";
        if (fileError) {
            EXPECT_NE(err.find(name + ": " + c.message), std::string::npos) << err;
        }
        if (!c.message) {
            EXPECT_NE(e, nullptr) << c.what;
            EXPECT_TRUE(Messages().empty()) << c.what;
        } else {
            EXPECT_EQ(e, nullptr) << c.what;
            // Comparing the whole list also proves that one bad file opens one box, not several.
            EXPECT_EQ(Messages(), std::vector<std::string>{std::string(c.message) + " / DS Error"})
                << c.what;
        }
    }
}

TEST_F(Sound, AMissingFileIsSilentAndAFailedEntryIsReused) {
    EXPECT_EQ(LoadSound("wav\\nothing.wav"), nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(SoundList.empty());
    Put("wav/bad.wav", "not a wave");
    // Unlike a missing file, one that exists but cannot be read leaves an entry in the list,
    // marked as free by inUse 0. The next load takes that entry and fills in its own format.
    EXPECT_EQ(LoadSound("wav\\bad.wav"), nullptr);
    ASSERT_EQ(SoundList.size(), 1u);
    EXPECT_EQ(SoundList.front().inUse, 0);
    SoundEntry* e = LoadSound("wav\\short.wav");
    EXPECT_EQ(e, &SoundList.front());
    EXPECT_EQ(SoundList.size(), 1u);
    EXPECT_EQ(e->format.samplesPerSec, 22050u);
    // Found again by name without reading.
    EXPECT_EQ(LoadSound("wav\\short.wav"), e);
    EXPECT_EQ(SoundList.size(), 1u);
}

TEST_F(Sound, EffectsEndOnTheClockAndRestartWhenPlayedAgain) {
    SoundEntry* e = PlaySoundFile("wav\\short.wav", 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(IsSoundPlaying(e), 1);
    Wait(60);
    // Played again: the same buffer from its start, never two at once.
    EXPECT_EQ(PlaySoundFile("wav\\short.wav", 0), e);
    EXPECT_EQ(SoundList.size(), 1u);
    // This is 159 ms after the first start but 99 ms after the second, so the 100 ms sound plays
    // on only because it was restarted. One more millisecond reaches its end exactly.
    Wait(99);
    EXPECT_EQ(IsSoundPlaying(e), 1);
    Wait(1);
    EXPECT_EQ(IsSoundPlaying(e), 0);
    // A looping effect plays until stopped.
    PlaySoundFile("wav\\blip.wav", 1);
    Wait(5000);
    // LoadSound serves as a lookup here: it returns the loaded entry and does not start or stop
    // it.
    EXPECT_EQ(IsSoundPlaying(LoadSound("wav\\blip.wav")), 1);
    StopSoundFile("wav\\blip.wav");
    EXPECT_EQ(IsSoundPlaying(LoadSound("wav\\blip.wav")), 0);
}

TEST_F(Sound, PlaySoundAndWaitReturnsWhenTheSoundHasEnded) {
    uint32_t start = PlatformTimeMs();
    PlaySoundAndWait("wav\\short.wav");
    uint32_t waited = PlatformTimeMs() - start;
    // The virtual clock moves only because the call itself sleeps. The bounds allow it to notice
    // the end up to 9 ms late.
    EXPECT_GE(waited, 100u);
    EXPECT_LT(waited, 110u);
    EXPECT_EQ(IsSoundPlaying(LoadSound("wav\\short.wav")), 0);
}

TEST_F(Sound, EffectsOffLoadsNothingAndCutsNothing) {
    SoundEntry* playing = PlaySoundFile("wav\\music1.wav", 0);
    SetEffectsEnabled(0);
    EXPECT_EQ(PlaySoundFile("wav\\short.wav", 0), nullptr);
    EXPECT_EQ(SoundList.size(), 1u);
    uint32_t start = PlatformTimeMs();
    // With effects off there is nothing to wait for, so the call must return without moving the
    // clock.
    PlaySoundAndWait("wav\\short.wav");
    EXPECT_EQ(PlatformTimeMs(), start);
    // Still sounding, though IsSoundPlaying says 0 while effects are off.
    EXPECT_EQ(IsSoundPlaying(playing), 0);
    EXPECT_EQ(SoundBufferPlaying(playing), 1);
    ToggleEffects();
    EXPECT_EQ(EffectsEnabled(), 1);
    EXPECT_EQ(IsSoundPlaying(playing), 1);
}

TEST_F(Sound, MusicChangesOnlyForAnotherFile) {
    SoundEntry* one = PlayMusic("wav\\music1.wav", 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(MusicLoop, 1);
    Wait(900);
    // The same file: not reloaded, not restarted (it would end 1 s later).
    EXPECT_EQ(PlayMusic("wav\\music1.wav", 1), one);
    // Now 1100 ms after the start, past the file's 1000 ms, so only the loop keeps it sounding.
    Wait(200);
    EXPECT_EQ(SoundBufferPlaying(one), 1); // looping
    SoundEntry* two = PlayMusic("wav\\music2.wav", 1);
    EXPECT_NE(two, one);
    EXPECT_EQ(CurrentMusic, two);
    EXPECT_EQ(SoundBufferPlaying(one), 0);
    EXPECT_EQ(SoundBufferPlaying(two), 1);
    EXPECT_EQ(SoundList.size(), 2u); // the old music stays loaded
    // Music is not an effect: it plays with effects off.
    SetEffectsEnabled(0);
    EXPECT_EQ(PlayMusic("wav\\music1.wav", 1), one);
    EXPECT_EQ(SoundBufferPlaying(one), 1);
}

TEST_F(Sound, StoppedMusicStaysCurrentAndTheSwitchRestartsIt) {
    SoundEntry* m = PlayMusic("wav\\music1.wav", 1);
    // A null name stops the music but keeps it as the current one, which is what lets RestartMusic
    // find it again.
    EXPECT_EQ(PlayMusic(nullptr, 0), m);
    EXPECT_EQ(CurrentMusic, m);
    EXPECT_EQ(SoundBufferPlaying(m), 0);
    RestartMusic(0);
    EXPECT_EQ(SoundBufferPlaying(m), 1);
    // Exactly the length of the file, at which a sound that does not loop has ended.
    Wait(1000);
    EXPECT_EQ(SoundBufferPlaying(m), 0); // played once (loop 0)
    // Switching music on restarts it from its beginning, even while it plays.
    RestartMusic(1);
    Wait(700);
    SetMusicEnabled(1);
    Wait(700);
    EXPECT_EQ(SoundBufferPlaying(m), 1);
    ToggleMusic();
    EXPECT_EQ(MusicEnabled(), 0);
    EXPECT_EQ(SoundBufferPlaying(m), 0);
}

TEST_F(Sound, MusicAskedForWhileOffStartsLoopingWhenSwitchedOn) {
    SetMusicEnabled(0);
    // While music is off the file is still loaded and made current with its loop setting, but its
    // buffer stays silent until the switch.
    SoundEntry* m = PlayMusic("wav\\music1.wav", 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SoundBufferPlaying(m), 0);
    ToggleMusic();
    EXPECT_EQ(SoundBufferPlaying(m), 1);
    Wait(5000);
    EXPECT_EQ(SoundBufferPlaying(m), 1);
}

TEST_F(Sound, ReleaseAllSoundsForgetsTheMusic) {
    PlayMusic("wav\\music1.wav", 1);
    PlaySoundFile("wav\\short.wav", 0);
    StopAllSounds();
    EXPECT_EQ(SoundList.size(), 2u);
    // Must be asked before ReleaseAllSounds, which sets CurrentMusic to null. StopAllSounds only
    // silences the entries and keeps them loaded.
    EXPECT_EQ(SoundBufferPlaying(CurrentMusic), 0);
    ReleaseAllSounds();
    EXPECT_TRUE(SoundList.empty());
    EXPECT_EQ(CurrentMusic, nullptr);
    // Having no current music is allowed here, and nothing is started.
    RestartMusic(1);
    EXPECT_EQ(CurrentMusic, nullptr);
    EXPECT_EQ(MusicLoop, 1);
}

TEST(Wave, ChunkSizesNeverReachPastTheBytes) {
    // Every prefix of a valid file is refused or read inside its bytes.
    std::string whole =
        WaveFile(WaveChunk("LIST", "abc") + WaveChunk("fmt ", WaveFormat(1, 2, 22050, 16)) +
                 WaveChunk("data", WaveSquare(20, 2)));
    // Runs up to and including the full length. The data chunk comes last, so each shorter length
    // cuts into a header or into the samples and must be refused.
    for (size_t n = 0; n <= whole.size(); ++n) {
        WaveSound w;
        WaveResult r = ParseWave(reinterpret_cast<const uint8_t*>(whole.data()), n, &w);
        if (r == WAVE_OK) {
            EXPECT_LE(w.dataOffset + w.dataSize, n) << n;
        }
        EXPECT_EQ(r == WAVE_OK, n == whole.size()) << n;
    }
}

namespace {

// The samples of a WAVE file of 16-bit stereo as the headless run keeps it.
std::vector<int16_t> HeardSamples(const std::string& path) {
    std::string bytes = ReadTextFile(path);
    std::vector<int16_t> s;
    // Starts behind the 44 bytes of header. The low byte comes first, and the casts to unsigned
    // keep a byte above 127 from spreading its sign: 0x20 and 0x4E give 0x4E20, which is 20000. A
    // single byte left at the end is dropped.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        s.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                         static_cast<uint8_t>(bytes[i + 1]) << 8));
    return s;
}

// The loudness (root mean square) of the left channel from ms to ms + 40.
double Loudness(const std::vector<int16_t>& s, int ms) {
    // 882 frames are 40 ms at 22050 a second. For ms = 100 the window starts at frame 2205, whose
    // left sample is s[4410].
    size_t from = static_cast<size_t>(ms) * 22050 / 1000, n = 882;
    double sum = 0;
    for (size_t f = from; f < from + n && 2 * f < s.size(); ++f)
        sum += double(s[2 * f]) * s[2 * f];
    // The sum is always divided by the full 882, so a recording that ends inside the window comes
    // out quieter.
    return std::sqrt(sum / n);
}

} // namespace

TEST_F(Sound, TheVolumesScaleTheMusicAndTheEffectsApart) {
    // The fixture has already started sound. It is shut down and started again around the choice
    // of the capture file, so that the recording begins with this test's music.
    ShutdownSound();
    std::string heard = dir + "/heard.wav";
    PlatformCaptureAudio(heard);
    ResetSound();
    ASSERT_EQ(InitSound(), 1);
    // Three seconds, so the effect started at 400 ms is still sounding when its volume is raised
    // at 600 ms.
    Put("wav/long.wav", ValidWave(22050 * 3));
    PlayMusic("wav/music1.wav", 1); // 0 ms: the music at 100
    Wait(200);
    SetVolume(VOLUME_MUSIC, 50); // 200 ms: a quarter
    Wait(200);
    SetVolume(VOLUME_MUSIC, 0); // 400 ms: the effect alone, at 0.09
    SetVolume(VOLUME_EFFECTS, 30);
    PlaySoundFile("wav/long.wav", 0);
    Wait(200);
    SetVolume(VOLUME_EFFECTS, 100); // 600 ms: the effect at 100
    Wait(200);
    SetVolume(VOLUME_EFFECTS, 0); // 800 ms: the music alone again
    SetVolume(VOLUME_MUSIC, 100);
    Wait(200);
    EXPECT_EQ(Volume(VOLUME_MUSIC), 100);
    EXPECT_EQ(Volume(VOLUME_EFFECTS), 0);
    EXPECT_EQ(MusicEnabled(), 1);
    EXPECT_EQ(EffectsEnabled(), 1) << "a volume is not a switch";
    // Sound is shut down before the recording is read back.
    ShutdownSound();
    PlatformCaptureAudio("");
    std::vector<int16_t> s = HeardSamples(heard);
    // Two channels of 22050 samples are one second, enough for the last window, which ends at 940
    // ms.
    ASSERT_GE(s.size(), 2u * 22050);
    // Each window starts 100 ms after a change of volume, well inside its step. The level goes
    // with the square of the volume: 50 gives 0.25 of 20000, which is 5000, and 30 gives 0.09,
    // which is 1800.
    EXPECT_NEAR(Loudness(s, 100), 20000, 200);
    EXPECT_NEAR(Loudness(s, 300), 5000, 100);
    EXPECT_NEAR(Loudness(s, 500), 1800, 50);
    EXPECT_NEAR(Loudness(s, 700), 20000, 200);
    EXPECT_NEAR(Loudness(s, 900), 20000, 200);
    // Values between the steps go to the nearest step.
    SetVolume(VOLUME_MUSIC, 44);
    EXPECT_EQ(Volume(VOLUME_MUSIC), 40);
    // Values outside 0 to 100 go to the nearer end. The volumes can be set and read even though
    // sound is shut down by now.
    SetVolume(VOLUME_MUSIC, -3);
    EXPECT_EQ(Volume(VOLUME_MUSIC), 0);
    SetVolume(VOLUME_VIDEO, 1000);
    EXPECT_EQ(Volume(VOLUME_VIDEO), 100);
}
