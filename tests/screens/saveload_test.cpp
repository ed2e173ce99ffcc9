// The save and load screens and the way a loaded game goes on, run through
// the headless main loop in this process. The game menu's system menu opens
// the two screens; here the tests install them as it would.
#include "game/play_time.h"
#include "game/save_file.h"
#include "game/slot_info.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "tests/screens/screens_harness.h"

using namespace screens_test;

namespace {

// AddMoney sits between the two pages so that the money tells how far the event had run: 600 on
// the second page means 500 before it. The place line ties an event to a place, which is how
// StartPlaceEvent finds "對話" at "長老家內".
const char* const STORY = R"(header 0
event "對話"
  place "長老家內"
  ShowText "第一頁"
  AddMoney 100
  ShowText "第二頁"
end
event "早晨"
  place "狐仙廟內"
  ShowText "早安"
end
)";

// Compiled into a file of its own, so an event can run that is not in the main story file.
const char* const SHOP = R"(header 0
event "買賣"
  ShowText "要買什麼？"
end
)";

// A point inside slot s and inside the exit.
int SlotX(int s) {
    // Slots 0 to 4 form the left column, 5 to 9 the right one, and slot 10 stands between them at
    // the bottom.
    return s == 10 ? 220 : s < 5 ? 40 : 400;
}
int SlotY(int s) {
    // Top edges of the slot rows; both columns share the same five. Slot 7 gives y[7] = 224, so
    // its point is (400, 234). The index is not checked: s must be 0 to 10.
    const int y[11] = {82, 155, 224, 296, 364, 82, 155, 224, 296, 364, 420};
    return y[s] + 10;
}
constexpr int EXIT_X = 546, EXIT_Y = 439;

// Adds the save and load pictures and the shop story to the title folder. MakeTitleFolder has to
// come first, since it creates the story directory the shop is compiled into.
std::string MakeSaveFolder() {
    std::string dir = MakeTitleFolder(STORY);
    // The backgrounds are plain single colours, so a test can count text or picture pixels against
    // them. The load screen's (20, 40, 20) is what the slot picture test looks for.
    WriteArchive(dir + "/img/syssl2.im4",
                 {Picture("存入底", 640, 480, 40, 20, 20), Picture("取檔底", 640, 480, 20, 40, 20),
                  Keyed("離開", 88, 36, 11)});
    std::string source = MakeTempDir() + "/shop.txt";
    WriteTextFile(source, SHOP);
    RunResult r = RunProgram(ToolBinary(), {"sty", "compile", source, dir + "/story/shop.sty"});
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string does not allow.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return dir;
}

void LoadItems(const std::string& dir) {
    LoadTestItems(dir, {{"藥草", 0}, {"蘑菇", 0}});
}

// A slot file of the given level, place and event, written as a file.
void WriteSlot(const std::string& dir, int slot, int32_t level, const char* place,
               const char* event) {
    // The level goes into both the header and the state: the slot list is checked against the
    // header's, the loaded game against ManaLevel. The two dates differ on purpose, the header's
    // being the time of saving and the state's the calendar inside the game. No picture file is
    // written beside the slot.
    SaveFile f;
    std::strcpy(f.Header.Name, B5("存檔狐"));
    f.Header.Level = level;
    f.Header.Year = 2024;
    f.Header.Month = 2;
    f.Header.Day = 29;
    f.Header.Hour = 7;
    f.Header.Minute = 5;
    f.State.ManaLevel = level;
    f.State.Month = 4;
    f.State.Day = 3;
    f.State.Hour = 9;
    f.State.DayCount = 34;
    f.State.Money = 777;
    std::strcpy(f.State.SavedPlace, B5(place));
    std::strcpy(f.State.SavedEvent, B5(event));
    // The bytes are passed as a range because a save holds zeros, at which a plain C string would
    // end.
    std::vector<uint8_t> bytes = SaveFileBytes(f);
    WriteTextFile(dir + "/" + SaveFileName(slot), std::string(bytes.begin(), bytes.end()));
}

// Pixels of the last presented picture inside a box that have the colour.
int PixelsOf(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // The picture is 640 pixels wide with four bytes each, so (213, 420) starts at byte (420 * 640
    // + 213) * 4 = 1076052. The box must lie inside the picture, since nothing clips it. Alpha is
    // not compared.
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const uint8_t* p = &rgba[(size_t(yy) * 640 + xx) * 4];
            n += p[0] == r && p[1] == g && p[2] == b;
        }
    return n;
}

} // namespace

