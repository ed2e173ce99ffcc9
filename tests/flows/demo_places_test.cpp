// The demo game's places through the game binary, headless: day 1's
// morning, the day count raised to 12 with the map's keys, the den's
// workroom, a good bought at 幻異寶居 and a task taken at the hot spring,
// every file of theirs found in the demo (no message box on the way).
#include <gtest/gtest.h>

#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

using namespace demo_flow;

} // namespace

TEST(DemoPlaces, TheDenTheShopAndTheHotSpring) {
    std::string error;
    const std::string& game = DemoGame(&error);
    ASSERT_EQ(error, "");
    // Day 1's morning to the map, then the day count raised with K and Y
    // held, a click on no place each.
    std::string script = NewGame + FirstMorning + ToTheMap + "hold K\nhold Y\n" +
                         Repeat("click 630 470\n", 11) + "release K\nrelease Y\nframes 1\n";
    // The den: the workroom, then 離開 (the map shows the places of day 12).
    script += "click 240 200\nuntil-step WorkroomStep\nstate -\nclick 60 35\nuntil PromptWait\n"
              "click 10 10\nuntil MapFrame\n";
    // 幻異寶居: the greeting, 買個東西, the first good, 是, 離開, the farewell.
    script += "click 100 215\nuntil-page\nclick 300 420\nuntil-step ShopStep\nstate -\n"
              "click 231 186\nuntil-step BuyStep\nmove 40 85\nframes 3\nstate -\n"
              "click 40 85\nuntil-step YesNoStep\nclick 236 190\nuntil-step BuyStep\nstate -\n"
              "click 297 159\nuntil-page\nclick 300 420\nuntil PromptWait\nstate -\n"
              "click 10 10\nuntil MapFrame\n";
    // The hot spring: two pages of greeting, 接受任務, the offer's two pages,
    // 是, the reply.
    script += "click 365 378\nuntil-page\nclick 300 420\nuntil-page\nclick 300 420\n"
              "until-step TaskStep\nstate -\nclick 254 138\nuntil-page\nclick 300 420\n"
              "until-page\nclick 300 420\nuntil-step YesNoStep\nstate -\nclick 236 190\n"
              "until-page\nstate -\n";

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
    EXPECT_EQ(JsonKey(s[4], "hour"), "9") << "the visit cost two hours";
    // The board without a task, the offer's yes/no, the task taken.
    EXPECT_EQ(JsonKey(s[5], "place"), "\"碧喜溫泉\"");
    EXPECT_EQ(JsonKey(s[5], "step"), "\"TaskStep\"");
    EXPECT_EQ(JsonKey(s[6], "step"), "\"YesNoStep\"");
    std::string task = JsonKey(s[7], "task");
    EXPECT_TRUE(task == "\"送露水給旅人\"" || task == "\"幫小孩找松果\"")
        << task << ": a task from level 1";
    EXPECT_EQ(JsonKey(s[7], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[7], "messages"), "[]") << "every file the places open is there";
}
