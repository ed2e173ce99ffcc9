// The dialogue history in this process through the headless main loop: the
// keys that a script cannot name (Page Up opens it, Page Down past the end
// closes it, Esc closes it only while Esc is no hot key), and its panel,
// which hides the page behind it where it lists its entries and opens on a
// choice too, the choice waiting when it closes.
#include "tests/story/story_harness.h"

#include <algorithm>

#include "input/dik.h"
#include "input/input.h"
#include "platform/input.h"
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

void Key(int code, bool down) {
    PlatformScriptKey(code, down);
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

TEST(HistoryPanel, ItsEntriesStandOnThePanelWithNothingOfThePageBehind) {
    std::string dir = MakeGameFolder({});
    static std::vector<uint8_t> page, panel;
    RunStory(dir, {[] { Start({ShowText("一二三四五六七八九十一二三四五六七八九十")}); },
                   [](int frame) {
                       if (frame == 3) {
                           page = PlatformLastPictureRgba();
                           PlatformScriptKey(DIK_PRIOR, true);
                       }
                       if (frame == 4) PlatformScriptKey(DIK_PRIOR, false);
                       if (frame == 6) panel = PlatformLastPictureRgba();
                   },
                   7});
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
    static std::vector<ScreenProc> screens, steps;
    screens.clear();
    steps.clear();
    RunStory(dir, {[] {
                       Start({ShowText("問之前"),
                              {CMD_SELECT, Text("")},
                              {CMD_OPTION, Text("甲")},
                              SetFlag(5, 1),
                              {CMD_END_OPTION, {}},
                              {CMD_OPTION, Text("乙")},
                              SetFlag(6, 1),
                              {CMD_END_OPTION, {}},
                              {CMD_END_SELECT, {}}});
                   },
                   [](int frame) {
                       screens.push_back(CurrentScreenProc);
                       steps.push_back(StoryStepProc);
                       if (frame == 3) {
                           PlatformScriptMouse(300, 400);
                           PlatformScriptButton(0, true);
                       }
                       if (frame == 4) PlatformScriptButton(0, false);
                       if (frame == 7) PlatformScriptWheel(1);
                       if (frame == 10) PlatformScriptButton(1, true);
                       if (frame == 11) PlatformScriptButton(1, false);
                       if (frame == 14) {
                           PlatformScriptMouse(121, 381);
                           PlatformScriptButton(0, true);
                       }
                       if (frame == 15) PlatformScriptButton(0, false);
                   },
                   18});
    ASSERT_GE(screens.size(), 18u);
    EXPECT_EQ(steps[7], ChoiceStep);
    EXPECT_EQ(screens[9], HistoryScreen) << "the wheel opens it on the choice";
    EXPECT_EQ(screens[12], StoryScreen) << "a right click closes it";
    EXPECT_EQ(steps[12], ChoiceStep) << "the choice waits";
    EXPECT_EQ(StoryFlags[5], 1) << "and is then made";
    EXPECT_EQ(StoryFlags[6], 0);
    ASSERT_EQ(DialogueHistory.size(), 2u);
    EXPECT_EQ(Utf8FromBig5(DialogueHistory[0].Text), "問之前");
    EXPECT_TRUE(DialogueHistory[1].Choice);
}
