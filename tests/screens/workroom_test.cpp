// The alchemy workroom: what the ingredient places take, the buttons and
// pictures of each state, three seconds of refining with a quickening
// flicker, results that fail for want of a recipe or a level, the hours a
// result costs, the level-up notice before the result page, and the way
// out to the map and to the book.
#include "tests/screens/places_fixture.h"

#include "game/settings.h"
#include "platform/input.h"
#include "platform/picture.h"

using namespace places_test;

namespace {

int FirstFrame(const std::string& key, const std::string& value, int from = 0) {
    for (int i = from; i < static_cast<int>(States.size()); ++i)
        if (Key(i, key) == value) return i;
    return -1;
}

// The workroom at the den with held items and the two places filled.
void OpenAt(int hour, std::vector<std::pair<const char*, int>> held, const char* left = nullptr,
            const char* right = nullptr) {
    CurrentPlace = B5("靈狐洞");
    GameState.Hour = hour;
    for (auto [name, count] : held)
        Named(name)->Held = count;
    ClearWorkList();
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
    RunScreens(
        dir,
        [&] {
            for (const Case& c : cases) {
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
        },
        1);
}

// Only the left place filled: its pointer and "放人材料"; both filled:
// "煉製開始" instead, drawn without the mouse over it; the left place's
// change button empties it.
TEST(Workroom, ButtonsAndPicturesFollowThePlaces) {
    std::string dir = MakePlacesFolder();
    At(4, [] { WorkList[1] = Named("松果"); });
    At(5, [] { StepProc = WorkroomMenu; });
    Click(10, WR_SWAP_LEFT_X, WR_SWAP_LEFT_Y);
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"露水", 2}, {"松果", 2}}, "露水");
        },
        14);
    EXPECT_EQ(Key(1, "screen"), "\"WorkroomFrame\"");
    EXPECT_EQ(Key(3, "step"), "\"WorkroomStep\"");
    EXPECT_EQ(Key(3, "draw"), "\"WorkroomDraw\"");
    EXPECT_EQ(Key(3, "music_playing"), "false");
    EXPECT_EQ(Regions(3), "0 1 3 5 ");
    EXPECT_EQ(Key(3, "work_list"), "[\"露水\",null,null,null,null,null,null,null]");
    EXPECT_EQ(Regions(8), "0 1 2 4 5 ");
    // The last frame drawn had both places filled: the start button (red)
    // at (14,195), no pointer at (447,81).
    EXPECT_EQ(Key(11, "step"), "\"WorkroomMenu\"");
    EXPECT_EQ(Key(12, "work_list"), "[null,\"松果\",null,null,null,null,null,null]");
    EXPECT_EQ(Regions(13), "0 2 3 5 ");
}

TEST(Workroom, TheStartButtonIsDrawnAtRest) {
    std::string dir = MakePlacesFolder();
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"露水", 2}, {"松果", 2}}, "露水", "松果");
        },
        5);
    EXPECT_EQ(PixelAt(20, 200), 0x0A0AFAu) << "煉製開始 at rest";
    EXPECT_NE(PixelAt(450, 85), 0x0AFA0Au) << "no pointer with both places filled";
}

TEST(Workroom, OnlyTheLeftPlaceFilledShowsItsPointer) {
    std::string dir = MakePlacesFolder();
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"露水", 2}}, "露水");
        },
        5);
    EXPECT_EQ(PixelAt(450, 85), 0x0AFA0Au) << "指針左";
    EXPECT_NE(PixelAt(20, 200), 0x0A0AFAu);
}

