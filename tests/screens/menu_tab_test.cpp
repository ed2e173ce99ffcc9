// The dialogue's menu tab after the game menu in a talk that started
// without it (a shop's, the task board's or a villager's): a save into a
// slot brings the player back to the page, and pages later the tab still
// shows under the pointer and F2 still saves, unless menu-tab-stays is off,
// when the original's rule holds (no tab until the next text).
#include <filesystem>

#include "tests/screens/menu_fixture.h"

using namespace menu_test;

namespace {

constexpr int EYE_X = MENU_BUTTON_X + 5, EYE_Y = MENU_BUTTON_Y + 5;
constexpr uint32_t TAB = 0x090909; // the fixture's "eye"
constexpr int SLOT0_X = 100, SLOT0_Y = 100;

// One text of four pages.
const char* const TALK_STORY = R"(header 0
event "閒聊"
  ShowText "一[BN]二[BN]三[BN]四"
end
)";

} // namespace

TEST(MenuTab, ASlotSavedInATalkLeavesTheTabAndQuickSaveForItsOtherPages) {
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "menu-tab-stays 1" : "menu-tab-stays 0");
        std::string dir = MakeMenuFolder(3);
        CompileStory(dir, TALK_STORY);
        static bool keep;
        static uint32_t tab;
        keep = stays;
        int back = -1, later = -1, saved = -1;
        AwaitStoryStep("DialogueStep");
        Then([] { MenuTabStays = keep; });
        ClickAt(EYE_X, EYE_Y);
        AwaitScreen("GameMenuFrame");
        Frames(1);
        ClickAt(MENU_X, SYSTEM_Y);
        AwaitScreen("SystemMenuFrame");
        Frames(1);
        ClickAt(SAVE_X, SAVE_Y);
        AwaitScreen("SaveScreenStep");
        Frames(1);
        ClickAt(SLOT0_X, SLOT0_Y);
        AwaitScreen("StoryScreen", &back);
        for (const char* page : {"\"二[BN]三[BN]四\"", "\"三[BN]四\""}) {
            Frames(1);
            ClickAt(300, 400);
            Await("dialogue_page", page);
        }
        MoveTo(EYE_X, EYE_Y);
        Frames(2);
        Then([] { tab = Shown(EYE_X, EYE_Y); }, &later);
        Then([] { PlatformScriptKey(DIK_F2, true); });
        Frames(1);
        Then([] { PlatformScriptKey(DIK_F2, false); });
        Frames(1);
        Mark(&saved);
        Play(dir, [] {
            ASSERT_TRUE(StartEvent(nullptr, B5u("閒聊").c_str(), EmptyScreenProc, 0));
            SetScreen(EnterStory);
        });
        MenuTabStays = true;

        EXPECT_EQ(Key(back, "dialogue_page"), "\"一[BN]二[BN]三[BN]四\"") << "back on the page";
        EXPECT_NE(Key(back, "slots"), "null");
        EXPECT_TRUE(std::filesystem::exists(dir + "/f00.sav"));
        EXPECT_EQ(Key(later, "dialogue_page"), "\"三[BN]四\"");
        if (stays) {
            EXPECT_EQ(Key(later, "hover"), "1");
            EXPECT_EQ(tab, TAB) << "the tab under the pointer";
            EXPECT_EQ(Key(saved, "notice"), "\"快速存檔完成\"");
            EXPECT_TRUE(std::filesystem::exists(dir + "/quick.sav"));
        } else {
            EXPECT_EQ(Key(later, "hover"), "-1");
            EXPECT_NE(tab, TAB);
            EXPECT_EQ(Key(saved, "notice"), "null");
            EXPECT_FALSE(std::filesystem::exists(dir + "/quick.sav"));
        }
    }
}
