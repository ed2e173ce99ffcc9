// A game started after another game, and a game loaded after a long one,
// hold nothing of the earlier game: the state JSON and what the screens
// hold between frames are those of a fresh start. The day badge's search
// starts over with each game.
#include <sstream>

#include "game/save_file.h"
#include "story/event_store.h"
#include "tests/screens/menu_fixture.h"
#include "tests/screens/places_fixture.h"

using namespace places_test;

namespace {

const char* const STORY = R"(header 0
event "第一天"
  place "長老家內"
  month 3
  day 1
  hours 5 6
  ShowText "早安"
  SetFlag 4 2
  AddMoney 50
  ShowText "走吧"
end
event "系統對話"
  month 12
  ShowText "沒有人"
end
)";

// A folder of its own for each run: a run keeps its folder's one-copy lock.
std::string MakeFolder() {
    std::string dir = MakePlacesFolder(STORY);
    menu_test::WriteMenuArt(dir);
    return dir;
}

// The keys of the state JSON that live for the whole run, or are the sound
// device's, or the game folder's (the pages read in any game of it): they
// are left out of the comparison.
const char* const WholeRun[] = {
    "frame",          "shown",      "messages",    "slots",      "music",        "music_playing",
    "sounds_playing", "music_on",   "effects_on",  "video",      "auto_advance", "notice",
    "screenshot",     "text_input", "composition", "seen_pages", "pages_shown"};

// The state JSON's keys that one game and the screens hold, one per line.
std::string GameKeys(const std::string& json) {
    std::string out;
    for (size_t at = 1; at < json.size();) {
        size_t colon = json.find("\":", at);
        if (colon == std::string::npos) break;
        std::string key = json.substr(at + 1, colon - at - 1);
        std::string value = JsonKey(json, key);
        bool whole = false;
        for (const char* w : WholeRun)
            whole = whole || key == w;
        if (!whole) out += key + ": " + value + "\n";
        at = colon + 2 + value.size() + 1;
    }
    return out;
}

std::string Name(ScreenProc p) {
    const char* n = ProcName(p);
    return n ? n : p ? "?" : "null";
}

// What the screens and the story hold between frames beyond the state JSON.
std::string ScreensHold() {
    std::ostringstream o;
    o << "menu caller " << Name(MenuCaller) << ", return " << Name(MenuReturn) << "\n";
    o << "figure " << (CurrentFigure ? CurrentFigure - MapFigures : -1) << ", animations";
    for (const FigureRecord& f : MapFigures)
        o << " " << (f.Animation != nullptr);
    o << ", destination " << (DestinationGather ? Utf8FromBig5(DestinationGather->Name) : "-")
      << "\n";
    o << "walk " << MapWalk.Elapsed << " " << MapWalk.TargetX << ", furnace " << Furnace.Remaining
      << " " << Furnace.FlickerFrame << "\n";
    o << "item panel " << ItemPanel.FirstRow << " " << ItemPanel.LastFirstRow << " "
      << ItemPanel.Count << "\n";
    o << "events running " << RunnerStack.size() << ", loaded " << LoadedEvents.size()
      << ", menu button " << MenuButtonAllowed << "\n";
    o << "story " << Name(StoryStepProc) << " " << Name(StoryDrawProc) << ", page "
      << (DialoguePage ? Utf8FromBig5(DialoguePage) : "-") << "\n";
    return o.str();
}

struct Held {
    std::string state, screens;
};
Held Captured;

// The state and what the screens hold, before the next frame.
void Capture() {
    Then([] { Captured = {GameKeys(StateJson()), ScreensHold()}; });
}

// The title's "靈狐誕生", the name and OK, up to the first dialogue page.
void NewGameFromTheTitle() {
    AwaitStep("TitleStep");
    ClickAt(NEW_GAME_X, NEW_GAME_Y);
    AwaitStep("NameStep");
    TypeText("小白");
    Frames(1);
    ClickAt(OK_X, OK_Y);
    AwaitStoryStep("DialogueStep");
}

constexpr int MENU_BUTTON_POINT_X = MENU_BUTTON_X + 10, MENU_BUTTON_POINT_Y = MENU_BUTTON_Y + 8;

// A first day that touches what a game holds: the game menu and its item
// list, the dialogue's pages, the map, a gathering, a shop's goods, a task
// and the panels' clocks, and a talk whose menu leads to the system menu.
void PlayALongDay() {
    NewGameFromTheTitle();
    ClickAt(MENU_BUTTON_POINT_X, MENU_BUTTON_POINT_Y);
    AwaitScreen("GameMenuFrame");
    ClickAt(menu_test::MENU_X, menu_test::ITEMS_Y);
    AwaitScreen("ItemListFrame");
    MoveTo(CellX(0), CellY(0));
    Frames(1);
    ClickAt(menu_test::PANEL_LEAVE_X, menu_test::PANEL_LEAVE_Y);
    AwaitScreen("GameMenuFrame");
    RightClickAt(300, 200);
    AwaitScreen("StoryScreen");
    ClickAt(TALK_X, TALK_Y);
    Await("dialogue", "\"走吧\"");
    ClickAt(TALK_X, TALK_Y);
    AwaitScreen("PromptWait");
    ClickAt(10, 10);
    AwaitStep("Map1Step");
    ClickAt(PlaceX(516), PlaceY(86)); // 蹇山
    AwaitStep("GatherStep");
    Script(Gather());
    // The shop, as the map's arrival opens it: the greeting, then the goods.
    Then([] {
        CurrentPlace = B5("幻異寶居");
        SetScreen(EnterShop);
    });
    AwaitStoryStep("DialogueStep");
    ClickAt(TALK_X, TALK_Y);
    AwaitStep("ShopStep");
    ClickAt(SH_BUY_X, SH_BUY_Y);
    AwaitStep("BuyStep");
    MoveTo(GoodX(0), GOOD_Y);
    Frames(1);
    Then([] {
        std::snprintf(GameState.TaskName, sizeof GameState.TaskName, "%s", B5("送露水"));
        MapWalk.Elapsed = 400;
        Furnace.Remaining = 1200;
        ItemPanel.FirstRow = 2;
        // A talk with the menu button, as a place's event would start it.
        StartEvent(nullptr, B5("系統對話"), ReturnToMap, 1);
        SetScreen(EnterStory);
    });
    AwaitStoryStep("DialogueStep");
    ClickAt(MENU_BUTTON_POINT_X, MENU_BUTTON_POINT_Y);
    AwaitScreen("GameMenuFrame");
    ClickAt(menu_test::MENU_X, menu_test::SYSTEM_Y);
    AwaitScreen("SystemMenuFrame");
}

