// A whole day through the game binary, headless, with a fixed seed: a new
// game, the first event, the map's prompt, a click on a gathering place,
// the walk, gathers whose items follow from the seed, the hours passing,
// the end of the day at hour 21 and the next day's first event.
#include "game/random.h"
#include "tests/screens/map_fixture.h"

using namespace map_test;

namespace {

const char* const TWO_MORNINGS = R"(header 0
event "第一天"
  place "長老家內"
  month 3
  day 1
  hours 5 6
  ShowText "早安AAAAAAAA"
end
event "第二天"
  place "長老家內"
  month 3
  day 2
  hours 5 6
  ShowText "第二天早上"
end
)";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at && text[at] == '{') out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

} // namespace

TEST(DayFlow, NewGameMapGatherToTheNextMorning) {
    std::string dir = MakeMapFolder(TWO_MORNINGS);
    WriteTestLayout(dir);
    const uint32_t seed = 4242;
    std::string script = R"(until-step TitleStep
click 300 180
until-step NameStep
type 小狐
click 440 180
until-page
state -
click 320 400
until PromptWait
state -
click 10 10
until MapFrame
state -
click 521 91
until-step WalkStep
state -
until-step GatherStep
state -
)";
    // Seven gathers take the day from hour 7 to hour 21.
    for (int i = 0; i < 7; ++i)
        script += ScriptClick(GATHER_X, GATHER_Y) + "until-step GatherResultStep\nstate -\n" +
                  ScriptClick(10, 10) + (i < 6 ? "until-step GatherStep\n" : "");
    script += "until EndOfDayWait\nstate -\nclick 10 10\nuntil-page\nstate -\n";

    RunResult r = RunHeadless(dir, script, {"--seed", std::to_string(seed)});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = Lines(r.out);
    ASSERT_EQ(s.size(), 14u) << r.out << r.err;

    // The new game's first event at home.
    EXPECT_EQ(Key(s[0], "running_event"), "\"第一天\"");
    EXPECT_EQ(Key(s[0], "fox_name"), "\"小狐\"");
    // The event's end spends two hours and opens map 1 with its prompt.
    EXPECT_EQ(Key(s[1], "screen"), "\"PromptWait\"");
    EXPECT_EQ(Key(s[1], "hour"), "7");
    EXPECT_EQ(Key(s[1], "place"), "\"長老家內\"");
    EXPECT_EQ(Key(s[1], "music"), "\"wav\\\\map1.wav\"");
    EXPECT_EQ(Key(s[2], "screen"), "\"MapFrame\"");
    EXPECT_EQ(Key(s[2], "step"), "\"Map1Step\"");
    // 長老家外 is not shown before hour 9.
    EXPECT_EQ(Key(s[2], "regions").find("\"index\":2,"), std::string::npos);
    // The click on 蹇山 starts the walk; a second later the fox gathers.
    EXPECT_EQ(Key(s[3], "place"), "\"蹇山\"");
    EXPECT_EQ(Key(s[3], "step"), "\"WalkStep\"");
    EXPECT_EQ(Key(s[4], "step"), "\"GatherStep\"");
    EXPECT_EQ(Key(s[4], "hour"), "7");

    // The items follow from the seed: one roll per gather.
    SeedRandom(seed);
    int pine = 0, dew = 0;
    for (int i = 0; i < 7; ++i) {
        int roll = NextRandom() % 100;
        if (roll < 30)
            pine += 2;
        else if (roll < 80)
            dew += 2;
        const std::string& st = s[5 + i];
        EXPECT_EQ(Key(st, "step"), "\"GatherResultStep\"") << i;
        EXPECT_EQ(Key(st, "hour"), std::to_string(7 + 2 * i)) << i;
        std::string items = "{";
        if (pine) items += "\"松果\":" + std::to_string(pine);
        if (pine && dew) items += ",";
        if (dew) items += "\"露水\":" + std::to_string(dew);
        items += "}";
        EXPECT_EQ(Key(st, "items"), items) << "gather " << i << " roll " << roll;
    }
    // The seventh result's click reaches hour 21: the end of the day.
    EXPECT_EQ(Key(s[12], "screen"), "\"EndOfDayWait\"");
    EXPECT_EQ(Key(s[12], "hour"), "5");
    EXPECT_EQ(Key(s[12], "day"), "2");
    EXPECT_EQ(Key(s[12], "day_count"), "2");
    // The next morning at home.
    EXPECT_EQ(Key(s[13], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(s[13], "running_event"), "\"第二天\"");
    EXPECT_EQ(Key(s[13], "place"), "\"長老家內\"");
}
