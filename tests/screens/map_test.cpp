// The world map and gathering: the places' show rules, the walk's figure,
// and runs of the headless main loop in this process through the map, the
// walk, a gather, the result and the way back.
#include "tests/screens/map_fixture.h"

#include "game/places.h"
#include "game/random.h"
#include "input/dik.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/picture.h"

using namespace map_test;

namespace {

std::string Q(const char* utf8) {
    return std::string("\"") + utf8 + "\"";
}

uint32_t PixelAt(int x, int y) {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

} // namespace

TEST(MapPlaces, ShowRulesOverDayCountsAndHours) {
    struct Case {
        int map;
        const char* place;
        int dayCount, hour;
        bool shown;
    } cases[] = {
        {1, "明夷仙洞一", 20, 9, false}, {1, "明夷仙洞一", 21, 9, true},
        {1, "長老家外", 5, 7, false},    {1, "長老家外", 5, 9, true},
        {1, "長老家外", 5, 19, true},    {1, "長老家外", 5, 20, false},
        {1, "玲瓏塔", 3, 11, false},     {1, "玲瓏塔", 4, 11, true},
        {1, "玲瓏塔", 4, 7, false},      {1, "玲瓏塔", 30, 20, false},
        {1, "幻異寶居", 2, 9, false},    {1, "幻異寶居", 3, 5, true},
        {1, "碧喜溫泉", 11, 9, false},   {1, "碧喜溫泉", 12, 9, true},
        {1, "碧喜溫泉", 64, 9, true},    {1, "碧喜溫泉", 65, 9, false},
        {1, "靈狐洞", 1, 5, true},       {1, "渙水", 99, 21, true},
        {2, "狐仙廟外", 30, 7, false},   {2, "狐仙廟內", 30, 20, false},
        {2, "市集", 30, 9, true},        {2, "廂房", 30, 19, true},
        {2, "廂房", 30, 8, false},       {2, "明夷仙洞二", 1, 5, true},
        {2, "萬利商行", 1, 21, true},    {2, "八卦亭", 1, 5, true},
    };
    for (const Case& c : cases) {
        const MapPlace* places = c.map == 1 ? Map1Places() : Map2Places();
        int count = c.map == 1 ? Map1PlaceCount : Map2PlaceCount;
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (std::string(places[i].Name) == B5u(c.place)) index = i;
        ASSERT_GE(index, 0) << c.place;
        EXPECT_EQ(PlaceShown(c.map, index, c.dayCount, c.hour), c.shown)
            << c.place << " day " << c.dayCount << " hour " << c.hour;
        EXPECT_EQ(MapOfPlace(places[index].Name), c.map);
    }
    EXPECT_EQ(MapOfPlace(B5("無處")), 0);
}

TEST(MapPlaces, WalkFigureAndPositions) {
    EXPECT_EQ(WalkFigure(196, 173, 255, 18), FigureUpRight);
    EXPECT_EQ(WalkFigure(196, 173, 22, 18), FigureUpLeft);
    EXPECT_EQ(WalkFigure(196, 173, 100, 173), FigureDownLeft);
    EXPECT_EQ(WalkFigure(196, 173, 196, 173), FigureDownRight);
    EXPECT_EQ(WalkFigure(196, 173, 300, 400), FigureDownRight);
    EXPECT_EQ(WalkFigure(196, 173, 195, 400), FigureDownLeft);

    float x = 1, y = 1;
    CurrentPlace = nullptr;
    FigurePosition(&x, &y);
    EXPECT_EQ(x, 196);
    EXPECT_EQ(y, 173);
    CurrentPlace = B5("八卦亭");
    FigurePosition(&x, &y);
    EXPECT_EQ(x, 177);
    EXPECT_EQ(y, 388);
    PlatformScriptAnswer(IDOK);
    size_t before = PlatformMessageLog().size();
    CurrentPlace = B5("無處");
    FigurePosition(&x, &y);
    EXPECT_EQ(x, 177) << "a place on neither map leaves the position";
    ASSERT_EQ(MessagesSince(before), std::vector<std::string>{"沒有這個村莊"});
}

// Map 1 at hour 9: the prompt, a click on 蹇山, the one-second walk, a
// gather drawn from the seed, the result, two hours, and leaving at once.
TEST(MapFlow, WalkGatherAndLeave) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    const uint32_t seed = 20261218;
    SeedRandom(seed);
    int roll = NextRandom() % 100;
    std::string found = roll < 30 ? "松果" : roll < 80 ? "露水" : "";

