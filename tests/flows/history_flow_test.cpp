// The dialogue history in this process through the headless main loop: the
// keys that a script cannot name (Page Up opens it, Page Down past the end
// closes it, Esc closes it only while Esc is no hot key), and its panel,
// which hides the page behind it where it lists its entries and opens on a
// choice too, the choice waiting when it closes.
#include "tests/story/story_plan.h"

#include <algorithm>

#include "input/dik.h"
#include "input/input.h"
#include "platform/picture.h"
#include "screens/screens.h"
#include "story/history.h"

using namespace story_test;

namespace {

int Returned() {
    return 0;
}

void Start(const std::vector<Cmd>& commands) {
    ASSERT_TRUE(StartEvent(MakeEvent("history", commands), nullptr, Returned, 1));
    SetScreen(EnterStory);
}

// The key pressed until the screen is the named one, then let go.
void PressUntil(int code, const std::string& screen, int* at = nullptr) {
    HoldKey(code);
    AwaitScreen(screen, at);
    ReleaseKey(code);
}

// The colours of row y of the picture shown, from x0 to x1: how many there
// are.
size_t ColoursOfRow(const std::vector<uint8_t>& rgba, int y, int x0, int x1) {
    std::vector<uint32_t> seen;
    for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * 640 + x) * 4];
        uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    return seen.size();
}

} // namespace

TEST(HistoryKeys, PageUpOpensPageDownPastTheEndAndEscCloseIt) {
    std::string dir = MakeGameFolder({});
    static uint8_t escHotKey = 0;
    int page = -1, opened = -1, closed = -1, again = -1, escaped = -1;
    AwaitStoryStep("DialogueStep", &page);
    PressUntil(DIK_PRIOR, "HistoryScreen", &opened);
    PressUntil(DIK_NEXT, "StoryScreen", &closed);
    PressUntil(DIK_PRIOR, "HistoryScreen", &again);
    Then([] {
        escHotKey = HotKeys[4];
        HotKeys[4] = DIK_F9;
    });
    PressUntil(DIK_ESCAPE, "StoryScreen", &escaped);
    Then([] { HotKeys[4] = escHotKey; });
    RunPlan(dir, [] { Start({ShowText("第一頁[BN]第二頁")}); });
    EXPECT_GT(opened, page) << "Page Up opens it";
    EXPECT_GT(closed, opened) << "Page Down at the end closes it";
    EXPECT_GT(escaped, again) << "Esc closes it once it is no hot key";
    EXPECT_EQ(Key(escaped, "dialogue_page"), Key(page, "dialogue_page"))
        << "the page waits where it was";
    ASSERT_EQ(DialogueHistory.size(), 1u);
    EXPECT_EQ(Utf8FromBig5(DialogueHistory[0].Text), "第一頁");
}

TEST(HistoryPanel, ItsEntriesStandOnThePanelWithNothingOfThePageBehind) {
    std::string dir = MakeGameFolder({});
    static std::vector<uint8_t> page, panel;
    // The page as drawn; the panel once it has drawn itself.
    AwaitStoryStep("DialogueStep");
    Then([] { page = PlatformLastPictureRgba(); });
    PressUntil(DIK_PRIOR, "HistoryScreen");
    Frames(1);
    Then([] { panel = PlatformLastPictureRgba(); });
    RunPlan(dir, [] { Start({ShowText("一二三四五六七八九十一二三四五六七八九十")}); });
    ASSERT_EQ(panel.size(), 640u * 480 * 4);
    const int* r = GameSettings.TextRect;
    // The page's own text, in the text box.
    size_t text = 0;
    for (int y = r[1]; y < r[1] + 20; ++y)
        text = std::max(text, ColoursOfRow(page, y, r[0], r[2]));
    EXPECT_GT(text, 1u);
    // The panel over it: each row of the box one colour, the panel's shade.
    int mixed = 0;
    for (int y = r[1]; y < r[3]; ++y)
        mixed += ColoursOfRow(panel, y, r[0], r[2]) != 1;
    EXPECT_EQ(mixed, 0) << "rows of the text box that show more than the panel";
    // The entry, at the panel's top.
    size_t entry = 0;
    for (int y = 40; y < 60; ++y)
        entry = std::max(entry, ColoursOfRow(panel, y, 64, 400));
    EXPECT_GT(entry, 1u);
}

TEST(HistoryPanel, OpensOnAChoiceWhichStillWaitsWhenItCloses) {
    std::string dir = MakeGameFolder({});
    int choice = -1, opened = -1, closed = -1;
    AwaitStoryStep("DialogueStep");
    ClickAt(300, 400);
    AwaitStoryStep("ChoiceStep", &choice);
    TurnWheel(1);
    AwaitScreen("HistoryScreen", &opened);
    RightClickAt(300, 400);
    AwaitScreen("StoryScreen", &closed);
    ClickAt(121, 381);
    AwaitThat([] { return CurrentScreenProc == Returned; }, "the event's return screen");
    RunPlan(dir, [] {
        Start({ShowText("問之前"),
               {CMD_SELECT, Text("")},
               {CMD_OPTION, Text("甲")},
               SetFlag(5, 1),
               {CMD_END_OPTION, {}},
               {CMD_OPTION, Text("乙")},
               SetFlag(6, 1),
               {CMD_END_OPTION, {}},
               {CMD_END_SELECT, {}}});
    });
    EXPECT_GT(opened, choice) << "the wheel opens it on the choice";
    EXPECT_GT(closed, opened) << "a right click closes it";
    EXPECT_EQ(Key(closed, "story_step"), "\"ChoiceStep\"") << "the choice waits";
    EXPECT_EQ(StoryFlags[5], 1) << "and is then made";
    EXPECT_EQ(StoryFlags[6], 0);
    ASSERT_EQ(DialogueHistory.size(), 2u);
    EXPECT_EQ(Utf8FromBig5(DialogueHistory[0].Text), "問之前");
    EXPECT_TRUE(DialogueHistory[1].Choice);
}
