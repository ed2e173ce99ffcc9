// The day cycle: the ending type, the calendar, the way back to the map, and
// a day's end into the next morning through the headless main loop.
#include <array>

#include "tests/screens/screens_harness.h"

#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/start.h"

using namespace screens_test;

TEST(DayCycle, EndingTypeFromTheStats) {
    // X is mana plus fame and Y is charm plus sin. X picks the band, and within it Y or the money
    // may decide. In the last row a 32-bit sum of the two maxima would wrap to -2 and give type 5
    // instead of 1.
    struct Case {
        int32_t mana, fame, charm, sin, money;
        int type;
    } cases[] = {
        {500, 400, 100, 50, 0, 1},          // X 900, Y 150
        {450, 400, 300, 150, 0, 2},         // X 850, Y 450
        {900, 0, 199, 0, 0, 1},             // X >= 900: Y < 200
        {900, 0, 200, 0, 0, 3},             // 200 <= Y < 400
        {900, 0, 0, 399, 0, 3},             //
        {900, 0, 0, 400, 0, 2},             // Y >= 400
        {800, 0, 399, 0, 0, 3},             // 800 <= X < 900
        {899, 0, 400, 0, 0, 2},             //
        {700, 0, 250, 0, 2999, 5},          // 600 <= X < 800: the money rule
        {700, 0, 250, 0, 3000, 4},          //
        {600, 0, 400, 0, 0, 3},             // Y >= 400
        {799, 0, 0, 0, 3000, 4},            //
        {300, 0, 999, 999, 3000, 4},        // 300 <= X < 600: money only
        {599, 0, 999, 999, 2999, 5},        //
        {299, 0, 0, 0, 999999, 5},          // X < 300, whatever the money
        {0, 0, 0, 0, 0, 5},                 //
        {INT32_MAX, INT32_MAX, 0, 0, 0, 1}, // large stats do not wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndingType(c.mana, c.fame, c.charm, c.sin, c.money), c.type)
            << c.mana << "+" << c.fame << ", " << c.charm << "+" << c.sin << ", " << c.money;
}

TEST(DayCycle, AdvanceTimeEndsTheDayAtHour21AndTurnsTheMonths) {
    struct Case {
        int32_t month, day, hour, hours;
        int result;
        // The count starts with day 1 of month 3: month 4 adds 31, month 5 adds 61 and month 6
        // adds 92, so 4/30 is 61 and 6/32 is 124. toCount is compared only when the result is 0,
        // that is, when the day has ended.
        int32_t toMonth, toDay, toHour, toCount;
    } cases[] = {
        {3, 5, 17, 2, 1, 3, 5, 19, 5},    // the day goes on
        {3, 5, 19, 2, 0, 3, 6, 5, 6},     // hour 21 ends it
        {3, 5, 18, 7, 0, 3, 6, 5, 6},     // a recipe's odd hours pass 21
        {3, 5, 6, 14, 1, 3, 5, 20, 5},    // even hours: only 21 ends
        {3, 31, 19, 2, 0, 4, 1, 5, 32},   // into month 4
        {4, 30, 20, 2, 0, 5, 1, 5, 62},   // into month 5
        {4, 29, 20, 2, 0, 4, 30, 5, 61},  //
        {5, 31, 19, 2, 0, 6, 1, 5, 93},   // into month 6, the count goes on
        {6, 31, 19, 2, 0, 6, 32, 5, 124}, // month 6 never ends
        // 32-bit edges: the hour and the count stop at the limits.
        {3, 5, INT32_MAX - 1, 2, 0, 3, 6, 5, 6},
        {3, 5, 19, INT32_MAX, 0, 3, 6, 5, 6},
        {3, 5, INT32_MIN, -5, 1, 3, 5, INT32_MIN, 5},
        {6, INT32_MAX, 19, 2, 0, 6, INT32_MAX, 5, INT32_MAX},
        {7, INT32_MAX - 50, 20, 2, 0, 7, INT32_MAX - 49, 5, INT32_MAX},
    };
    for (const Case& c : cases) {
        GameState.Month = c.month;
        GameState.Day = c.day;
        GameState.Hour = c.hour;
        // No row expects a count of -1, so an untouched count can be told from one that was set.
        GameState.DayCount = -1;
        SetScreen(EmptyScreenProc);
        int result = AdvanceTime(c.hours);
        std::string at = std::to_string(c.month) + "/" + std::to_string(c.day) + " " +
                         std::to_string(c.hour) + "+" + std::to_string(c.hours);
        EXPECT_EQ(result, c.result) << at;
        EXPECT_EQ(GameState.Month, c.toMonth) << at;
        EXPECT_EQ(GameState.Day, c.toDay) << at;
        EXPECT_EQ(GameState.Hour, c.toHour) << at;
        if (c.result == 0) {
            EXPECT_EQ(GameState.DayCount, c.toCount) << at;
            EXPECT_EQ(CurrentScreenProc, EndOfDay) << at;
        } else {
            EXPECT_EQ(GameState.DayCount, -1) << "the count changes only with the day";
            EXPECT_EQ(CurrentScreenProc, EmptyScreenProc) << at;
        }
    }
}

namespace {

class ReturnToMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        PlatformScriptAnswer(IDOK);
        ResetGame();
        GameState.Month = 3;
        GameState.Day = 2;
        GameState.Hour = 5;
        // The log may already hold messages, so the tests look only at what comes after this
        // length.
        before = PlatformMessageLog().size();
    }
    void TearDown() override { PlatformStop(); }
    size_t before = 0;
};

} // namespace