    int prompt = -1, map = -1, start = -1, walk = -1, arrive = -1, menu = -1, result = -1,
        after = -1, again = -1;
    AwaitScreen("WherePrompt", &prompt);
    Script(ToTheMap());
    AwaitScreen("MapFrame", &map);
    ClickAt(PlaceX(516), PlaceY(86)); // 蹇山
    AwaitStep("WalkStart", &start);
    AwaitStep("WalkStep", &walk);
    AwaitStep("ArriveAtPlace", &arrive);
    AwaitStep("GatherOpen");
    AwaitStep("GatherMenu");
    AwaitStep("GatherStep", &menu);
    ClickAt(GATHER_X, GATHER_Y); // 採集
    AwaitStep("GatherPick");
    AwaitStep("GatherResultStep", &result);
    ClickAt(10, 10); // the result is clicked away
    AwaitStep("GatherMenu", &after);
    AwaitStep("GatherStep");
    ClickAt(LEAVE_X, LEAVE_Y); // 離開
    AwaitScreen("OpenMap1");
    AwaitScreen("WherePrompt", &again);
    Play(dir, [] { StartOnMap("長老家內", 9, 3, 20261218); });

    EXPECT_EQ(Key(prompt, "music"), "\"wav\\\\map1.wav\"");
    EXPECT_EQ(Key(map, "step"), "\"Map1Step\"");
    EXPECT_EQ(Key(map, "draw"), "\"MapDraw\"");
    // 長老家外 (index 2) is shown at hour 9; 明夷仙洞一 (4) and 碧喜溫泉 (11)
    // are not on day 3.
    std::string regions = Key(map, "regions");
    EXPECT_NE(regions.find("{\"index\":2,\"x\":310,\"y\":71,\"right\":350,\"bottom\":101}"),
              std::string::npos)
        << regions;
    EXPECT_EQ(regions.find("\"index\":4,"), std::string::npos);
    EXPECT_EQ(regions.find("\"index\":11,"), std::string::npos);
    EXPECT_EQ(Key(start, "place"), Q("蹇山"));
    // One second of 15 ms frames: 67 walking frames.
    EXPECT_EQ(arrive - walk, 67);
    EXPECT_EQ(Key(menu, "draw"), "\"GatherDraw\"");
    EXPECT_EQ(Key(menu, "hour"), "9") << "the walk costs no time by itself";
    EXPECT_EQ(Key(menu, "screen"), "\"MapFrame\"");

    EXPECT_EQ(Key(result, "draw"), "\"GatherResultDraw\"");
    if (found.empty())
        EXPECT_EQ(Key(result, "items"), "{}");
    else
        EXPECT_EQ(Key(result, "items"), "{" + Q(found.c_str()) + ":2}") << "roll " << roll;
    EXPECT_EQ(Key(result, "hour"), "9");
    EXPECT_EQ(Key(after, "hour"), "11");
    // Leaving at once: the map again at hour 11.
    EXPECT_EQ(Key(again, "hour"), "11");
    EXPECT_EQ(Key(again, "place"), Q("蹇山"));
}

namespace {
void ArriveAt(const char* place, int hour) {
    CurrentPlace = B5(place);
    GameState.Hour = hour;
    SetScreen(ArriveAtPlace);
}
} // namespace

// Installed as the screen (as after a load), the arrival still gathers
// under the map's frame.
TEST(MapFlow, ArrivalAsTheScreenGathersUnderTheMapFrame) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int frame = -1;
    AwaitScreen("MapFrame", &frame);
    AwaitStep("GatherStep");
    Play(dir, [] { ArriveAt("八卦亭", 9); });
    EXPECT_EQ(Key(frame, "step"), "\"GatherOpen\"");
}

// Each gather adds exactly 2; only the night picture: it is drawn by day too.
TEST(MapFlow, EachGatherAddsTwo) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int second = -1, third = -1;
    AwaitStep("GatherStep");
    Script(Gather());
    Mark(&second);
    ClickAt(GATHER_X, GATHER_Y);
    AwaitStep("GatherPick");
    AwaitStep("GatherResultStep", &third);
    Frames(2);
    Play(dir, [] { ArriveAt("八卦亭", 15); });
    EXPECT_EQ(Key(second, "items"), "{\"露水\":2}");
    EXPECT_EQ(Key(second, "hour"), "17");
    EXPECT_EQ(Key(third, "items"), "{\"露水\":4}");
    EXPECT_EQ(PixelAt(5, 5), 0x140000u);
}

// From hour 19 the night picture is behind the menu.
TEST(MapFlow, DayPictureUntilEighteen) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    AwaitStep("GatherStep");
    Frames(2);
    Play(dir, [] { ArriveAt("蹇山", 18); });
    EXPECT_EQ(PixelAt(5, 5), 0x5A0000u);
}

TEST(MapFlow, NightPictureFromNineteen) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    AwaitStep("GatherStep");
    Frames(2);
    Play(dir, [] { ArriveAt("蹇山", 19); });
    EXPECT_EQ(PixelAt(5, 5), 0x140000u);
}

// Gathering at hour 19: the result's click ends the day.
TEST(MapFlow, GatherAtNineteenEndsTheDay) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int result = -1, end = -1;
    AwaitStep("GatherStep");
    GatherAndClickAway(&result);
    AwaitScreen("EndOfDay", &end);
    AwaitScreen("EndOfDayWait");
    Play(dir, [] { ArriveAt("蹇山", 19); });
    EXPECT_EQ(Key(result, "hour"), "19");
    EXPECT_EQ(Key(end, "hour"), "5");
    EXPECT_EQ(Key(end, "day_count"), "2");
}

