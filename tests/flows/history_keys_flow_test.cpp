// The dialogue history's keys that a script cannot name, in this process
// through the headless main loop: Page Up opens it, Page Down past the end
// closes it, Esc closes it only while Esc is no hot key.
#include "tests/story/story_plan.h"

#include "input/dik.h"
#include "input/input.h"
#include "screens/screens.h"
#include "story/history.h"

using namespace story_test;

namespace {

// The screen passed to StartEvent for when the event ends. The test never gets there, since the
// text's second page is not turned.
int Returned() {
    return 0;
}

void Start(const std::vector<Cmd>& commands) {
    ASSERT_TRUE(StartEvent(MakeEvent("history", commands), nullptr, Returned, 1));
    SetScreen(EnterStory);
}

// The key pressed until the screen is the named one, then let go.
void PressUntil(int code, const std::string& screen, int* at) {
    HoldKey(code);
    AwaitScreen(screen, at);
    ReleaseKey(code);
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