TEST_F(ReturnToMapTest, OpensTheMapOfThePlaceAfterTwoHours) {
    // The two names beginning with 明夷仙洞 differ only in their last character and open different
    // maps, so a name has to be compared to its end.
    struct Case {
        const char* place; // null: no current place
        ScreenProc map;
    } cases[] = {
        {nullptr, OpenMap1},    {"靈狐洞", OpenMap1},     {"碧喜溫泉", OpenMap1},
        {"長老家內", OpenMap1}, {"明夷仙洞一", OpenMap1}, {"明夷仙洞二", OpenMap2},
        {"狐仙廟內", OpenMap2}, {"廂房", OpenMap2},
    };
    for (const Case& c : cases) {
        // CurrentPlace is a bare pointer, so the converted text has to live until ReturnToMap has
        // run.
        std::string place = c.place ? B5u(c.place) : "";
        CurrentPlace = c.place ? place.c_str() : nullptr;
        // Each return costs two hours. Without this reset the eighth row would reach hour 21 and
        // get the end of the day instead of a map.
        GameState.Hour = 5;
        SetScreen(EmptyScreenProc);
        ReturnToMap();
        EXPECT_EQ(CurrentScreenProc, c.map) << (c.place ? c.place : "none");
        EXPECT_EQ(GameState.Hour, 7);
    }
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{});
}

TEST_F(ReturnToMapTest, APlaceOnNeitherMapIsReportedAndTheFoxStartsOverOnMap1) {
    // This is the beginning of 長老家內, which does lead to map 1, so a comparison of beginnings would
    // miss the error.
    std::string place = B5u("長老家");
    CurrentPlace = place.c_str();
    ReturnToMap();
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"沒有這個村莊"});
    EXPECT_EQ(PlatformMessageLog().back().caption, "Yunmira");
    EXPECT_EQ(CurrentScreenProc, OpenMap1);
    EXPECT_EQ(CurrentPlace, nullptr);
}

TEST_F(ReturnToMapTest, AtHour19TheEndOfDayComesInsteadOfTheMap) {
    CurrentPlace = B5("靈狐洞");
    // 19 + 2 is 21, so the day ends inside ReturnToMap, and the map must not replace the EndOfDay
    // screen that is then set.
    GameState.Hour = 19;
    ReturnToMap();
    EXPECT_EQ(CurrentScreenProc, EndOfDay);
    EXPECT_EQ(GameState.Day, 3);
}

