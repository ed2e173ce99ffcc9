// Engine start-up from "system.tvx": refused files start the configurator
// and are left alone, the switches are written back and nothing else, and
// what InitEngine sets up.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/state_json.h"
#include "audio/sound.h"
#include "config/engine_config.h"
#include "display/figures.h"
#include "game/random.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/start.h"
#include "tests/audio/wave_fixtures.h"
#include "tests/support/support.h"

namespace {

// The default configuration with every field the game does not read filled
// with bytes that show any change.
std::string NoisyConfig(int32_t music, int32_t effects) {
    // Starting from the defaults keeps the fields that are not overwritten below at usable values.
    std::vector<uint8_t> c = DefaultEngineConfig();
    uint8_t* block = &c[ConfigEngineBlockOffset];
    // The fixed seed makes the noise the same on each call, so two configurations with equal
    // switches are equal byte for byte.
    uint32_t x = 12345;
    auto fill = [&](uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very
            // few steps.
            p[i] = static_cast<uint8_t>(x >> 16);
        }
    };
    fill(&c[ConfigDeviceDescOffset], ConfigDeviceDescSize);
    // Bytes 4380 to 4386 of the block, and 4388, are passed over by these fills and keep their
    // defaults unless set elsewhere.
    fill(block, 4380);
    fill(block + 4387, 1);
    fill(block + BlockJoystickButtonsOffset, 64);
    fill(block + 4528, 4);
    // The switches are set after the noise, so no fill can overwrite them.
    SetConfigInt(block + BlockMusicOffset, music);
    SetConfigInt(block + BlockEffectsOffset, effects);
    return std::string(c.begin(), c.end());
}

std::string Tvx(const std::string& dir) {
    return dir + "/system.tvx";
}

int ByteAt(const std::string& s, size_t offset) {
    // The cast gives 0 to 255; a plain char could turn bytes from 0x80 up into negative numbers.
    return static_cast<uint8_t>(s[offset]);
}

// The offsets at which two files differ.
std::vector<size_t> Differences(const std::string& a, const std::string& b) {
    std::vector<size_t> d;
    // Runs to the longer length, so each byte that only one file has counts as a difference. A
    // file that was cut or has grown therefore shows up too.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) d.push_back(i);
    return d;
}

// The first byte of the stored switch, the one expected to change when it goes between 0 and 1.
constexpr size_t MusicByte = ConfigEngineBlockOffset + BlockMusicOffset;
constexpr size_t EffectsByte = ConfigEngineBlockOffset + BlockEffectsOffset;

} // namespace

// Runs the real program on a fresh directory for each case and judges it by exit code, error
// output and the file left behind. Each bad file departs from a good one in a single respect, so a
// failure points to the check concerned.
TEST(Engine, AMissingOrRefusedConfigurationStartsTheConfiguratorAndStaysUntouched) {
    std::string good = NoisyConfig(1, 1);
    // Works on a copy, so that one case's damage does not reach the next.
    auto with = [&](size_t offset, char byte) {
        std::string s = good;
        s[offset] = byte;
        return s;
    };
    auto version = [&](float v) {
        std::string s = good;
        SetConfigFloat(reinterpret_cast<uint8_t*>(&s[ConfigVersionOffset]), v);
        return s;
    };
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
    } cases[] = {
        {"missing", false, ""},
        {"one byte short", true, good.substr(0, EngineConfigSize - 1)},
        {"only the header", true, good.substr(0, 21)},
        {"first magic byte", true, with(0, 't')},
        {"last magic byte", true, with(16, ']')},
        {"version 0", true, version(0.0f)},
        {"version -0", true, version(-0.0f)},
    };
    for (const Case& c : cases) {
        std::string dir = MakeTempDir();
        if (c.present) WriteTextFile(Tvx(dir), c.bytes);
        RunResult r = RunProgram(GameBinary(), {"--headless", dir});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.err.find("start: yunmira-setup " + dir), std::string::npos) << c.what << r.err;
        // A refused configuration leads straight to the configurator, without a message; a failed
        // device set-up, tested further down, does show messages.
        EXPECT_EQ(r.err.find("message:"), std::string::npos) << c.what << r.err;
        // A file that is there but unusable is named; a missing one is not.
        bool named = r.err.find(dir + "/system.tvx") != std::string::npos;
        // Among these cases only the two shortened files meet this condition: both keep the 21
        // header bytes and both tested magic bytes. Files with wrong magic or a zero version are
        // refused without their path being printed. The rfind at position 0 asks whether the
        // case's name starts with "version".
        EXPECT_EQ(named, c.present && c.bytes.size() >= 21 && c.bytes[0] == 'T' &&
                             c.bytes[16] == ')' && std::string(c.what).rfind("version", 0) != 0)
            << c.what << r.err;
        if (c.present)
            EXPECT_EQ(ReadTextFile(Tvx(dir)), c.bytes) << c.what;
        else
            EXPECT_FALSE(std::ifstream(Tvx(dir)).good()) << c.what;
    }
}