// The calls before Play only queue the plan; the game runs inside Play. Each milestone variable
// receives the point at which its step was reached, and Key reads the recorded state of that point
// afterwards.
TEST(SaveLoad, SavingInADialogueAndLoadingRestartsTheEventWithTheSavedGame) {
    std::string dir = MakeSaveFolder();
    int first = -1, second = -1, saveScreen = -1, hovered = -1, back = -1, loadScreen = -1,
        resume = -1, loaded = -1;
    // The first page, a click on to the second (the event has added 100).
    AwaitStoryStep("DialogueStep", &first);
    ClickAt(320, 400);
    // Waiting for the second page ensures that AddMoney has run before the save, so the slot holds
    // 600.
    Await("dialogue", "\"第二頁\"", &second);
    // MenuCaller is set as the game menu would leave it, because the save screen hands control
    // back through it once the slot is written.
    Then([] {
        MenuCaller = ReturnFromMenu;
        SetScreen(OpenSaveScreen);
    });
    AwaitScreen("SaveScreenStep", &saveScreen);
    ClickAt(SlotX(2), SlotY(2));
    // The hover value is the slot number plus one, so slot 2 reads "3". The exit reads "0" and
    // "-1" means nothing is hovered.
    Await("hover", "3", &hovered);
    // Saved, back in the dialogue by the menu's caller.
    AwaitScreen("StoryScreen", &back);
    // The game goes on and changes; then slot 2 is loaded.
    Then([] {
        // Each of these values is made to differ from the saved one, so the checks at the end
        // cannot pass on what was left over in memory.
        GameState.Money = 1;
        GameState.Day = 20;
        StoryFlags[3] = 9;
        ItemNamed("藥草")->Held = 0;
        SetScreen(OpenLoadScreen);
    });
    AwaitScreen("LoadScreenStep", &loadScreen);
    ClickAt(SlotX(2), SlotY(2));
    AwaitScreen("ResumeLoadedGame", &resume);
    AwaitStoryStep("DialogueStep", &loaded);
    Play(dir, [] {
        std::string d = GameDirectory();
        LoadItems(d);
        // The setup runs before the first frame. The item table must be loaded before ItemNamed
        // can find anything in it.
        std::strcpy(GameState.FoxName, B5("小狐"));
        GameState.Month = 3;
        GameState.Day = 7;
        GameState.DayCount = 7;
        GameState.Hour = 11;
        StoryFlags[3] = 4;
        ItemNamed("藥草")->Held = 5;
        ItemNamed("蘑菇")->Held = 0;
        CurrentPlace = B5("長老家內");
        // A failing ASSERT in here leaves only the lambda; the plan still runs afterwards.
        ASSERT_EQ(StartPlaceEvent(ReturnToMap), 1);
    });

    EXPECT_EQ(Key(first, "dialogue"), "\"第一頁\"");
    EXPECT_EQ(Key(second, "money"), "600");
    EXPECT_EQ(Key(back, "dialogue"), "\"第二頁\"");
    EXPECT_EQ(Key(back, "saved_event"), "\"對話\"");
    EXPECT_EQ(Key(back, "saved_place"), "\"長老家內\"");
    EXPECT_NE(Key(back, "slots").find("{\"name\":\"小狐\",\"level\":1,"), std::string::npos)
        << Key(back, "slots");
    // Slots 0 and 1 have no file and are listed as null; the eleven characters cover exactly these
    // two entries.
    EXPECT_EQ(Key(back, "slots").substr(0, 11), "[null,null,");
    // The loaded game: the event from its first page with the calendar,
    // stats, flags and items as saved.
    EXPECT_EQ(Key(loaded, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(loaded, "running_event"), "\"對話\"");
    EXPECT_EQ(Key(loaded, "dialogue"), "\"第一頁\"");
    // The load brings back 600 although the event shows its first page again: the money comes from
    // the save, while the position inside the event is not kept.
    EXPECT_EQ(Key(loaded, "money"), "600");
    EXPECT_EQ(Key(loaded, "day"), "7");
    EXPECT_EQ(Key(loaded, "hour"), "11");
    EXPECT_EQ(Key(loaded, "place"), "\"長老家內\"");
    // "蘑菇" is missing because none are held.
    EXPECT_EQ(Key(loaded, "items"), "{\"藥草\":5}");
    // Flag 3 is back to the saved 4, not the 9 set after saving.
    EXPECT_EQ(Key(loaded, "flags").substr(0, 9), "[0,0,0,4,");
}

// Saving records the event's name even for a shop, as the SavedEvent check shows. The decision not
// to resume it therefore falls on loading, which goes to ArriveAtPlace instead.
TEST(SaveLoad, AShopOrTaskEventIsNotResumedTheGameGoesOnAtTheSavedPlace) {
    std::string dir = MakeSaveFolder();
    int arrived = -1;
    AwaitScreen("LoadScreenStep");
    ClickAt(SlotX(3), SlotY(3));
    AwaitScreen("ResumeLoadedGame");
    AwaitScreen("ArriveAtPlace", &arrived);
    Play(dir, [] {
        LoadItems(GameDirectory());
        CurrentPlace = B5("萬利商行");
        StoryEvent* shop = LoadStoryEvent("story\\shop.sty", B5("買賣"), 7);
        ASSERT_NE(shop, nullptr);
        StartEvent(shop, nullptr, ReturnToMap, 1);
        // Saved directly from the setup while the shop event is running, so no save screen is
        // needed.
        ASSERT_EQ(SaveSlot(SAVE_WRITE, 3), 1);
        EXPECT_STREQ(GameState.SavedEvent, B5("買賣"));
        SetScreen(OpenLoadScreen);
    });
    EXPECT_EQ(Key(arrived, "place"), "\"萬利商行\"");
    EXPECT_EQ(Key(arrived, "running_event"), "null");
}

TEST(SaveLoad, SlotTenIsListedOnBothScreensAndOnlyTheLoadScreenTakesIt) {
    std::string dir = MakeSaveFolder();
    WriteSlot(dir, 10, 4, "長老家內", "");
    WriteSlot(dir, 0, 2, "長老家內", "");
    // The slot's bytes before the run. Comparing them afterwards, together with the missing .bak,
    // shows that the click on the save screen wrote nothing.
    static std::vector<uint8_t> before;
    ASSERT_TRUE(ReadHostFile(dir + "/f10.sav", 1 << 20, &before));
    static int whiteOnSave, blueOnLoad, whiteOnLoad;
    int overTen = -1, saveShown = -1, hovered = -1, loaded = -1;
    AwaitScreen("SaveScreenStep");
    // The move gets a frame of its own so that the hover is recorded before the click comes.
    MoveTo(SlotX(10), SlotY(10));
    Frames(1);
    Mark(&overTen);
    ClickAt(SlotX(10), SlotY(10));
    Frames(1);
    Then([] { whiteOnSave = PixelsOf(213, 420, 220, 47, 255, 255, 255); }, &saveShown);
    Then([] { SetScreen(OpenLoadScreen); });
    AwaitScreen("LoadScreenStep");
    Frames(1);
    // The mouse still rests on slot 10 from the earlier click, so that slot is drawn in the hover
    // colour while slot 0 stays white.
    Then([] {
        blueOnLoad = PixelsOf(213, 420, 220, 47, 128, 128, 255);
        whiteOnLoad = PixelsOf(32, 82, 220, 47, 255, 255, 255);
    });
    ClickAt(SlotX(10), SlotY(10));
    Await("hover", "11", &hovered);
    AwaitScreen("ResumeLoadedGame");
    AwaitScreen("ArriveAtPlace");
    // Level 4 was written only into slot 10 and slot 0 has level 2, so this value proves which
    // slot was loaded.
    Await("mana_level", "4", &loaded);
    Play(dir, [] {
        LoadItems(GameDirectory());
        SetScreen(OpenSaveScreen);
    });
    EXPECT_EQ(Key(overTen, "hover"), "-1") << "the save screen does not test slot 10";
    EXPECT_EQ(Key(saveShown, "screen"), "\"SaveScreenStep\"");
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadHostFile(dir + "/f10.sav", 1 << 20, &after));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(std::filesystem::exists(dir + "/f10.sav.bak"));
    EXPECT_GT(whiteOnSave, 20) << "slot 10 is listed on the save screen";
    EXPECT_GT(blueOnLoad, 20) << "the hovered slot is light blue";
    EXPECT_GT(whiteOnLoad, 20);
    std::string slots = Key(saveShown, "slots");
    EXPECT_NE(slots.find("{\"name\":\"存檔狐\",\"level\":2,\"date\":\"2024-02-29 07:05\"}"),
              std::string::npos)
        << slots;
    EXPECT_EQ(Key(loaded, "money"), "777");
}

