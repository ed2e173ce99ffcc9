// The alchemy workroom: what the ingredient places take, the buttons and
// pictures of each state, three seconds of refining with a quickening
// flicker, results that fail for want of a recipe or a level, the hours a
// result costs, the level-up notice before the result page, and the way
// out to the map and to the book.
#include "tests/screens/places_fixture.h"

#include <span>

#include "game/settings.h"
#include "platform/input.h"
#include "platform/picture.h"

using namespace places_test;

namespace {

// The workroom at the den with held items and the two places filled.
void OpenAt(int hour, std::vector<std::pair<const char*, int>> held, const char* left = nullptr,
            const char* right = nullptr) {
    CurrentPlace = B5("靈狐洞");
    GameState.Hour = hour;
    for (auto [name, count] : held)
        Named(name)->Held = count;
    WorkList[0] = left ? Named(left) : nullptr;
    WorkList[1] = right ? Named(right) : nullptr;
    SetScreen(OpenWorkroom);
}

uint32_t PixelAt(int x, int y) {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

} // namespace

// The item panel puts the clicked item into the empty place: not an item
// held 0 times, not one already in a place, nothing when both are filled.
TEST(Workroom, PutIngredientFillsTheEmptyPlaceOnly) {
    std::string dir = MakePlacesFolder();
    struct Case {
        const char* left;
        const char* right;
        const char* put;
        int held;
        const char* leftAfter;
        const char* rightAfter;
        bool put_;
    } cases[] = {
        {nullptr, nullptr, "露水", 2, "露水", nullptr, true},
        {"露水", nullptr, "松果", 2, "露水", "松果", true},
        {nullptr, "松果", "露水", 1, "露水", "松果", true},
        {"露水", nullptr, "露水", 2, "露水", nullptr, false},
        {nullptr, "露水", "露水", 2, nullptr, "露水", false},
        {nullptr, nullptr, "靈芝", 0, nullptr, nullptr, false},
        {nullptr, nullptr, "靈芝", -1, nullptr, nullptr, false},
        {"露水", "松果", "靈芝", 3, "露水", "松果", false},
        {nullptr, nullptr, nullptr, 0, nullptr, nullptr, false},
    };
    static std::span<const Case> table;
    table = cases;
    Play(dir, [] {
        for (const Case& c : table) {
            ClearWorkList();
            WorkList[0] = c.left ? Named(c.left) : nullptr;
            WorkList[1] = c.right ? Named(c.right) : nullptr;
            SelectedItem = c.put ? Named(c.put) : nullptr;
            if (SelectedItem) SelectedItem->Held = c.held;
            StepProc = ItemPanelStep;
            PutIngredient();
            std::string what =
                std::string(c.put ? c.put : "null") + " held " + std::to_string(c.held);
            EXPECT_EQ(WorkList[0], c.leftAfter ? Named(c.leftAfter) : nullptr) << what;
            EXPECT_EQ(WorkList[1], c.rightAfter ? Named(c.rightAfter) : nullptr) << what;
            EXPECT_EQ(StepProc == WorkroomMenu, c.put_) << what;
        }
        SetScreen(EmptyScreenProc);
    });
}

// Only the left place filled: its pointer and "放人材料"; both filled:
// "煉製開始" instead, drawn without the mouse over it; the left place's
// change button empties it.
TEST(Workroom, ButtonsAndPicturesFollowThePlaces) {
    std::string dir = MakePlacesFolder();
    int open = -1, menu = -1, both = -1, swapped = -1;
    AwaitScreen("WorkroomFrame", &open);
    AwaitStep("WorkroomStep", &menu);
    Then([] {
        WorkList[1] = Named("松果");
        StepProc = WorkroomMenu;
    });
    AwaitStep("WorkroomStep", &both);
    ClickAt(WR_SWAP_LEFT_X, WR_SWAP_LEFT_Y);
    AwaitStep("WorkroomMenu");
    AwaitStep("WorkroomStep", &swapped);
    Play(dir, [] { OpenAt(9, {{"露水", 2}, {"松果", 2}}, "露水"); });
    EXPECT_EQ(Key(menu, "draw"), "\"WorkroomDraw\"");
    EXPECT_EQ(Key(menu, "music_playing"), "false");
    EXPECT_EQ(Regions(menu), "0 1 3 5 ");
    EXPECT_EQ(Key(menu, "work_list"), "[\"露水\",null,null,null,null,null,null,null]");
    EXPECT_EQ(Regions(both), "0 1 2 4 5 ");
    EXPECT_EQ(Key(swapped, "work_list"), "[null,\"松果\",null,null,null,null,null,null]");
    EXPECT_EQ(Regions(swapped), "0 2 3 5 ");
}

TEST(Workroom, TheStartButtonIsDrawnAtRest) {
    std::string dir = MakePlacesFolder();
    AwaitStep("WorkroomStep");
    Frames(2);
    Play(dir, [] { OpenAt(9, {{"露水", 2}, {"松果", 2}}, "露水", "松果"); });
    EXPECT_EQ(PixelAt(20, 200), 0x0A0AFAu) << "煉製開始 at rest";
    EXPECT_NE(PixelAt(450, 85), 0x0AFA0Au) << "no pointer with both places filled";
}

TEST(Workroom, OnlyTheLeftPlaceFilledShowsItsPointer) {
    std::string dir = MakePlacesFolder();
    AwaitStep("WorkroomStep");
    Frames(2);
    Play(dir, [] { OpenAt(9, {{"露水", 2}}, "露水"); });
    EXPECT_EQ(PixelAt(450, 85), 0x0AFA0Au) << "指針左";
    EXPECT_NE(PixelAt(20, 200), 0x0A0AFAu);
}

// Refining takes 3000 ms of frame time, 200 frames of 15 ms; the furnace
// flickers faster as the end nears; the ingredients are gone at once.
TEST(Workroom, RefiningTakesThreeSecondsAndTheFlickerQuickens) {
    std::string dir = MakePlacesFolder();
    static std::vector<int> flicker;
    flicker.clear();
    plan::EachFrame = [] { flicker.push_back(Furnace.FlickerFrame); };
    int start = -1, burning = -1, result = -1, page = -1;
    AwaitStep("WorkroomStep");
    ClickAt(20, 200);
    AwaitStep("StartRefining", &start);
    AwaitStep("RefineStep", &burning);
    AwaitStep("RefineResult", &result);
    AwaitStep("RefineResultStep", &page);
    Play(dir, [] {
        OpenAt(9, {{"露水", 2}, {"松果", 1}}, "露水", "松果");
        GameState.ManaLevel = 1;
    });
    EXPECT_EQ(Key(start, "sounds_playing").find("ES018"), std::string::npos)
        << "the start's sound has been waited for";
    EXPECT_EQ(Key(burning, "draw"), "\"RefineDraw\"");
    EXPECT_EQ(Key(burning, "refining_ms"), "3000");
    EXPECT_EQ(Key(burning, "items"), "{\"露水\":1}") << "both used up at the start";
    EXPECT_NE(Key(burning, "sounds_playing").find("ES019"), std::string::npos);
    EXPECT_EQ(Key(burning + 1, "refining_ms"), "2985") << "one frame of 15 ms";
    EXPECT_EQ(result - burning, 200);
    EXPECT_EQ(Key(result, "refining_ms"), "null");
    EXPECT_EQ(Key(page, "draw"), "\"RefineResultDraw\"");
    EXPECT_EQ(Key(page, "items"), "{\"露水\":1,\"桃花露\":1}");
    EXPECT_EQ(Key(page, "selected_item"), "\"桃花露\"");
    EXPECT_EQ(Key(page, "sounds_playing").find("ES019"), std::string::npos);
    EXPECT_NE(Key(page, "sounds_playing").find("ES020"), std::string::npos);
    // The gaps between changes of the flicker frame shrink to one frame.
    ASSERT_GT(static_cast<int>(flicker.size()), result);
    std::vector<int> gaps;
    int last = burning;
    for (int f = burning + 1; f <= result; ++f)
        if (flicker[f] != flicker[f - 1]) {
            gaps.push_back(f - last);
            last = f;
        }
    ASSERT_GE(gaps.size(), 10u);
    EXPECT_GE(gaps[1], 15);
    EXPECT_LE(gaps.back(), 2);
    for (size_t i = 2; i < gaps.size(); ++i)
        EXPECT_LE(gaps[i], gaps[i - 1]) << "gap " << i;
}

namespace {

// "煉製開始" clicked: *page is the first state of the result page (or of the
// level-up notice before it).
void Refine(int* page) {
    AwaitStep("WorkroomStep");
    ClickAt(20, 200);
    AwaitStep("RefineResultStep", page);
}

// Runs the plan with left and right in the places at hour and the level.
void PlayRefine(const std::string& dir, int hour, int level, const char* left, const char* right,
                std::function<void()> more = nullptr) {
    Play(dir, [=] {
        OpenAt(hour, {{left, 1}, {right, 1}}, left, right);
        GameState.ManaLevel = level;
        if (more) more();
    });
}

} // namespace

// 靈芝丹 needs mana level 3: at level 2 the refining fails, both
// ingredients are gone, and the click costs two hours.
TEST(Workroom, ARecipeAboveTheLevelFailsAndTakesBothIngredients) {
    std::string dir = MakePlacesFolder();
    int page = -1, after = -1;
    Refine(&page);
    ClickAt(300, 300);
    AwaitStep("WorkroomMenu", &after);
    PlayRefine(dir, 9, 2, "靈芝", "松果");
    EXPECT_EQ(Key(page, "items"), "{}");
    EXPECT_EQ(Key(page, "selected_item"), "null");
    EXPECT_NE(Key(page, "sounds_playing").find("ES021"), std::string::npos);
    EXPECT_EQ(Key(page, "hour"), "9");
    EXPECT_EQ(Key(after, "hour"), "11");
    EXPECT_EQ(Key(after, "work_list"), "[null,null,null,null,null,null,null,null]");
}

TEST(Workroom, TheSameRecipeSucceedsAtItsLevel) {
    std::string dir = MakePlacesFolder();
    int page = -1;
    Refine(&page);
    PlayRefine(dir, 9, 3, "靈芝", "松果");
    EXPECT_EQ(Key(page, "items"), "{\"靈芝丹\":1}");
}

// Two ingredients that no recipe joins fail the same way.
TEST(Workroom, NoRecipeFails) {
    std::string dir = MakePlacesFolder();
    int page = -1;
    Refine(&page);
    PlayRefine(dir, 9, 9, "露水", "靈芝");
    EXPECT_EQ(Key(page, "items"), "{}");
}

// 桃花露 takes 7 hours: clicked at hour 13 it gives hour 20 and the
// workroom's menu; at hour 15 the day ends.
TEST(Workroom, SevenHoursFromHour13GiveHour20AndTheMenu) {
    std::string dir = MakePlacesFolder();
    int page = -1, after = -1, menu = -1;
    Refine(&page);
    ClickAt(300, 300);
    AwaitStep("WorkroomMenu", &after);
    AwaitStep("WorkroomStep", &menu);
    PlayRefine(dir, 13, 1, "露水", "松果");
    EXPECT_EQ(Key(page, "items"), "{\"桃花露\":1}");
    EXPECT_EQ(Key(after, "hour"), "20");
    EXPECT_EQ(Key(menu, "screen"), "\"WorkroomFrame\"");
}

TEST(Workroom, SevenHoursFromHour15EndTheDay) {
    std::string dir = MakePlacesFolder();
    int page = -1, end = -1;
    Refine(&page);
    ClickAt(300, 300);
    AwaitScreen("EndOfDay", &end);
    PlayRefine(dir, 15, 1, "露水", "松果");
    EXPECT_EQ(Key(end, "hour"), "5");
    EXPECT_EQ(Key(end, "day"), "2");
}

// A success that brings Mana to the next level's threshold: the notice of
// the new level comes first, its click leads to the result page.
TEST(Workroom, TheLevelUpNoticeComesBeforeTheResultPage) {
    std::string dir = MakePlacesFolder();
    int notice = -1, back = -1, after = -1;
    AwaitStep("WorkroomStep");
    ClickAt(20, 200);
    AwaitScreen("LevelUpNotice", &notice);
    AwaitScreen("LevelUpWait");
    ClickAt(300, 300);
    AwaitScreen("WorkroomFrame", &back);
    ClickAt(300, 300);
    AwaitStep("WorkroomMenu", &after);
    PlayRefine(dir, 9, 1, "露水", "松果", [] {
        GameSettings.LevelThresholds[1] = 100;
        GameState.Mana = 100;
    });
    EXPECT_EQ(Key(notice, "screen"), "\"LevelUpNotice\"");
    EXPECT_EQ(Key(notice, "mana_level"), "2");
    EXPECT_EQ(Key(back, "step"), "\"RefineResultStep\"") << "the result page after the notice";
    EXPECT_EQ(Key(back, "hour"), "9");
    EXPECT_EQ(Key(after, "hour"), "16");
}

// "離開" goes to map 1 without spending time; "天書" opens the book, whose
// exit comes back with the ingredients in their places.
TEST(Workroom, LeaveGoesToMapOneWithoutSpendingTime) {
    std::string dir = MakePlacesFolder();
    int map = -1;
    AwaitStep("WorkroomStep");
    ClickAt(WR_LEAVE_X, WR_LEAVE_Y);
    AwaitScreen("OpenMap1");
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] { OpenAt(9, {{"露水", 1}}, "露水"); });
    EXPECT_EQ(Key(map, "hour"), "9");
    EXPECT_EQ(Key(map, "place"), Q("靈狐洞"));
}