TEST(DayCycle, StartPlaceEventChangesNothingWithoutAnEvent) {
    // The only event opens at hour 15, so hour 13 tries the right place too early and hour 15
    // tries the first hour that counts.
    std::string dir = MakeTitleFolder(R"(header 0
event "晚上"
  place "蹇山"
  hours 15 21
  ShowText "夜"
end
)");
    static int results[2];
    static ScreenProc screens[2];
    int talk = -1;
    Await("dialogue", "\"夜\"", &talk);
    Play(dir, [] {
        CurrentPlace = B5("蹇山");
        SetScreen(EmptyScreenProc);
        GameState.Hour = 13;
        results[0] = StartPlaceEvent(ReturnToMap);
        screens[0] = CurrentScreenProc;
        GameState.Hour = 15;
        results[1] = StartPlaceEvent(ReturnToMap);
        screens[1] = CurrentScreenProc;
    });
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(screens[0], EmptyScreenProc);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(screens[1], EnterStoryClean);
    EXPECT_EQ(Key(talk, "running_event"), "\"晚上\"");
}

namespace {

// The end of day 20 (count 21 afterwards) or of day 19, with a first event
// at each home at hour 7.
const char* const TWO_HOMES = R"(header 0
event "廟裡早上"
  place "狐仙廟內"
  hours 7 9
  ShowText "廟"
end
event "家裡早上"
  place "長老家內"
  hours 7 9
  ShowText "家"
end
)";

// Counts the pixels with red, green and blue all below 60 in the area where the message stands, x
// 190 to 419 and y 355 to 399. It reads the last picture, so it has to be called while the message
// is still shown.
int BlackPixelsOfTheText() {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    int black = 0;
    for (int y = 355; y < 400; ++y)
        for (int x = 190; x < 420; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
            black += p[0] < 60 && p[1] < 60 && p[2] < 60;
        }
    return black;
}

// Entry n of the flags array of the state JSON.
int Flag(const std::string& array, int n) {
    std::vector<int> values;
    // Starts behind the opening bracket and moves past one comma at a time; atoi stops at the
    // comma by itself. "[0,1,7]" is read at positions 1, 3 and 5.
    for (size_t at = 1; at < array.size(); at = array.find(',', at) + 1) {
        values.push_back(std::atoi(array.c_str() + at));
        // After the last number find returns npos, and npos + 1 is 0, so without this exit the
        // loop would start over for ever.
        if (array.find(',', at) == std::string::npos) break;
    }
    return n < static_cast<int>(values.size()) ? values[n] : -1;
}

// What one day's end showed. The picture and its dark pixels are taken while the message waits;
// the numbers refer to recorded states that Key looks into, and -1 means the step was not reached.
struct DayEnd {
    int textPixels = 0;
    std::vector<uint8_t> picture;
    int waiting = -1, stillWaiting = -1, morning = -1, talk = -1;
};

// nightPicture: the panel archive holds a picture of the night too.
DayEnd EndDay(int32_t day, bool nightPicture = false) {
    std::string dir = MakeTitleFolder(TWO_HOMES);
    if (nightPicture)
        WriteArchive(dir + "/img/propget.im4", {Picture("採集物品說明", 400, 100, 255, 255, 255),
                                                Picture("一日結束底", 640, 480, 20, 40, 90)});
    // The functions handed to Play and Then capture nothing, so the day and the results have to be
    // static.
    static int32_t endDay;
    endDay = day;
    static DayEnd seen;
    // The static outlives the call, and results of an earlier day could otherwise pass for this
    // one's.
    seen = {};
    // The steps are lined up before Play and met in this order: the message, its picture, three
    // idle frames, a click, the new day, the story and its dialogue.
    AwaitScreen("EndOfDayWait", &seen.waiting);
    Then([] {
        seen.textPixels = BlackPixelsOfTheText();
        seen.picture = PlatformLastPictureRgba();
    });
    Frames(3);
    Mark(&seen.stillWaiting);
    ClickAt(10, 10);
    AwaitScreen("StartNewDay");
    AwaitScreen("EnterStoryClean", &seen.morning);
    AwaitStoryStep("DialogueStep", &seen.talk);
    Play(dir, [] {
        GameState.Day = endDay;
        GameState.DayCount = endDay;
        // ReturnToMap adds two hours, which makes 21 and ends the day.
        GameState.Hour = 19;
        GameState.Mana = 500;
        GameState.Fame = 400;
        GameState.Charm = 100;
        GameState.Sin = 50;
        CurrentPlace = B5("蹇山");
        SetScreen(ReturnToMap);
    });
    // The caller gets a copy, so the next EndDay does not change a result it still holds.
    return seen;
}

} // namespace