// 明夷仙洞一 opens on day 21 and leads to map 2 without spending time.
TEST(MapFlow, CavePassageCostsNoTime) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int map = -1, two = -1;
    Script(ToTheMap());
    AwaitScreen("MapFrame", &map);
    ClickAt(PlaceX(531), PlaceY(221)); // 明夷仙洞一
    AwaitStep("ArriveAtPlace");
    AwaitScreen("PassageToTwo");
    AwaitScreen("ReturnToMap");
    AwaitScreen("OpenMap2");
    AwaitScreen("WherePrompt", &two);
    Play(dir, [] { StartOnMap("長老家內", 9, 21); });
    EXPECT_NE(Key(map, "regions").find("\"index\":4,"), std::string::npos);
    EXPECT_EQ(Key(two, "hour"), "9");
    EXPECT_EQ(Key(two, "place"), Q("明夷仙洞二"));
    EXPECT_EQ(Key(two, "music"), "\"wav\\\\map2.wav\"");
}

// 無妄森林 has no gathering record: the click only moves CurrentPlace.
TEST(MapFlow, NoGatheringRecordNoWalk) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int after = -1;
    Script(GoTo(22, 317));
    Frames(2);
    Mark(&after);
    Play(dir, [] { StartOnMap("長老家內", 9, 3); });
    EXPECT_EQ(Key(after, "place"), Q("無妄森林"));
    EXPECT_EQ(Key(after, "step"), "\"Map1Step\"");
}

// A place whose item is not in the item table, and an event that falls due
// at the new hour after a gather.
TEST(MapFlow, MissingItemAndEventAfterGather) {
    const char* story = R"(header 0
event "渙水十一點"
  place "渙水"
  month 3
  day 1
  hours 11 12
  ShowText "水邊有人"
end
)";
    std::string dir = MakeMapFolder(story);
    size_t before = PlatformMessageLog().size();
    int result = -1, menu = -1;
    AwaitStep("GatherStep");
    GatherAndClickAway(&result);
    AwaitStep("GatherMenu", &menu);
    AwaitScreen("EnterStoryClean");
    Await("running_event", Q("渙水十一點"));
    Play(dir, [] {
        CurrentPlace = B5("渙水");
        GameState.Hour = 9;
        SetScreen(ArriveAtPlace);
    });
    EXPECT_EQ(MessagesSince(before),
              std::vector<std::string>{"沒有 龍鱗 道具資料，請檢查道具檔。"});
    EXPECT_EQ(Key(result, "items"), "{}");
    EXPECT_EQ(Key(menu, "hour"), "11");
}

// K and Y held while clicking on the map: Day and DayCount up; K and U:
// down. The click lands on no place.
TEST(MapFlow, DebugKeysChangeTheDay) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int map = -1, up = -1, down = -1;
    Script(ToTheMap());
    AwaitScreen("MapFrame", &map);
    Then([] {
        PlatformScriptKey(DIK_K, true);
        PlatformScriptKey(DIK_Y, true);
    });
    ClickAt(630, 470);
    ClickAt(630, 470);
    Then([] { PlatformScriptKey(DIK_Y, false); }, &up);
    Then([] { PlatformScriptKey(DIK_U, true); });
    ClickAt(630, 470);
    Then([] {
        PlatformScriptKey(DIK_K, false);
        PlatformScriptKey(DIK_U, false);
    });
    Frames(1);
    Mark(&down);
    Play(dir, [] { StartOnMap("長老家內", 9, 5); });
    EXPECT_EQ(Key(map, "day_count"), "5");
    EXPECT_EQ(Key(up, "day_count"), "7");
    EXPECT_EQ(Key(up, "day"), "7");
    EXPECT_EQ(Key(down, "day_count"), "6");
    EXPECT_EQ(Key(down, "month"), "3");
}

// The den: the music stops, the work list is emptied and the workroom
// opens, without spending time.
TEST(MapFlow, TheDenStopsTheMusicAndOpensTheWorkroom) {
    std::string dir = MakeMapFolder(NO_EVENTS);
    int arrive = -1, open = -1, room = -1;
    Script(ToTheMap());
    Then([] { WorkList[0] = FirstItem(); });
    ClickAt(PlaceX(196), PlaceY(173)); // 靈狐洞
    AwaitStep("ArriveAtPlace", &arrive);
    AwaitScreen("OpenWorkroom", &open);
    AwaitScreen("WorkroomFrame");
    AwaitStep("WorkroomStep", &room);
    Play(dir, [] { StartOnMap("長老家內", 11, 5); });
    EXPECT_EQ(Key(arrive, "work_list"), "[\"露水\",null,null,null,null,null,null,null]");
    EXPECT_EQ(Key(open, "work_list"), "[null,null,null,null,null,null,null,null]");
    EXPECT_EQ(Key(open, "music_playing"), "false");
    EXPECT_EQ(Key(room, "hour"), "11");
    EXPECT_EQ(Key(room, "place"), Q("靈狐洞"));
}