TEST(SaveLoad, AnEmptySavedPlaceLeadsToThePlaceEventOrTheMap) {
    std::string dir = MakeSaveFolder();
    WriteSlot(dir, 5, 1, "", "");
    // Static because the lambdas capture nothing and run later, inside Play. The message count is
    // taken in the setup, just before the load screen opens.
    static size_t before;
    static std::vector<std::string> messages;
    int back = -1, map = -1;
    AwaitScreen("LoadScreenStep");
    ClickAt(SlotX(5), SlotY(5));
    AwaitScreen("ResumeLoadedGame");
    AwaitScreen("ReturnToMap", &back);
    AwaitScreen("OpenMap1", &map);
    Then([] { messages = MessagesSince(before); });
    Play(dir, [] {
        LoadItems(GameDirectory());
        before = PlatformMessageLog().size();
        SetScreen(OpenLoadScreen);
    });
    EXPECT_EQ(Key(back, "place"), "null");
    EXPECT_EQ(Key(map, "hour"), "11") << "two hours from the saved 9";
    EXPECT_EQ(messages, std::vector<std::string>{}) << "no 沒有這個村莊";
}

TEST(SaveLoad, ASavedUnknownEventGoesOnAtTheSavedPlace) {
    std::string dir = MakeSaveFolder();
    // With neither a known event nor a place to go to, the load has to end at ReturnToMap without
    // starting anything.
    WriteSlot(dir, 1, 1, "", "沒有的事件");
    int back = -1;
    AwaitScreen("LoadScreenStep");
    ClickAt(SlotX(1), SlotY(1));
    AwaitScreen("ReturnToMap", &back);
    Play(dir, [] { SetScreen(OpenLoadScreen); });
    EXPECT_EQ(Key(back, "running_event"), "null");
}