TEST(DayCycle, TheEndOfDay20LeadsToTheTempleAndDay19Home) {
    DayEnd d20 = EndDay(20);
    EXPECT_EQ(Key(d20.waiting, "day_count"), "21");
    EXPECT_EQ(Key(d20.stillWaiting, "screen"), "\"EndOfDayWait\"") << "it waits for a click";
    EXPECT_EQ(Key(d20.morning, "place"), "\"狐仙廟內\"");
    EXPECT_EQ(Key(d20.morning, "hour"), "7") << "hour 5 has no event";
    EXPECT_EQ(Flag(Key(d20.morning, "flags"), 61), 1) << "ending type: X 900, Y 150";
    EXPECT_EQ(Key(d20.talk, "dialogue"), "\"廟\"");

    // Stats, hour and events are the same as for day 20, so the day alone decides the home.
    DayEnd d19 = EndDay(19);
    EXPECT_EQ(Key(d19.morning, "place"), "\"長老家內\"");
    EXPECT_EQ(Key(d19.talk, "dialogue"), "\"家\"");
    // Both texts are written over the panel, and they differ.
    EXPECT_GT(d20.textPixels, 20);
    EXPECT_GT(d19.textPixels, 20);
    EXPECT_NE(d20.picture, d19.picture);
}

// The message of the day's end stands on black, or on the night picture of
// the panel archive when it has one; the panel and the text come over it.
TEST(DayCycle, TheEndOfTheDayShowsTheNightPictureBehindItsMessage) {
    // Gives the first three bytes of a pixel and leaves out the fourth. It checks no bounds, hence
    // the size assertions before its first use.
    auto at = [](const DayEnd& d, int x, int y) {
        const uint8_t* p = &d.picture[(size_t(y) * 640 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The same day twice gives the same message, so a difference comes from the night picture.
    DayEnd plain = EndDay(19), night = EndDay(19, true);
    ASSERT_EQ(plain.picture.size(), 640u * 480 * 4);
    ASSERT_EQ(night.picture.size(), 640u * 480 * 4);
    EXPECT_EQ(at(plain, 10, 10), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(at(night, 10, 10), (std::array<int, 3>{90, 40, 20})) << "its blue, green, red";
    // This point lies inside the panel and (10, 10) outside it; equal colours mean that the
    // background does not show through here.
    EXPECT_EQ(at(night, 120, 330), at(plain, 120, 330)) << "the panel over it";
    EXPECT_GT(night.textPixels, 20) << "the text over both";
}

TEST(DayCycle, WithoutAFirstEventTheDayStartsAtItsMorningOnTheMap) {
    std::string dir = MakeTitleFolder("header 0\n");
    static size_t before;
    static std::vector<std::string> messages;
    int map = -1;
    AwaitScreen("EndOfDayWait");
    ClickAt(10, 10);
    AwaitScreen("OpenMap1", &map);
    Then([] { messages = MessagesSince(before); });
    Play(dir, [] {
        // Taken as the run begins, so that earlier messages are not counted.
        before = PlatformMessageLog().size();
        GameState.Day = 4;
        GameState.DayCount = 4;
        GameState.Hour = 19;
        CurrentPlace = B5("蹇山");
        SetScreen(ReturnToMap);
    });
    // The day has already moved from 4 to 5 when the search for its first event fails.
    EXPECT_EQ(messages, std::vector<std::string>{"找不到第5天第一個資料"});
    // The hour stays at 5, whereas a morning with an event at hour 7 is moved on to 7.
    EXPECT_EQ(Key(map, "hour"), "5");
}