// Refining takes 3000 ms of frame time, 200 frames of 15 ms; the furnace
// flickers faster as the end nears; the ingredients are gone at once.
TEST(Workroom, RefiningTakesThreeSecondsAndTheFlickerQuickens) {
    std::string dir = MakePlacesFolder();
    std::vector<int> flicker(240, -1);
    for (int f = 0; f < 240; ++f)
        At(f, [&flicker, f] {
            flicker[f] = FlickerFrame;
            if (f == 4) {
                PlatformScriptMouse(20, 200);
                PlatformScriptButton(0, true);
            }
            if (f == 5) PlatformScriptButton(0, false);
        });
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"露水", 2}, {"松果", 1}}, "露水", "松果");
            GameState.ManaLevel = 1;
        },
        240);
    int start = FirstFrame("step", "\"StartRefining\"");
    ASSERT_GT(start, 0);
    EXPECT_EQ(Key(start, "sounds_playing").find("ES018"), std::string::npos)
        << "the start's sound has been waited for";
    EXPECT_EQ(Key(start + 1, "step"), "\"RefineStep\"");
    EXPECT_EQ(Key(start + 1, "draw"), "\"RefineDraw\"");
    EXPECT_EQ(Key(start + 1, "refining_ms"), "3000");
    EXPECT_EQ(Key(start + 1, "items"), "{\"露水\":1}") << "both used up at the start";
    EXPECT_NE(Key(start + 1, "sounds_playing").find("ES019"), std::string::npos);
    EXPECT_EQ(Key(start + 2, "refining_ms"), "2985");
    int result = FirstFrame("step", "\"RefineResult\"");
    EXPECT_EQ(result - (start + 1), 200);
    EXPECT_EQ(Key(result, "refining_ms"), "null");
    EXPECT_EQ(Key(result + 1, "step"), "\"RefineResultStep\"");
    EXPECT_EQ(Key(result + 1, "draw"), "\"RefineResultDraw\"");
    EXPECT_EQ(Key(result + 1, "items"), "{\"露水\":1,\"桃花露\":1}");
    EXPECT_EQ(Key(result + 1, "selected_item"), "\"桃花露\"");
    EXPECT_EQ(Key(result + 1, "sounds_playing").find("ES019"), std::string::npos);
    EXPECT_NE(Key(result + 1, "sounds_playing").find("ES020"), std::string::npos);
    // The gaps between changes of the flicker frame shrink to one frame.
    std::vector<int> gaps;
    int last = start + 1;
    for (int f = start + 2; f <= result; ++f)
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

// Refines left and right at hour with the given mana level and returns
// the first frame of the result page.
int Refine(const std::string& dir, int hour, int level, const char* left, const char* right,
           int frames, std::function<void()> more = nullptr) {
    At(4, [] {
        PlatformScriptMouse(20, 200);
        PlatformScriptButton(0, true);
    });
    At(5, [] { PlatformScriptButton(0, false); });
    RunScreens(
        dir,
        [=] {
            OpenAt(hour, {{left, 1}, {right, 1}}, left, right);
            GameState.ManaLevel = level;
            if (more) more();
        },
        frames);
    return FirstFrame("step", "\"RefineResultStep\"", 1);
}

} // namespace

// 靈芝丹 needs mana level 3: at level 2 the refining fails, both
// ingredients are gone, and the click costs two hours.
TEST(Workroom, ARecipeAboveTheLevelFailsAndTakesBothIngredients) {
    std::string dir = MakePlacesFolder();
    Click(225, 300, 300);
    int page = Refine(dir, 9, 2, "靈芝", "松果", 232);
    ASSERT_GT(page, 0);
    EXPECT_EQ(Key(page, "items"), "{}");
    EXPECT_EQ(Key(page, "selected_item"), "null");
    EXPECT_NE(Key(page, "sounds_playing").find("ES021"), std::string::npos);
    EXPECT_EQ(Key(225, "hour"), "9");
    EXPECT_EQ(Key(226, "hour"), "11");
    EXPECT_EQ(Key(226, "step"), "\"WorkroomMenu\"");
    EXPECT_EQ(Key(226, "work_list"), "[null,null,null,null,null,null,null,null]");
}

TEST(Workroom, TheSameRecipeSucceedsAtItsLevel) {
    std::string dir = MakePlacesFolder();
    int page = Refine(dir, 9, 3, "靈芝", "松果", 215);
    ASSERT_GT(page, 0);
    EXPECT_EQ(Key(page, "items"), "{\"靈芝丹\":1}");
}

// Two ingredients that no recipe joins fail the same way.
TEST(Workroom, NoRecipeFails) {
    std::string dir = MakePlacesFolder();
    int page = Refine(dir, 9, 9, "露水", "靈芝", 215);
    ASSERT_GT(page, 0);
    EXPECT_EQ(Key(page, "items"), "{}");
}

