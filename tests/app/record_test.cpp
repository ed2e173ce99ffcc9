// --record: a session written as a script replays to the same session.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/support.h"

// Runs the game as a separate headless process with --record and compares the script it writes
// with an expected text. The first test then feeds that script back in, recording again, and
// requires the same script and the same final state. The others cover the seed line, a path that
// cannot be written and the merging of wheel notches. Every run that is compared passes a fixed
// seed, since the seed is part of the recording.
TEST(Record, ASessionReplaysToTheSameScriptAndState) {
    const std::string session = "frames 3\n"
                                "click 100 200\n"
                                "frames 2\n"
                                "hold LSHIFT\n"
                                "hold A\n"
                                "frames 4\n"
                                "release A\n"
                                "frametime 20\n"
                                "frames 2\n"
                                "type 你好 x\n"
                                "backspace\n"
                                "frames 1\n"
                                "hold LBUTTON\n"
                                "frames 3\n"
                                "rclick 5 6\n"
                                "answer cancel\n"
                                "close\n"
                                "frames 2\n"
                                "frametime 15\n"
                                "frames 2\n"
                                "hold F5\n"
                                "frames 1\n"
                                "state -\n";
    std::string game = MakeTempDir();
    std::string first = MakeTempDir() + "/first.txt";
    RunResult live = RunHeadless(game, session, {"--seed", "7", "--record", first});
    ASSERT_EQ(live.exitCode, 0) << live.err;
    std::string recorded = ReadTextFile(first);
    // A click is written out as its parts: move, hold, one frame, release and one more frame. That
    // last frame joins the "frames 2" that follows, giving "frames 3". The scripted answer appears
    // after the close whose question it settles, and "state -" is not recorded at all.
    EXPECT_EQ(recorded, "# seed 7\n"
                        "frames 3\n"
                        "move 100 200\n"
                        "hold LBUTTON\n"
                        "frames 1\n"
                        "release LBUTTON\n"
                        "frames 3\n"
                        "hold LSHIFT\n"
                        "hold A\n"
                        "frames 4\n"
                        "release A\n"
                        "frametime 20\n"
                        "frames 2\n"
                        "type 你好 x\n"
                        "backspace\n"
                        "frames 1\n"
                        "hold LBUTTON\n"
                        "frames 3\n"
                        "move 5 6\n"
                        "hold RBUTTON\n"
                        "frames 1\n"
                        "release RBUTTON\n"
                        "frames 1\n"
                        "close\n"
                        "answer cancel\n"
                        "frames 2\n"
                        "frametime 15\n"
                        "frames 2\n"
                        "hold F5\n"
                        "frames 1\n");
    // Replayed (and recorded again), the session is the same to the frame.
    std::string second = MakeTempDir() + "/second.txt";
    // A fresh folder: the first run saved its music switch into its own.
    RunResult replay =
        RunHeadless(MakeTempDir(), recorded + "state -\n", {"--seed", "7", "--record", second});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    // The recording uses basic commands already, so recording its replay must give back the
    // identical text.
    EXPECT_EQ(ReadTextFile(second), recorded);
    EXPECT_EQ(replay.out, live.out);
    // Makes sure that the outputs compared above really hold a state, and that the F5 near the end
    // took effect.
    EXPECT_NE(live.out.find("\"music_on\":false"), std::string::npos);
}

TEST(Record, WithoutASeedTheChosenOneIsWrittenAndAnUnwritableFileIsRefused) {
    std::string game = MakeTempDir();
    std::string path = MakeTempDir() + "/rec.txt";
    RunResult r = RunHeadless(game, "frames 2\n", {"--record", path});
    EXPECT_EQ(r.exitCode, 0);
    std::string text = ReadTextFile(path);
    // Must hold before the number is read: "# seed " is seven characters long, so substr(7) starts
    // at the digits, and stoull would throw if there were none.
    ASSERT_EQ(text.rfind("# seed ", 0), 0u) << text;
    EXPECT_GT(std::stoull(text.substr(7)), 1000000000ull);
    RunResult bad = RunHeadless(game, "frames 1\n", {"--record", "/no/such/dir/rec.txt"});
    // 2 sets this refusal apart from the 1 with which a failed start-up ends.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("cannot write /no/such/dir/rec.txt"), std::string::npos);
}

TEST(Record, TheWheelIsWrittenBeforeTheFrameThatSeesIt) {
    std::string game = MakeTempDir();
    std::string first = MakeTempDir() + "/first.txt";
    RunResult live = RunHeadless(game, "wheel 2\nframes 3\nwheel -1\nwheel -2\nframes 1\n",
                                 {"--seed", "7", "--record", first});
    ASSERT_EQ(live.exitCode, 0) << live.err;
    // Notches given before one frame arrive together.
    EXPECT_EQ(ReadTextFile(first), "# seed 7\nwheel 2\nframes 3\nwheel -3\nframes 1\n");
}
