// Skipping what was read, through the game binary, headless, on the demo:
// the pages of the first morning read once are skipped the next time with
// Ctrl held or S switched on, one page a frame, into the history like any
// other; skipping stops at the choice, at a page not read before and on
// any other screen; a page whose text the story file changed counts as not
// read; the option takes unread pages too; and the pages read are kept in
// the per-game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "story/seen_pages.h"
#include "tests/flows/demo_game.h"
#include "tests/support/support.h"
#include "tests/support/tool_in_process.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

// The first morning has thirteen pages before its choice (after its opening
// picture), and skipping them all takes fewer frames than SkipFrames, a
// page a frame or so. Skip waits for the choice the skipping stops at.
constexpr int PagesBeforeChoice = 13;
constexpr int SkipFrames = PagesBeforeChoice + 7;
const std::string Skip = "until-story-step ChoiceStep\n";

int Number(const std::string& state, const char* key) {
    return std::atoi(JsonKey(state, key).c_str());
}

// A new game's first morning read page by page up to its choice.
const std::string ReadToTheChoice =
    NewGame + Repeat(TurnPage, PagesBeforeChoice - 1) + TurnToTheChoice;

class SkipFlow : public demo_flow::DemoCopy {
  protected:
    // The first run: the first morning read page by page up to its choice.
    void ReadTheFirstMorning() {
        std::vector<std::string> s = Run(ReadToTheChoice + "state -\n");
        ASSERT_EQ(s.size(), 1u) << err;
        ASSERT_NE(JsonKey(s[0], "choices"), "[]") << s[0];
        EXPECT_EQ(Number(s[0], "seen_pages"), PagesBeforeChoice);
        EXPECT_EQ(JsonKey(s[0], "skipping"), "false");
    }
    std::string SeenFile() { return PerGameFile(SeenPagesPath); }
};

} // namespace

TEST_F(SkipFlow, CtrlHeldSkipsThePagesReadBeforeAndStopsAtTheChoice) {
    ReadTheFirstMorning();
    ASSERT_TRUE(fs::exists(SeenFile())) << "kept when the game ended";
    // Ctrl held from the first page: a page a frame up to the choice.
    std::string script = NewGame + "state -\nhold LCTRL\nframes 1\nstate -\n" + Skip + "state -\n" +
                         "frames 20\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 4u) << err;
    EXPECT_EQ(JsonKey(s[0], "skipping"), "false") << "never on by itself";
    EXPECT_EQ(JsonKey(s[1], "skipping"), "true");
    EXPECT_EQ(JsonKey(s[1], "story_step"), "\"DialogueStep\"");
    // At the choice within a frame or so of each page: it waits there.
    EXPECT_NE(JsonKey(s[2], "choices"), "[]") << s[2];
    EXPECT_LT(Number(s[2], "frame") - Number(s[1], "frame"), SkipFrames);
    EXPECT_EQ(JsonKey(s[2], "skipping"), "false") << "stopped at the choice";
    EXPECT_EQ(JsonKey(s[3], "choices"), JsonKey(s[2], "choices"));
    EXPECT_EQ(JsonKey(s[3], "story_step"), "\"ChoiceStep\"");
    // The skipped pages are in the history as shown.
    EXPECT_EQ(JsonKey(s[3], "history"), [&] {
        std::vector<std::string> first = Run(ReadToTheChoice + "state -\n");
        return first.empty() ? std::string() : JsonKey(first[0], "history");
    }());
    EXPECT_EQ(Number(s[3], "seen_pages"), PagesBeforeChoice);
}

TEST_F(SkipFlow, SkippingStopsAtAPageNotReadBeforeAndCtrlGoesOnAfterIt) {
    ReadTheFirstMorning();
    // The choice, then Ctrl held: the pages after it were never read.
    std::string script = NewGame + "hold LCTRL\n" + Skip + FirstOption + "frames 10\nstate -\n" +
                         TurnPage + "frames 1\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(JsonKey(s[0], "skipping"), "false") << "an unread page waits";
    std::string page = JsonKey(s[0], "dialogue_page");
    EXPECT_NE(JsonKey(s[1], "dialogue_page"), page) << "a click turns it";
    EXPECT_GT(Number(s[1], "seen_pages"), PagesBeforeChoice);
}

TEST_F(SkipFlow, SSwitchesSkippingOnAndAStopSwitchesItOff) {
    ReadTheFirstMorning();
    std::string press = "hold S\nframes 1\nrelease S\nframes 1\n";
    std::string script =
        NewGame + press + "state -\n" + Skip + "state -\n" + FirstOption + "frames 10\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 3u) << err;
    EXPECT_EQ(JsonKey(s[0], "notice"), "\"略過已讀：開\"");
    EXPECT_NE(JsonKey(s[1], "choices"), "[]") << "skipped to the choice";
    // The choice switched it off: the pages after it would wait anyway, and
    // S's skipping does not come back by itself.
    EXPECT_EQ(JsonKey(s[2], "skipping"), "false");
    EXPECT_EQ(JsonKey(s[2], "story_step"), "\"DialogueStep\"");
}

TEST_F(SkipFlow, APageWhoseTextChangedCountsAsNotRead) {
    ReadTheFirstMorning();
    // The third page's text is changed in the story file, nothing else.
    std::string text = MakeTempDir() + "/story.txt";
    ASSERT_EQ(RunToolInProcess({"sty", "decompile", game + "/story/story.sty", text}).exitCode, 0);
    std::string source = ReadTextFile(text);
    size_t at = source.find("醒啦？");
    ASSERT_NE(at, std::string::npos);
    source.replace(at, std::string("醒啦？").size(), "醒了嗎？");
    WriteTextFile(text, source);
    RunResult compiled = RunToolInProcess({"sty", "compile", text, game + "/story/story.sty"});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    std::vector<std::string> s = Run(NewGame + "hold LCTRL\nframes 10\nstate -\n");
    ASSERT_EQ(s.size(), 1u) << err;
    EXPECT_EQ(JsonKey(s[0], "choices"), "[]") << "it stopped before the choice";
    EXPECT_NE(JsonKey(s[0], "dialogue_page").find("醒了嗎？"), std::string::npos) << s[0];
    EXPECT_EQ(JsonKey(s[0], "skipping"), "false");
}

TEST_F(SkipFlow, TheOptionSkipsPagesNotReadBeforeToo) {
    WriteSettings("skip-unseen 1\n");
    std::vector<std::string> s = Run(NewGame + "hold LCTRL\n" + Skip + "state -\n");
    ASSERT_EQ(s.size(), 1u) << err;
    EXPECT_NE(JsonKey(s[0], "choices"), "[]") << "nothing read, skipped all the same";
    EXPECT_EQ(Number(s[0], "seen_pages"), PagesBeforeChoice);
}

TEST_F(SkipFlow, SwitchedOffCtrlAndSDoNothing) {
    ReadTheFirstMorning();
    WriteSettings("skip 0\n");
    std::vector<std::string> s =
        Run(NewGame + "state -\nhold LCTRL\nhold S\n" + "frames 10\nstate -\n");
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[1], "dialogue_page"), JsonKey(s[0], "dialogue_page"));
    EXPECT_EQ(JsonKey(s[1], "skipping"), "false");
}