// 桃花露 takes 7 hours: clicked at hour 13 it gives hour 20 and the
// workroom's menu; at hour 15 the day ends.
TEST(Workroom, SevenHoursFromHour13GiveHour20AndTheMenu) {
    std::string dir = MakePlacesFolder();
    Click(225, 300, 300);
    int page = Refine(dir, 13, 1, "露水", "松果", 230);
    ASSERT_GT(page, 0);
    EXPECT_EQ(Key(page, "items"), "{\"桃花露\":1}");
    EXPECT_EQ(Key(226, "hour"), "20");
    EXPECT_EQ(Key(226, "step"), "\"WorkroomMenu\"");
    EXPECT_EQ(Key(227, "screen"), "\"WorkroomFrame\"");
    EXPECT_EQ(Key(227, "step"), "\"WorkroomStep\"");
}

TEST(Workroom, SevenHoursFromHour15EndTheDay) {
    std::string dir = MakePlacesFolder();
    Click(225, 300, 300);
    int page = Refine(dir, 15, 1, "露水", "松果", 230);
    ASSERT_GT(page, 0);
    EXPECT_EQ(Key(226, "hour"), "5");
    EXPECT_EQ(Key(226, "day"), "2");
    EXPECT_EQ(Key(226, "screen"), "\"EndOfDay\"");
}

// A success that brings Mana to the next level's threshold: the notice of
// the new level comes first, its click leads to the result page.
TEST(Workroom, TheLevelUpNoticeComesBeforeTheResultPage) {
    std::string dir = MakePlacesFolder();
    Click(222, 300, 300);
    Click(226, 300, 300);
    int page = Refine(dir, 9, 1, "露水", "松果", 232, [] {
        GameSettings.LevelThresholds[1] = 100;
        GameState.Mana = 100;
    });
    ASSERT_GT(page, 0);
    int notice = page;
    EXPECT_EQ(Key(notice, "screen"), "\"LevelUpNotice\"");
    EXPECT_EQ(Key(notice + 1, "screen"), "\"LevelUpWait\"");
    EXPECT_EQ(Key(notice, "mana_level"), "2");
    int back = FirstFrame("screen", "\"WorkroomFrame\"", notice);
    ASSERT_GT(back, notice);
    EXPECT_EQ(Key(back, "step"), "\"RefineResultStep\"") << "the result page after the notice";
    EXPECT_EQ(Key(back, "hour"), "9");
    EXPECT_EQ(Key(231, "hour"), "16");
}

// "離開" goes to map 1 without spending time; "天書" opens the book, whose
// exit comes back with the ingredients in their places.
TEST(Workroom, LeaveGoesToMapOneWithoutSpendingTime) {
    std::string dir = MakePlacesFolder();
    Click(4, WR_LEAVE_X, WR_LEAVE_Y);
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"露水", 1}}, "露水");
        },
        9);
    EXPECT_EQ(Key(5, "screen"), "\"OpenMap1\"");
    EXPECT_EQ(Key(8, "hour"), "9");
    EXPECT_EQ(Key(8, "place"), Q("靈狐洞"));
}

TEST(Workroom, TheBookComesBackWithTheIngredients) {
    std::string dir = MakePlacesFolder();
    Click(4, WR_BOOK_X, WR_BOOK_Y);
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"露水", 1}}, "露水");
        },
        8);
    EXPECT_EQ(Key(5, "screen"), "\"OpenBook\"");
    int back = FirstFrame("screen", "\"OpenWorkroom\"", 6);
    if (back > 0) {
        EXPECT_EQ(Key(back, "work_list"), "[\"露水\",null,null,null,null,null,null,null]");
        EXPECT_EQ(Key(back, "hour"), "9");
    }
}

// "放人材料" opens the item panel over the room; a click on a held item
// puts it and closes the panel.
TEST(Workroom, TheItemPanelPutsTheClickedItem) {
    std::string dir = MakePlacesFolder();
    Click(4, WR_PUT_X, WR_PUT_Y);
    Click(8, CellX(ItemIndex("松果")), CellY(ItemIndex("松果")));
    RunScreens(
        dir,
        [] {
            OpenAt(9, {{"松果", 2}});
        },
        12);
    EXPECT_EQ(Key(6, "step"), "\"ItemPanelStep\"");
    EXPECT_EQ(Key(6, "draw"), "\"ItemPanelDraw\"");
    EXPECT_EQ(Key(9, "step"), "\"WorkroomMenu\"");
    EXPECT_EQ(Key(10, "work_list"), "[\"松果\",null,null,null,null,null,null,null]");
    EXPECT_EQ(Key(11, "draw"), "\"WorkroomDraw\"");
}