namespace {

// The running game, as bytes, to see that a refused load changes nothing.
std::string GameBytes() {
    // The raw bytes are good enough here since the same objects are compared before and after a
    // call. The comma after each count keeps 1 and 23 apart from 12 and 3.
    std::string s(reinterpret_cast<const char*>(&GameState), sizeof GameState);
    s.append(reinterpret_cast<const char*>(StoryFlags), sizeof StoryFlags);
    for (const Item* item = FirstItem(); item; item = item->Next)
        s += std::to_string(item->Held) + ",";
    return s;
}

// Calls SaveSlot directly, without the main loop. The game directory must be set before anything
// is read or written, and the message box answer is scripted in advance so that a box does not
// wait for a player.
class SlotFailureTest : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
        LoadItems(dir);
        ResetGame();
        std::strcpy(GameState.FoxName, B5("現在"));
        GameState.Money = 4242;
        StoryFlags[7] = 3;
        // Money, a flag and an item get values unlike those in the test files, so a load that
        // changed any part of the game would show in GameBytes.
        ItemNamed("蘑菇")->Held = 2;
        SetScreen(LoadScreenStep);
    }
    void TearDown() override { FreeItemTable(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteTextFile(dir + "/" + name, std::string(bytes.begin(), bytes.end()));
    }
};

} // namespace

TEST_F(SlotFailureTest, ADamagedSlotIsRefusedWithOneMessageAndTheGameUnchanged) {
    SaveFile f;
    f.Header.Level = 3;
    f.State.Money = 1;
    f.Items = {{B5("藥草"), 4}};
    std::vector<uint8_t> good = SaveFileBytes(f);
    // Copies the first n bytes of the sound file. n must not exceed its size.
    auto cut = [&](size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
    };
    // Both start as full copies, so one changed byte is the sole damage in each. The first claims
    // more items than the file holds, the second a name far longer than what is left.
    std::vector<uint8_t> lyingCount = good, hugeName = good;
    lyingCount[1480] = 0xFF;
    hugeName[1484 + 3] = 0x40;
    // The cuts give an empty file, one that ends a byte before the item entries at 1484, one that
    // ends six bytes into the entry, and one lacking just its last byte.
    std::vector<uint8_t> cases[] = {cut(0),     cut(1483), cut(1484 + 6), cut(good.size() - 1),
                                    lyingCount, hugeName};
    for (const std::vector<uint8_t>& bytes : cases) {
        // No backup of slot 6 exists, so there is nothing to fall back on and the load must fail.
        Write("f06.sav", bytes);
        std::string game = GameBytes();
        size_t before = PlatformMessageLog().size();
        EXPECT_EQ(SaveSlot(SAVE_LOAD, 6), 0) << bytes.size();
        EXPECT_EQ(GameBytes(), game) << bytes.size();
        EXPECT_EQ(CurrentScreenProc, LoadScreenStep) << "the load screen stays";
        // Fatal, because back() on an empty log would be undefined.
        ASSERT_EQ(PlatformMessageLog().size(), before + 1);
        EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().text), "f06.sav檔案已損壞");
        EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().caption), "取檔");
    }
    // A slot without a file: nothing at all.
    size_t before = PlatformMessageLog().size();
    EXPECT_EQ(SaveSlot(SAVE_LOAD, 9), 0);
    EXPECT_EQ(PlatformMessageLog().size(), before);
    EXPECT_EQ(CurrentScreenProc, LoadScreenStep);
}

