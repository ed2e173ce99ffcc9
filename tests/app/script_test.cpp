// The headless runner as a program: scripts, their errors, state and the
// single-instance rule.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/processes.h"
#include "platform/start.h"
#include "tests/support/support.h"

// Runs the game binary as a child process and judges it by exit code, standard output and standard
// error. The exit code is 0 for a run that ended normally, 2 for a script or command line that
// cannot be understood and 3 for a wait that ran out of frames. "state -" prints the state to
// standard output, and "state" with a path writes it to that file.
TEST(Script, BadLinesExitTwoNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump 1", "unknown command \"jump\""},
        {"frames", "\"frames\" takes 1 argument"},
        {"frames -1", "bad frame count"},
        {"click 640 10", "coordinates must be 0..639 and 0..479"},
        {"move 10", "\"move\" takes 2 arguments"},
        {"hold F13", "unknown key \"F13\""},
        {"answer maybe", "answer ok or answer cancel"},
        {"frametime 0", "frame time must be 1..1000"},
        {"until NoSuchScreen", "unknown screen \"NoSuchScreen\""},
        {"until-step NoSuchStep", "unknown step \"NoSuchStep\""},
        {"until-story-step", "until-story-step NAME [N]"},
        {"until-region 64", "region index must be 0..63"},
        {"until-region 1 2 3", "until-region INDEX [N]"},
        {"until-page 1 2", "until-page [N]"},
        {"until-page soon", "bad frame count"},
        {"quit now", "\"quit\" takes 0 arguments"},
    };
    std::string game = MakeTempDir();
    for (const Case& c : cases) {
        std::string dir = MakeTempDir();
        std::string script = dir + "/bad.txt";
        WriteTextFile(script, "# a comment\n\nframes 1\n" + std::string(c.line) + "\n");
        RunResult r = RunProgram(GameBinary(), {"--headless", "--script", script, game});
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_NE(r.err.find(script + ":4: " + c.reason), std::string::npos) << r.err;
    }
}

TEST(Script, BadCommandLineExitsTwo) {
    // Each list needs at least one argument, because the failure text reads args[0].
    for (auto args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--seed"}, {"--seed", "x"}, {"/no/such/folder"}, {"--script"}}) {
        RunResult r = RunProgram(GameBinary(), args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
    }
}

// The keys of the floors between screen and messages vary; the ends are fixed.
::testing::AssertionResult StateIs(const std::string& json, const std::string& head,
                                   const std::string& tail) {
    // The length test must stand before the subtraction: with a json shorter than the tail,
    // json.size() - tail.size() would wrap round. It also keeps head and tail from overlapping.
    if (json.compare(0, head.size(), head) == 0 && json.size() >= head.size() + tail.size() &&
        json.compare(json.size() - tail.size(), tail.size(), tail) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << json;
}

TEST(Script, StateCountsFramesAndEndingClosesWithoutQuestion) {
    std::string game = MakeTempDir();
    WriteQuietGameData(game);
    std::string out = MakeTempDir() + "/state.json";
    // The three frames and the two that the click takes make 5 in the file; one more frame makes 6
    // on standard output.
    RunResult r =
        RunHeadless(game, "frames 3\nclick 10 20\nstate " + out + "\nframes 1\nstate -\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(StateIs(ReadTextFile(out), "{\"frame\":5,\"screen\":\"FrameProc\",",
                        ",\"messages\":[]}\n"));
    EXPECT_TRUE(StateIs(r.out, "{\"frame\":6,\"screen\":\"FrameProc\",", ",\"messages\":[]}\n"));
    EXPECT_EQ(r.err.find("Quit?"), std::string::npos);
}

TEST(Script, CloseAsksAndTheScriptAnswers) {
    std::string game = MakeTempDir();
    WriteQuietGameData(game);
    // Just one state may be printed. If the second "state -" ran as well, the output would end
    // with two messages in the list and the tail would not match.
    RunResult r = RunHeadless(game, "answer cancel\nclose\nframes 2\nstate -\nanswer ok\nclose\n"
                                    "frames 5\nstate -\n");
    EXPECT_EQ(r.exitCode, 0);
    // Cancel kept the game running; OK ended it before the last state.
    EXPECT_TRUE(StateIs(r.out, "{\"frame\":2,\"screen\":\"FrameProc\",",
                        ",\"messages\":[{\"caption\":\"Yunmira\",\"text\":\"Quit?\"}]}\n"));
    EXPECT_NE(r.err.find("message: Yunmira: Quit?"), std::string::npos);
}

TEST(Script, UntilStopsAtItsScreen) {
    std::string game = MakeTempDir();
    WriteQuietGameData(game);
    RunResult ok = RunHeadless(game, "until PlayOpeningVideo 1\nstate -\n");
    EXPECT_EQ(ok.exitCode, 0);
    // The ten characters reach exactly to the 0: the opening video's screen is met before a single
    // frame has run.
    EXPECT_EQ(ok.out.substr(0, 10), "{\"frame\":0");
    // The title's step is reached; its buttons, without their pictures, never
    // register a region.
    RunResult step = RunHeadless(game, "until-step TitleStep 20\nstate -\nuntil-region 0 5\n");
    EXPECT_EQ(step.exitCode, 3);
    EXPECT_NE(step.out.find("\"step\":\"TitleStep\""), std::string::npos) << step.out;
    EXPECT_NE(step.err.find(":3: region 0 not reached after 5 frames"), std::string::npos)
        << step.err;
}

TEST(Script, ShotWritesAPicture) {
    std::string game = MakeTempDir();
    std::string png = MakeTempDir() + "/shot.png";
    RunResult r = RunHeadless(game, "frames 1\nshot " + png + "\n");
    EXPECT_EQ(r.exitCode, 0);
    // A PNG file starts with one byte that is not a letter, followed by the letters PNG.
    EXPECT_EQ(ReadTextFile(png).substr(1, 3), "PNG");
}

TEST(Script, SecondCopyOnTheSameGameEndsAtOnce) {
    std::string game = MakeTempDir();
    PlatformOptions o;
    o.headless = true;
    ASSERT_TRUE(PlatformStart(o));
    ASSERT_TRUE(SetGameDirectory(game));
    // The lock is held by the test's own process, after the same game folder was chosen, so the
    // child started below is the second copy.
    ASSERT_TRUE(PlatformAcquireInstanceLock("Yunmira"));
    std::string out = MakeTempDir() + "/state.json";
    RunResult r = RunHeadless(game, "state " + out + "\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadTextFile(out), ""); // it never ran its script
    PlatformStop();

    // The counterpart: with the holder stopped and another folder, the same script does write its
    // state, so the empty file above was not the script's doing.
    RunResult other = RunHeadless(MakeTempDir(), "state " + out + "\n");
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_NE(ReadTextFile(out), "");
}