// The comparison, key by key, of a run's capture with a fresh start's.
void ExpectSameAs(const Held& fresh, const char* what) {
    EXPECT_EQ(Captured.state, fresh.state) << what;
    EXPECT_EQ(Captured.screens, fresh.screens) << what;
}

// A saved game at a gathering place with no event, with its own stats,
// flags and items.
void WriteSavedGame(const std::string& dir) {
    SaveFile f;
    std::strcpy(f.Header.Name, B5("存檔狐"));
    f.Header.Level = 2;
    f.State.ManaLevel = 2;
    f.State.Month = 4;
    f.State.Day = 3;
    f.State.Hour = 9;
    f.State.DayCount = 34;
    f.State.Money = 777;
    std::strcpy(f.State.FoxName, B5("存檔狐"));
    std::strcpy(f.State.SavedPlace, B5("蹇山"));
    f.Flags[8] = 3;
    f.Items = {{B5u("蓮子"), 2}};
    std::vector<uint8_t> bytes = SaveFileBytes(f);
    WriteTextFile(dir + "/" + SaveFileName(3), std::string(bytes.begin(), bytes.end()));
}

std::string FolderWithASave() {
    std::string dir = MakeFolder();
    WriteSavedGame(dir);
    return dir;
}

constexpr int SLOT3_X = 40, SLOT3_Y = 306;

void LoadSlot3() {
    AwaitScreen("LoadScreenStep");
    ClickAt(SLOT3_X, SLOT3_Y);
    AwaitScreen("ResumeLoadedGame");
    AwaitStep("GatherStep");
}

} // namespace

TEST(GameReset, ANewGameAfterAnotherHoldsNothingOfIt) {
    NewGameFromTheTitle();
    Capture();
    Play(MakeFolder(), [] {
        SeedRandom(5);
        SetScreen(ShowTitle);
    });
    Held fresh = Captured;
    ASSERT_NE(fresh.state.find("fox_name: \"小白\""), std::string::npos) << fresh.state;

    Captured = {};
    PlayALongDay();
    ClickAt(menu_test::QUIT_GAME_X, menu_test::QUIT_GAME_Y);
    AwaitScreen("ShowTitle");
    NewGameFromTheTitle();
    Capture();
    Play(MakeFolder(), [] {
        SeedRandom(5);
        SetScreen(ShowTitle);
    });
    ExpectSameAs(fresh, "a new game after a long day");
}

TEST(GameReset, ALoadAfterALongGameHoldsNothingOfIt) {
    AwaitStep("TitleStep");
    ClickAt(300, 215); // 繼續修煉
    LoadSlot3();
    Capture();
    Play(FolderWithASave(), [] { SetScreen(ShowTitle); });
    Held fresh = Captured;
    ASSERT_NE(fresh.state.find("money: 777"), std::string::npos) << fresh.state;

    Captured = {};
    PlayALongDay();
    ClickAt(menu_test::LOAD_X, menu_test::SAVE_Y);
    LoadSlot3();
    Capture();
    Play(FolderWithASave(), [] {
        SeedRandom(5);
        SetScreen(ShowTitle);
    });
    ExpectSameAs(fresh, "a load after a long day");
}

// Without the day badge's archive each game reports it once.
TEST(GameReset, EachGameLooksForTheDayBadgeAgain) {
    std::string dir = MakeFolder();
    std::filesystem::remove(dir + "/img/day.im4");
    static size_t before;
    static std::vector<std::string> messages;
    Then([] { before = PlatformMessageLog().size(); });
    NewGameFromTheTitle();
    Frames(5);
    ClickAt(MENU_BUTTON_POINT_X, MENU_BUTTON_POINT_Y);
    AwaitScreen("GameMenuFrame");
    ClickAt(menu_test::MENU_X, menu_test::SYSTEM_Y);
    AwaitScreen("SystemMenuFrame");
    ClickAt(menu_test::QUIT_GAME_X, menu_test::QUIT_GAME_Y);
    AwaitScreen("ShowTitle");
    NewGameFromTheTitle();
    Frames(5);
    Then([] { messages = MessagesSince(before); });
    Play(dir, [] { SetScreen(ShowTitle); });
    int badge = 0;
    for (const std::string& m : messages)
        badge += m.find("day.im4") != std::string::npos;
    EXPECT_EQ(badge, 2) << "once in each game";
}