TEST(Engine, AnyOtherVersionAndALongerFileAreAccepted) {
    // Taken by value because the list's elements are const and the version is patched in the copy.
    for (std::string bytes : {NoisyConfig(1, 1), NoisyConfig(1, 1) + std::string(300, 'z')}) {
        SetConfigFloat(reinterpret_cast<uint8_t*>(&bytes[ConfigVersionOffset]), 1.0f);
        std::string dir = MakeTempDir();
        WriteTextFile(Tvx(dir), bytes);
        RunResult r = RunHeadless(dir, "frames 2\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("start:"), std::string::npos);
    }
}

// Plays key scripts against the real program and compares the whole file before and after. A key
// held for two frames is expected to switch once, so the row that toggles twice has to release F5
// in between.
TEST(Engine, OnlyTheTwoSwitchesAreWrittenBack) {
    struct Case {
        const char* what;
        int32_t music, effects;
        std::string keys;
        size_t extra; // bytes after the standard layout
        std::vector<size_t> changed;
        int musicAfter, effectsAfter;
    } cases[] = {
        {"music off by F5", 1, 1, "hold F5\nframes 2\nrelease F5\n", 0, {MusicByte}, 0, 1},
        {"effects off by F6", 1, 1, "hold F6\nframes 2\n", 0, {EffectsByte}, 1, 0},
        {"toggled twice: nothing changes",
         1,
         1,
         "hold F5\nframes 2\nrelease F5\nframes 2\nhold F5\nframes 2\n",
         0,
         {},
         1,
         1},
        {"both on again from off",
         0,
         0,
         "hold F5\nhold F6\nframes 2\n",
         0,
         {MusicByte, EffectsByte},
         1,
         1},
        {"a longer file keeps its tail", 1, 1, "hold F6\nframes 2\n", 40, {EffectsByte}, 1, 0},
    };
    for (const Case& c : cases) {
        std::string dir = MakeTempDir();
        // The tail lies past the standard layout; a save that wrote only the known part as a new
        // file would lose it and show up as 40 differences.
        std::string before = NoisyConfig(c.music, c.effects) + std::string(c.extra, '\x5A');
        WriteTextFile(Tvx(dir), before);
        RunResult r = RunHeadless(dir, c.keys + "frames 1\n");
        EXPECT_EQ(r.exitCode, 0) << c.what << r.err;
        std::string after = ReadTextFile(Tvx(dir));
        // Compares the full list, so a change to any other byte fails as well. Differences returns
        // ascending offsets, so the row with both switches relies on MusicByte lying before
        // EffectsByte.
        EXPECT_EQ(Differences(before, after), c.changed) << c.what;
        EXPECT_EQ(ByteAt(after, MusicByte), c.musicAfter) << c.what;
        EXPECT_EQ(ByteAt(after, EffectsByte), c.effectsAfter) << c.what;
    }
}

TEST(Engine, AFailedStartUpLeavesTheFileAsItWas) {
    // Slot 0 names a pad that is not plugged in: no slot is set up. Effects
    // stored as 7 would be written back as 1 by a save.
    std::string dir = MakeTempDir();
    std::string bytes = NoisyConfig(0, 7);
    // NoisyConfig leaves this byte alone, so the pad has to be named here.
    bytes[ConfigEngineBlockOffset + 4388] = '\x42';
    WriteTextFile(Tvx(dir), bytes);
    RunResult r = RunProgram(GameBinary(), {"--headless", dir});
    EXPECT_EQ(r.exitCode, 1);
    // These searches check that both messages and the configurator's start appear, not the order
    // in which they do.
    EXPECT_NE(r.err.find("message: Direct Input Error: 初使化失敗，請重新執行「裝置設定器」"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("message: Torvex 4.0:  輸入裝置建立失敗"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("start: yunmira-setup"), std::string::npos);
    EXPECT_EQ(ReadTextFile(Tvx(dir)), bytes);
}

// Runs the engine inside the test process, so that its functions and globals can be reached
// directly. SetUp prepares the platform and the files but leaves InitEngine to each test, which
// can then set the seed first.
class EngineInProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        // Music starts off and effects on; the tests below count on this difference to tell the
        // two switches apart.
        WriteTextFile(Tvx(dir), NoisyConfig(0, 1));
        RunProgram("/bin/mkdir", {dir + "/wav"});
        WriteTextFile(dir + "/wav/title.wav", ValidWave(22050));
        WriteTextFile(dir + "/wav/click.wav", ValidWave(2205));
    }
    void TearDown() override {
        // The engine goes down while the platform is still running. The seed is a global that
        // outlives the fixture, so it is put back to keep one test's seed out of the next.
        ShutdownEngine();
        CommandLineSeed = -1;
        PlatformStop();
    }
    std::string dir;
};

TEST_F(EngineInProcess, StartsWithTheStoredSwitchesTheSeedAndTheFigureQuad) {
    // Must come before InitEngine, which seeds the random numbers from it.
    CommandLineSeed = 4242;
    ASSERT_TRUE(InitEngine());
    // Music off in the file: the title music loads but stays silent.
    EXPECT_EQ(MusicEnabled(), 0);
    EXPECT_EQ(EffectsEnabled(), 1);
    SoundEntry* title = PlayMusic("wav\\title.wav", 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(SoundBufferPlaying(title), 0);
    std::vector<int> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.push_back(NextRandom());
    // Seeding again with the same number must repeat the three values already drawn. This fails if
    // InitEngine ignored the seed, and also if anything drew a number between its seeding and the
    // first draw here.
    SeedRandom(4242);
    for (int v : drawn)
        EXPECT_EQ(NextRandom(), v);
    for (const FigureVertex& v : FigureQuad) {
        // Exact comparison is fine here, as 0.5 has an exact binary form.
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.rhw, 0.5f);
        EXPECT_EQ(v.diffuse, 0u);
        EXPECT_EQ(v.specular, 0u);
        EXPECT_EQ(v.tu, 0.0f);
        EXPECT_EQ(v.tv, 0.0f);
    }
}

TEST_F(EngineInProcess, HotKeysSwitchMusicAndEffectsAndEscAsksToClose) {
    ASSERT_TRUE(InitEngine());
    SoundEntry* title = PlayMusic("wav\\title.wav", 1);
    EXPECT_EQ(OnHotKey(0), 1);
    EXPECT_EQ(MusicEnabled(), 1);
    // The title was loaded while music was off; switching it on must start that same entry without
    // another PlayMusic.
    EXPECT_EQ(SoundBufferPlaying(title), 1);
    EXPECT_EQ(OnHotKey(3), 1);
    EXPECT_EQ(EffectsEnabled(), 0);
    for (int unused : {1, 2, 5, 6})
        EXPECT_EQ(OnHotKey(unused), 1);
    // The queue has to be empty first, so that the message read below can only come from hot key
    // 4.
    EXPECT_FALSE(PlatformPeekMessage());
    EXPECT_EQ(OnHotKey(4), 1);
    PlatformMessage m;
    // An ASSERT, because m holds nothing worth checking when no message arrives.
    ASSERT_TRUE(PlatformGetMessage(&m));
    EXPECT_EQ(m.message, static_cast<uint32_t>(WM_CLOSE));
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(EngineInProcess, StateReportsMusicSoundsAndSwitches) {
    ASSERT_TRUE(InitEngine());
    // The fixture's file has music off, and music_playing would then be false.
    SetMusicEnabled(1);
    PlayMusic("wav\\title.wav", 1);
    PlaySoundFile("wav\\click.wav", 0);
    std::string json = StateJson();
    // One long substring also pins the order of the fields. The four backslashes in the source are
    // two in the JSON, which stand for the single one in the path.
    EXPECT_NE(json.find("\"music\":\"wav\\\\title.wav\",\"music_playing\":true,"
                        "\"sounds_playing\":[\"wav\\\\click.wav\"],\"music_on\":true,"
                        "\"effects_on\":true"),
              std::string::npos)
        << json;
    // Gives the click time to end, since the second report expects no sounds playing; ToggleMusic
    // accounts only for the music.
    PlatformSleep(200);
    ToggleMusic();
    json = StateJson();
    EXPECT_NE(json.find("\"music_playing\":false,\"sounds_playing\":[],\"music_on\":false"),
              std::string::npos)
        << json;
}
