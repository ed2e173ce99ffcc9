// The demo game's places through the game binary, headless: day 1's
// morning, the day count raised to 12 with the map's keys, the den's first
// fire and then its workroom, a good bought at 幻異寶居 and a task taken at
// the hot spring,
// every file of theirs found in the demo (no message box on the way).
#include <gtest/gtest.h>

#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

using namespace demo_flow;

// Pages turned by the held Shift until the wait is over.
std::string Pages(const std::string& wait) {
    return "hold LSHIFT\n" + wait + "\nrelease LSHIFT\n";
}

} // namespace

TEST(DemoPlaces, TheDenTheShopAndTheHotSpring) {
    std::string error;
    const std::string& game = DemoGame(&error);
    ASSERT_EQ(error, "");
    // Day 1's morning: its opening picture, its pages turned by the held
    // Shift and the first row of its choice, to the map.
    std::string script = NewGame + Pages("until-story-step ChoiceStep") + FirstOption +
                         Pages("until PromptWait") + "click 10 10\nuntil MapFrame\n";
    // The day count raised to 12 with K and Y held, a click on no place
    // each.
    script +=
        "hold K\nhold Y\n" + Repeat("click 630 470\n", 11) + "release K\nrelease Y\nframes 1\n";
    // The den: its first fire (a picture and pages), then on a second visit
    // the workroom, then 離開 (the map shows the places of day 12).
    script += "click 240 200\nuntil-story-step LargePictureStep\nclick 320 240\n" +
              Pages("until PromptWait") + "click 10 10\nuntil MapFrame\n" +
              "click 240 200\nuntil-step WorkroomStep\nstate -\nclick 60 35\nuntil PromptWait\n" +
              "click 10 10\nuntil MapFrame\n";
    // 幻異寶居: the greeting, 買個東西, the first good, 是, 離開, the farewell.
    script += "click 100 215\nuntil-page\n" + Pages("until-step ShopStep") + "state -\n" +
              "click 231 186\nuntil-step BuyStep\nmove 40 85\nframes 3\nstate -\n" +
              "click 40 85\nuntil-step YesNoStep\nclick 236 190\nuntil-step BuyStep\nstate -\n" +
              "click 297 159\nuntil-page\n" + Pages("until PromptWait") + "state -\n" +
              "click 10 10\nuntil MapFrame\n";
    // The hot spring: the greeting, 接受任務, the offer, 是, the reply.
    script += "click 365 378\nuntil-page\n" + Pages("until-step TaskStep") + "state -\n" +
              "click 254 138\nuntil-page\n" + Pages("until-step YesNoStep") + "state -\n" +
              "click 236 190\nuntil-page\nstate -\n";

    RunResult r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 8u) << r.out;

    EXPECT_EQ(JsonKey(s[0], "screen"), "\"WorkroomFrame\"");
    EXPECT_EQ(JsonKey(s[0], "step"), "\"WorkroomStep\"");
    EXPECT_EQ(JsonKey(s[0], "day_count"), "12");
    // The shop's panel and its five goods; the first one bought.
    EXPECT_EQ(JsonKey(s[1], "place"), "\"幻異寶居\"");
    EXPECT_EQ(JsonKey(s[1], "step"), "\"ShopStep\"");
    std::string goods = JsonKey(s[1], "work_list");
    EXPECT_EQ(goods.find("null"), goods.find(",null,null,null]") + 1) << goods;
    EXPECT_EQ(JsonKey(s[2], "step"), "\"BuyStep\"");
    std::string good = JsonKey(s[2], "selected_item");
    ASSERT_NE(good, "null");
    EXPECT_EQ(goods.substr(1, good.size()), good) << "the first good is hovered";
    EXPECT_EQ(JsonKey(s[3], "step"), "\"BuyStep\"");
    EXPECT_EQ(JsonKey(s[3], "work_list").substr(0, 6), "[null,");
    EXPECT_LT(std::stoi(JsonKey(s[3], "money")), 500);
    EXPECT_NE(JsonKey(s[3], "items").find(good + ":"), std::string::npos);
    EXPECT_EQ(JsonKey(s[4], "hour"), "11")
        << "the den's first fire and the visit cost two hours each";
    // The board without a task, the offer's yes/no, the task taken.
    EXPECT_EQ(JsonKey(s[5], "place"), "\"碧喜溫泉\"");
    EXPECT_EQ(JsonKey(s[5], "step"), "\"TaskStep\"");
    EXPECT_EQ(JsonKey(s[6], "step"), "\"YesNoStep\"");
    std::string task = JsonKey(s[7], "task");
    EXPECT_TRUE(task == "\"張大娘的豆花\"" || task == "\"小石頭的陀螺\"")
        << task << ": a task from level 1";
    EXPECT_EQ(JsonKey(s[7], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[7], "messages"), "[]") << "every file the places open is there";
}