TEST_F(SlotFailureTest, ADamagedSlotWithASoundBackupLoadsItAndSaysSo) {
    SaveFile f;
    f.Header.Level = 3;
    f.State.Money = 31;
    // Money 31 exists only in the backup, so finding it in the game shows which of the two files
    // was read.
    Write("f07.sav.bak", SaveFileBytes(f));
    Write("f07.sav", {0, 1, 2});
    size_t before = PlatformMessageLog().size();
    EXPECT_EQ(SaveSlot(SAVE_LOAD, 7), 1);
    EXPECT_EQ(GameState.Money, 31);
    EXPECT_EQ(CurrentScreenProc, LoadScreenStep) << "the load screen installs the next";
    EXPECT_EQ(MessagesSince(before),
              std::vector<std::string>{"f07.sav檔案已損壞，改讀備份檔f07.sav.bak"});
}

TEST_F(SlotFailureTest, ASlotThatCannotBeWrittenSaysTheGameWasNotSaved) {
    SetScreen(SaveScreenStep);
    // A directory with the slot file's name makes the write fail on the file system itself,
    // without any test hook.
    std::filesystem::create_directory(dir + "/f08.sav");
    // Cleared first, so that a level other than 0 afterwards could only come from the failed save.
    SlotHeaders[8] = SlotHeader{};
    size_t before = PlatformMessageLog().size();
    EXPECT_EQ(SaveSlot(SAVE_WRITE, 8), 0);
    EXPECT_EQ(CurrentScreenProc, SaveScreenStep) << "the save screen stays";
    EXPECT_EQ(SlotHeaders[8].Level, 0) << "the list does not show a save that is not there";
    ASSERT_EQ(PlatformMessageLog().size(), before + 1);
    EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().text), "f08.sav無法寫入，遊戲沒有存檔");
    EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().caption), "存檔");
}

TEST_F(SlotFailureTest, ASaveWithoutAPlaceStoresTheFoxCave) {
    CurrentPlace = nullptr;
    SetScreen(SaveScreenStep);
    EXPECT_EQ(SaveSlot(SAVE_WRITE, 0), 1);
    EXPECT_EQ(CurrentScreenProc, SaveScreenStep) << "the save screen installs the next";
    SaveFile f;
    ASSERT_EQ(ReadSaveSlot(0, &f), SLOT_SOUND);
    EXPECT_STREQ(f.State.SavedPlace, B5("靈狐洞"));
    EXPECT_STREQ(f.State.SavedEvent, "");
    EXPECT_STREQ(f.Header.Name, B5("現在"));
    EXPECT_EQ(f.Header.Level, 1);
    // The header's year comes from the real clock, so only a lower bound can be tested.
    EXPECT_GE(f.Header.Year, 2024);
    // Of the two items only "蘑菇" is held, and items with a count of zero are not stored. The size
    // is checked fatally because the next line indexes the list.
    ASSERT_EQ(f.Items.size(), 1u);
    EXPECT_EQ(f.Items[0].Held, 2);
}

// One plan walks through four exits in a row. What decides the target is whether an event is
// running when the load screen is left.
TEST(SaveLoad, TheExitsGoToTheSystemMenuWhileAGameRunsElseToTheTitle) {
    std::string dir = MakeSaveFolder();
    int pictureless = -1, hovered = -1;
    // The load screen without a running event: the title.
    AwaitScreen("LoadScreenStep");
    ClickAt(EXIT_X, EXIT_Y);
    Await("hover", "0");
    AwaitScreen("ShowTitle");
    // The save screen: the system menu.
    Then([] { SetScreen(OpenSaveScreen); });
    AwaitScreen("SaveScreenStep");
    ClickAt(EXIT_X, EXIT_Y);
    AwaitScreen("SystemMenuFrame");
    // The load screen while an event runs: the system menu.
    Then([] {
        StartEvent(nullptr, B5("對話"), ReturnToMap, 1);
        SetScreen(OpenLoadScreen);
    });
    AwaitScreen("LoadScreenStep");
    ClickAt(EXIT_X, EXIT_Y);
    AwaitScreen("SystemMenuFrame");
    // Without the exit's picture its place still leads out.
    Then([] {
        // The event is stopped so that the exit leads to the title again, and the archive is
        // removed before the screen opens, so the opening finds no pictures.
        StopAllEvents();
        std::filesystem::remove(GameDirectory() + "/img/syssl2.im4");
        SetScreen(OpenLoadScreen);
    });
    AwaitScreen("LoadScreenStep", &pictureless);
    ClickAt(EXIT_X, EXIT_Y);
    Await("hover", "0", &hovered);
    AwaitScreen("ShowTitle");
    AwaitScreen("FrameProc");
    Play(dir, [] { SetScreen(OpenLoadScreen); });
    EXPECT_GE(pictureless, 0);
    // The exit was hovered after the screen without pictures came up, not during one of the
    // earlier rounds.
    EXPECT_GT(hovered, pictureless);
}

