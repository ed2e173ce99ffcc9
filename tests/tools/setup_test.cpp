// The device configurator's command line: the default file and the file in
// words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/engine_config.h"
#include "tests/support/support.h"

namespace {

// Runs the configurator as a separate process and judges it by exit code, printed text and the
// file it leaves behind. Its path is built from the folder of the game binary, so both programs
// must lie side by side. Each test works in temporary folders: --defaults writes system.tvx there,
// and the later steps compare that file, start the game on it, or change single bytes and give it
// back to --show.
std::string SetupBinary() {
    std::string game = GameBinary();
    return game.substr(0, game.rfind('/')) + "/yunmira-setup";
}

} // namespace

TEST(Setup, DefaultsAreAValidFileTheGameStartsWith) {
    std::string dir = MakeTempDir();
    RunResult r = RunProgram(SetupBinary(), {"--defaults", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string bytes = ReadTextFile(dir + "/system.tvx");
    std::vector<uint8_t> expected = DefaultEngineConfig();
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
    ASSERT_EQ(bytes.size(), EngineConfigSize);
    // The signature takes bytes 0 to 16 without a terminating zero; the version number follows
    // directly at byte 17.
    EXPECT_EQ(bytes.substr(0, 17), "Torvex 4P (v2.01)");
    // The tests' own default file is the same.
    std::string other = MakeTempDir();
    WriteDefaultSystemTvx(other);
    EXPECT_EQ(ReadTextFile(other + "/system.tvx"), bytes);
    // Run from the game folder itself, without a folder argument.
    std::string here = MakeTempDir();
    EXPECT_EQ(RunProgram(SetupBinary(), {"--defaults"}, here).exitCode, 0);
    EXPECT_EQ(ReadTextFile(here + "/system.tvx"), bytes);
    // Equal bytes alone would not show that the game accepts the file, so it also has to run three
    // frames on it and exit with 0.
    RunResult game = RunHeadless(dir, "frames 3\n");
    EXPECT_EQ(game.exitCode, 0) << game.err;
}

TEST(Setup, ShowPrintsTheSettingsInWords) {
    std::string dir = MakeTempDir();
    ASSERT_EQ(RunProgram(SetupBinary(), {"--defaults", dir}).exitCode, 0);
    RunResult r = RunProgram(SetupBinary(), {"--show", dir + "/system.tvx"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "version: 2.01\n"
                     "display driver: default\n"
                     "display mode: 0, a window (full screen on a desktop at most 640 wide)\n"
                     "music: on\n"
                     "effects: on\n"
                     "player slot 0: keyboard\n"
                     "player slot 1: none\n"
                     "player slot 2: none\n"
                     "player slot 3: none\n"
                     "hot key 0 (music on/off): F5\n"
                     "hot key 1 (unused): F7\n"
                     "hot key 2 (unused): F8\n"
                     "hot key 3 (effects on/off): F6\n"
                     "hot key 4 (quit): Esc\n"
                     "hot key 5 (unused): F4\n"
                     "hot key 6 (unused): F10\n");
    // A joystick slot, another mode, music off and an unnamed key.
    std::string bytes = ReadTextFile(dir + "/system.tvx");
    // The engine block starts at byte 273. Slot GUIDs are 16 bytes each from block offset 4388, so
    // +16 is the first byte of slot 1, file byte 4677. The first GUID field is little-endian,
    // which is why 01 is printed as 00000001.
    bytes[273 + 4388 + 16] = '\x01';
    bytes[273 + 4516] = 1;
    bytes[273 + 4520] = 0;
    // Hot keys are one byte each, so +6 is hot key 6. The code has to be read as unsigned to print
    // 255 and not -1.
    bytes[273 + 4380 + 6] = '\xFF';
    WriteTextFile(dir + "/edited.tvx", bytes);
    r = RunProgram(SetupBinary(), {"--show", dir + "/edited.tvx"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* line : {"display mode: 1, full screen\n", "music: off\n",
                             "player slot 1: joystick {00000001-0000-0000-0000-000000000000}\n",
                             "hot key 6 (unused): key code 255\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
}

TEST(Setup, BadFilesAndArgumentsExitTwoWithAReason) {
    std::string dir = MakeTempDir();
    // The comma operator runs --defaults first and drops its result, so system.tvx exists by the
    // time its path is read.
    std::string good =
        ReadTextFile((RunProgram(SetupBinary(), {"--defaults", dir}), dir + "/system.tvx"));
    std::string badMagic = good;
    badMagic[3] = 'x';
    std::string zero = good;
    // Only the four version bytes change; the signature stays valid, so the refusal must come from
    // the version check.
    zero.replace(17, 4, std::string(4, '\0'));
    struct Case {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {good.substr(0, 4804), "too short: 4804 bytes, 4805 expected"},
        {badMagic, "not an engine configuration"},
        {zero, "version 0"},
    };
    for (const Case& c : cases) {
        WriteTextFile(dir + "/bad.tvx", c.bytes);
        RunResult r = RunProgram(SetupBinary(), {"--show", dir + "/bad.tvx"});
        EXPECT_EQ(r.exitCode, 2);
        // The reason is looked for right behind the path and a colon, so the message must also
        // name the file.
        EXPECT_NE(r.err.find(dir + "/bad.tvx: " + c.reason), std::string::npos) << r.err;
    }
    // In order: an option without its file, an unknown option, a folder that does not exist, a
    // file that does not exist, and one argument too many. The wording is left open here; some
    // message on the error stream is enough.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--show"},
                                               {"--bogus"},
                                               {"/no/such/folder"},
                                               {"--show", dir + "/none.tvx"},
                                               {"a", "b"}}) {
        RunResult r = RunProgram(SetupBinary(), args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_FALSE(r.err.empty());
    }
}