TEST(Workroom, TheBookComesBackWithTheIngredients) {
    std::string dir = MakePlacesFolder();
    int back = -1;
    AwaitStep("WorkroomStep");
    ClickAt(WR_BOOK_X, WR_BOOK_Y);
    AwaitScreen("OpenBook");
    AwaitScreen("BookFrame1");
    // Without the book's pictures its "離開" is still where it always is.
    ClickAt(560, 430);
    AwaitScreen("OpenWorkroom", &back);
    Play(dir, [] { OpenAt(9, {{"露水", 1}}, "露水"); });
    EXPECT_EQ(Key(back, "work_list"), "[\"露水\",null,null,null,null,null,null,null]");
    EXPECT_EQ(Key(back, "hour"), "9");
}

// "放人材料" opens the item panel over the room; a click on a held item
// puts it and closes the panel.
TEST(Workroom, TheItemPanelPutsTheClickedItem) {
    std::string dir = MakePlacesFolder();
    int panel = -1, menu = -1;
    AwaitStep("WorkroomStep");
    ClickAt(WR_PUT_X, WR_PUT_Y);
    AwaitStep("ItemPanelStep", &panel);
    ClickAt(CellX(ItemIndex("松果")), CellY(ItemIndex("松果")));
    AwaitStep("WorkroomMenu");
    AwaitStep("WorkroomStep", &menu);
    Frames(1);
    Play(dir, [] { OpenAt(9, {{"松果", 2}}); });
    EXPECT_EQ(Key(panel, "draw"), "\"ItemPanelDraw\"");
    EXPECT_EQ(Key(menu, "work_list"), "[\"松果\",null,null,null,null,null,null,null]");
    EXPECT_EQ(Key(menu + 1, "draw"), "\"WorkroomDraw\"");
}