TEST(SaveLoad, EachMorningIsSavedIntoSlotTen) {
    std::string dir = MakeSaveFolder();
    int story = -1;
    AwaitScreen("StoryScreen", &story);
    Play(dir, [] {
        std::strcpy(GameState.FoxName, B5("晨狐"));
        GameState.Day = 25;
        GameState.DayCount = 25;
        // The header's level is taken from ManaLevel, which is why 3 is expected there as well.
        GameState.ManaLevel = 3;
        SetScreen(StartNewDay);
    });
    SaveFile f;
    ASSERT_EQ(ReadSaveSlot(DAY_START_SLOT, &f), SLOT_SOUND);
    EXPECT_STREQ(f.Header.Name, B5("晨狐"));
    EXPECT_EQ(f.Header.Level, 3);
    EXPECT_STREQ(f.State.SavedEvent, B5("早晨")) << "the day's first event";
    EXPECT_STREQ(f.State.SavedPlace, B5("狐仙廟內"));
    EXPECT_EQ(f.State.Hour, 5);
    EXPECT_EQ(Key(story, "running_event"), "\"早晨\"");
    EXPECT_NE(Key(story, "slots").find("\"name\":\"晨狐\",\"level\":3"), std::string::npos);
}

namespace {

// The picture the info file of a slot holds, or empty.
std::vector<uint8_t> KeptPicture(int slot, uint64_t* playTime = nullptr) {
    // An info file belongs to one particular save: it is read against the bytes of the slot file,
    // which SaveFileBytes rebuilds from what was just read. On any failure the result is empty and
    // playTime is left untouched, so callers check the picture first.
    SaveFile f;
    if (ReadSaveSlot(slot, &f) != SLOT_SOUND) return {};
    SlotInfo info;
    if (ReadSlotInfo(slot, SaveFileBytes(f), &info) != SLOT_INFO_SOUND) return {};
    if (playTime) *playTime = info.PlayTimeMs;
    return info.Rgb;
}

// The panel between the columns: the picture's box and the three lines.
constexpr int PanelX = 319 - SLOT_PICTURE_WIDTH / 2, PanelY = 100;
// The lines cover y 194 to 253; the test that counts their pixels expects none in the 20 rows
// below.
constexpr int LinesY = 194, LinesH = 60;

// Whether the last picture shows the picture rgb in the panel's box.
bool PanelShows(const std::vector<uint8_t>& rgb) {
    // The screen has four bytes per pixel and rgb three, hence the different strides. rgb must
    // hold SLOT_PICTURE_WIDTH * SLOT_PICTURE_HEIGHT * 3 bytes, since its size is not checked here.
    std::vector<uint8_t> shown = PlatformLastPictureRgba();
    for (int y = 0; y < SLOT_PICTURE_HEIGHT; ++y)
        for (int x = 0; x < SLOT_PICTURE_WIDTH; ++x)
            for (int c = 0; c < 3; ++c)
                if (shown[(size_t(PanelY + y) * 640 + PanelX + x) * 4 + c] !=
                    rgb[(size_t(y) * SLOT_PICTURE_WIDTH + x) * 3 + c])
                    return false;
    return true;
}

} // namespace

