// The quick save in this process: the bytes of "quick.sav" are those a
// numbered slot gets for the same game, it keeps the screen it was made on,
// and its load is a slot's load.
#include <filesystem>

#include "game/save_file.h"
#include "platform/message_box.h"
#include "tests/screens/screens_harness.h"

using namespace screens_test;
namespace fs = std::filesystem;

namespace {

class QuickSaveTest : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
        LoadTestItems(dir, {{"藥草", 0}, {"蘑菇", 0}});
        ResetGame();
        std::strcpy(GameState.FoxName, B5("小快"));
        GameState.Money = 1234;
        GameState.DayCount = 9;
        StoryFlags[11] = 5;
        ItemNamed("藥草")->Held = 3;
    }
    void TearDown() override { FreeItemTable(); }
    std::vector<uint8_t> Bytes(const std::string& name) {
        std::string text = ReadTextFile(dir + "/" + name);
        return std::vector<uint8_t>(text.begin(), text.end());
    }
};

int ScreenBefore() {
    return 0;
}

} // namespace

TEST_F(QuickSaveTest, TheQuickSaveHoldsWhatANumberedSlotHoldsAndStaysOnItsScreen) {
    ScreenProc caller = ReturnToMap;
    MenuCaller = caller;
    SetScreen(ScreenBefore);
    ASSERT_EQ(QuickSave(), 1);
    EXPECT_EQ(CurrentScreenProc, ScreenBefore) << "the screen saved from stays";
    EXPECT_EQ(MenuCaller, caller) << "the game menu's caller is left alone";
    ASSERT_EQ(SaveSlot(SAVE_WRITE, 4), 1);
    SaveFile quick, slot;
    ASSERT_EQ(ReadSaveSlot(QUICK_SAVE_SLOT, &quick), SLOT_SOUND);
    ASSERT_EQ(ReadSaveSlot(4, &slot), SLOT_SOUND);
    // The same file but for the minute of saving, which may have turned.
    quick.Header.Hour = slot.Header.Hour;
    quick.Header.Minute = slot.Header.Minute;
    quick.Header.Day = slot.Header.Day;
    EXPECT_EQ(SaveFileBytes(quick), SaveFileBytes(slot));
    EXPECT_STREQ(quick.State.SavedPlace, B5("靈狐洞"));
    EXPECT_FALSE(fs::exists(dir + "/f10.sav"));
    // A second quick save keeps the first as its backup, as a slot does.
    GameState.Money = 99;
    ASSERT_EQ(QuickSave(), 1);
    EXPECT_TRUE(fs::exists(dir + "/quick.sav.bak"));
    ASSERT_EQ(ReadSaveSlot(QUICK_SAVE_SLOT, &quick), SLOT_SOUND);
    EXPECT_EQ(quick.State.Money, 99);
}

TEST_F(QuickSaveTest, LoadingTheQuickSaveIsASlotsLoad) {
    ASSERT_EQ(QuickSave(), 1);
    GameState.Money = 1;
    ItemNamed("藥草")->Held = 0;
    SetScreen(ScreenBefore);
    ASSERT_EQ(SaveSlot(SAVE_LOAD, QUICK_SAVE_SLOT), 1);
    EXPECT_EQ(CurrentScreenProc, ScreenBefore) << "the question installs what comes next";
    EXPECT_EQ(GameState.Money, 1234);
    EXPECT_EQ(ItemNamed("藥草")->Held, 3);
    EXPECT_EQ(StoryFlags[11], 5);
}

TEST_F(QuickSaveTest, ADamagedQuickSaveIsRefusedLikeADamagedSlot) {
    WriteTextFile(dir + "/quick.sav", "too short");
    EXPECT_TRUE(QuickSaveExists());
    size_t before = PlatformMessageLog().size();
    EXPECT_EQ(SaveSlot(SAVE_LOAD, QUICK_SAVE_SLOT), 0);
    ASSERT_EQ(PlatformMessageLog().size(), before + 1);
    EXPECT_NE(Utf8FromBig5(PlatformMessageLog().back().text).find("quick.sav"), std::string::npos);
    EXPECT_EQ(GameState.Money, 1234);
}
