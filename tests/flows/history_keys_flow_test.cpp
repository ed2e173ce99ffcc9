// The dialogue history's keys that a script cannot name, in this process
// through the headless main loop: Page Up opens it, Page Down past the end
// closes it, Esc closes it only while Esc is no hot key.
#include "tests/story/story_harness.h"

#include "input/dik.h"
#include "input/input.h"
#include "platform/input.h"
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

void Key(int code, bool down) {
    PlatformScriptKey(code, down);
}

} // namespace

TEST(HistoryKeys, PageUpOpensPageDownPastTheEndAndEscCloseIt) {
    std::string dir = MakeGameFolder({});
    static std::vector<ScreenProc> screens;
    static std::vector<std::string> pages;
    screens.clear();
    pages.clear();
    static uint8_t escHotKey = 0;
    RunStory(dir, {[] { Start({ShowText("第一頁[BN]第二頁")}); },
                   [](int frame) {
                       screens.push_back(CurrentScreenProc);
                       pages.push_back(DialoguePage ? DialoguePage : "");
                       if (frame == 3) Key(DIK_PRIOR, true);
                       if (frame == 4) Key(DIK_PRIOR, false);
                       if (frame == 6) Key(DIK_NEXT, true);
                       if (frame == 7) Key(DIK_NEXT, false);
                       if (frame == 9) Key(DIK_PRIOR, true);
                       if (frame == 10) {
                           Key(DIK_PRIOR, false);
                           escHotKey = HotKeys[4];
                           HotKeys[4] = DIK_F9;
                       }
                       if (frame == 12) Key(DIK_ESCAPE, true);
                       if (frame == 13) Key(DIK_ESCAPE, false);
                       if (frame == 15) HotKeys[4] = escHotKey;
                   },
                   16});
    ASSERT_GE(screens.size(), 16u);
    EXPECT_EQ(screens[3], StoryScreen);
    EXPECT_EQ(screens[4], HistoryScreen) << "Page Up opens it";
    EXPECT_EQ(screens[6], HistoryScreen);
    EXPECT_EQ(screens[7], StoryScreen) << "Page Down at the end closes it";
    EXPECT_EQ(screens[10], HistoryScreen);
    EXPECT_EQ(screens[13], StoryScreen) << "Esc closes it once it is no hot key";
    EXPECT_EQ(pages[13], pages[3]) << "the page waits where it was";
    ASSERT_EQ(DialogueHistory.size(), 1u);
    EXPECT_EQ(Utf8FromBig5(DialogueHistory[0].Text), "第一頁");
}