// Two candidate pictures are recorded, the dialogue and the save screen lying over it. The slot
// must hold the first, which shows that the picture is taken from before the menu and not from the
// screen doing the saving.
TEST(SlotPictures, ASaveKeepsThePictureFrozenBehindTheMenuAndThePlayTime) {
    std::string dir = MakeSaveFolder();
    static std::vector<uint8_t> dialogue, saveScreen;
    static int textOnPanel, textBeside;
    static uint64_t clockAtSave;
    int hovered = -1, resumed = -1;
    // The first page; the menu freezes it; the save screen over it.
    AwaitStoryStep("DialogueStep");
    Frames(2);
    Then([] {
        // Taken before the menu opens, as afterwards the last presented picture would include the
        // menu.
        dialogue = ShrinkPicture(PlatformLastPictureRgba(), 640, 480);
        OpenGameMenu(ReturnFromMenu);
    });
    AwaitScreen("GameMenuFrame");
    Then([] { SetScreen(OpenSaveScreen); });
    AwaitScreen("SaveScreenStep");
    Frames(2);
    Then([] {
        saveScreen = ShrinkPicture(PlatformLastPictureRgba(), 640, 480);
        // The frame that saves counts its own time after the save.
        clockAtSave = PlayTimeMs;
    });
    ClickAt(SlotX(4), SlotY(4));
    AwaitScreen("StoryScreen");
    // The load screen with slot 4 hovered: its picture, day, place and time.
    Then([] {
        // Set far below the kept time, so that the clock seen after the load can only come from
        // the slot.
        PlayTimeMs = 1;
        SetScreen(OpenLoadScreen);
    });
    AwaitScreen("LoadScreenStep");
    MoveTo(SlotX(4), SlotY(4));
    Await("hover", "5", &hovered);
    Frames(2);
    Then([] {
        // The box is 20 pixels wider than the picture on either side, as a line of text may be
        // broader than the picture.
        textOnPanel = PixelsOf(PanelX - 20, LinesY, SLOT_PICTURE_WIDTH + 40, LinesH, 128, 128, 255);
        textBeside =
            PixelsOf(PanelX - 20, LinesY + LinesH, SLOT_PICTURE_WIDTH + 40, 20, 128, 128, 255);
    });
    ClickAt(SlotX(4), SlotY(4));
    AwaitScreen("ResumeLoadedGame", &resumed);
    Frames(2);
    Play(dir, [] {
        LoadItems(GameDirectory());
        GameState.DayCount = 12;
        CurrentPlace = B5("長老家內");
        // 3723000 ms is 1 hour, 2 minutes and 3 seconds, so each part of the displayed time has a
        // value of its own.
        StartPlayClock(3723000);
        ASSERT_EQ(StartPlaceEvent(ReturnToMap), 1);
    });
    // These globals outlive the run and would otherwise carry over into the next test.
    CurrentPlace = nullptr;
    MenuCaller = nullptr;
    uint64_t kept = 0;
    std::vector<uint8_t> picture = KeptPicture(4, &kept);
    ASSERT_EQ(picture.size(), size_t(SLOT_PICTURE_WIDTH) * SLOT_PICTURE_HEIGHT * 3);
    EXPECT_EQ(picture, dialogue) << "the dialogue as frozen behind the menu";
    EXPECT_NE(picture, saveScreen);
    EXPECT_EQ(kept, clockAtSave);
    EXPECT_GE(kept, 3723000u + 5 * 15) << "the clock ran through the frames before the save";
    EXPECT_TRUE(std::filesystem::exists(dir + "/f04.sav.info"));
    EXPECT_GT(textOnPanel, 40) << "day, place and play time in the hovered slot's colour";
    EXPECT_EQ(textBeside, 0);
    // Loaded: the clock goes on from the kept time.
    EXPECT_GE(resumed, 0);
    // The upper bound leaves a second for the frames that run after the load.
    EXPECT_TRUE(PlayTimeMs >= kept && PlayTimeMs < kept + 1000) << PlayTimeMs;
}

TEST(SlotPictures, TheHoveredSlotShowsItsPictureAndASlotWithoutItsFileShowsAsItDid) {
    std::string dir = MakeSaveFolder();
    WriteSlot(dir, 0, 2, "長老家內", ""); // saved by the game itself
    WriteSlot(dir, 1, 2, "長老家內", ""); // with a sound file
    WriteSlot(dir, 2, 2, "長老家內", ""); // with a damaged one
    WriteSlot(dir, 3, 2, "長老家內", ""); // with the file of an earlier save
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadHostFile(dir + "/f01.sav", 1 << 20, &bytes));
    SlotInfo info;
    info.PlayTimeMs = 45000;
    info.Width = SLOT_PICTURE_WIDTH;
    info.Height = SLOT_PICTURE_HEIGHT;
    info.Rgb.assign(size_t(info.Width) * info.Height * 3, 0);
    // The red value rises by 3 from pixel to pixel and wraps at 251: byte 249 holds 249, byte 252
    // holds 1. A picture drawn one pixel off would therefore not match, as it could with a plain
    // colour.
    for (size_t i = 0; i < info.Rgb.size(); i += 3)
        info.Rgb[i] = static_cast<uint8_t>(i % 251); // a red ramp
    // Needed here already, because WriteSlotInfo is called before Play starts the game on this
    // folder.
    ASSERT_TRUE(SetGameDirectory(dir));
    ASSERT_TRUE(WriteSlotInfo(1, bytes, info));
    static std::vector<uint8_t> picture;
    picture = info.Rgb;
    WriteTextFile(dir + "/f02.sav.info", "YMSLOT\0\1 and then nothing that reads");
    std::vector<uint8_t> earlier(bytes);
    // One flipped bit is enough to make these the bytes of a different save, so the info written
    // for them does not match f03.sav.
    earlier[200] ^= 1;
    ASSERT_TRUE(WriteSlotInfo(3, earlier, info));
    static int panel[4], black[4];
    static bool shows1;
    AwaitScreen("LoadScreenStep");
    for (int s = 0; s < 4; ++s) {
        MoveTo(SlotX(s), SlotY(s));
        Await("hover", std::to_string(s + 1));
        Frames(2);
        // s is captured by value because the loop has long ended when the step runs. The count in
        // panel is 1 when the whole box shows the background and larger once something is drawn; 0
        // would mean the step never ran.
        Then([s] {
            // The load screen's own colour (20, 40, 20) is everywhere in
            // the panel of a slot that has nothing to show.
            panel[s] =
                1 + SLOT_PICTURE_WIDTH * SLOT_PICTURE_HEIGHT -
                PixelsOf(PanelX, PanelY, SLOT_PICTURE_WIDTH, SLOT_PICTURE_HEIGHT, 20, 40, 20);
            black[s] = PixelsOf(PanelX, PanelY, SLOT_PICTURE_WIDTH, SLOT_PICTURE_HEIGHT, 0, 0, 0);
            if (s == 1) shows1 = PanelShows(picture);
        });
    }
    Play(dir, [] { SetScreen(OpenLoadScreen); });
    EXPECT_EQ(panel[0], 1) << "the game's own save: nothing drawn";
    EXPECT_TRUE(shows1) << "the kept picture";
    // A damaged file gives a black box, unlike a file belonging to another save, which leaves the
    // background visible.
    EXPECT_EQ(black[2], SLOT_PICTURE_WIDTH * SLOT_PICTURE_HEIGHT) << "damaged: no picture";
    EXPECT_EQ(panel[3], 1) << "the file of another save counts as none";
}

TEST(SlotPictures, APictureFileThatCannotBeWrittenNeverCostsTheSave) {
    std::string dir = MakeSaveFolder();
    // A directory blocks the info file while f05.sav itself can still be written.
    std::filesystem::create_directory(dir + "/f05.sav.info");
    static int saved;
    static size_t messages;
    static std::string err;
    Frames(1);
    Play(dir, [] {
        messages = PlatformMessageLog().size();
        // The failure is reported on stderr and not in a message box, so both are observed: the
        // captured text here and the message log below.
        testing::internal::CaptureStderr();
        saved = SaveSlot(SAVE_WRITE, 5);
        err = testing::internal::GetCapturedStderr();
    });
    EXPECT_EQ(saved, 1);
    EXPECT_NE(err.find("f05.sav.info could not be written"), std::string::npos) << err;
    SaveFile f;
    EXPECT_EQ(ReadSaveSlot(5, &f), SLOT_SOUND);
    EXPECT_EQ(MessagesSince(messages), std::vector<std::string>{});
}

// The save is made before the morning's first page has been drawn, so its picture has to be added
// later. waitedAtStart catches the moment in between, and the last check shows that the wait has
// ended.
TEST(SlotPictures, TheDayStartSaveTakesThePictureOfItsMorning) {
    std::string dir = MakeSaveFolder();
    static std::vector<uint8_t> morning;
    static bool waitedAtStart;
    // Saved, on the way to the morning's first page.
    AwaitScreen("EnterStoryClean");
    Then([] { waitedAtStart = SlotPictureWaiting(); });
    Await("dialogue", "\"早安\"");
    Frames(2);
    Then([] { morning = ShrinkPicture(PlatformLastPictureRgba(), 640, 480); });
    Play(dir, [] {
        GameState.Day = 25;
        GameState.DayCount = 25;
        StartPlayClock(60000);
        SetScreen(StartNewDay);
    });
    EXPECT_TRUE(waitedAtStart);
    uint64_t kept = 0;
    EXPECT_EQ(KeptPicture(DAY_START_SLOT, &kept), morning) << "the first page of the day";
    EXPECT_GE(kept, 60000u);
    // The kept time stays within 100 ms of the clock's start at 60000.
    EXPECT_LT(kept, 60000u + 100);
    EXPECT_FALSE(SlotPictureWaiting());
}
