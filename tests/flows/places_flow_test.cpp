// The places' screens through the game binary, headless, with a fixed
// seed: a new game, the day count raised to 12 with the map's keys, two
// ingredients gathered, refined at the den, a task accepted at the hot
// spring, its item bought at a shop, the task handed in and its reward,
// every random draw predicted from the seed.
#include "game/random.h"
#include "tests/screens/places_fixture.h"

using namespace places_test;

namespace {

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

TEST(PlacesFlow, GatherRefineAcceptBuyAndHandIn) {
    std::string dir = MakePlacesFolder();
    WritePlaceItems(dir, 1);
    WriteTestLayout(dir);

    // The draws, in the order the game takes them.
    const uint32_t seed = 20261218;
    SeedRandom(seed);
    int pineGathers = 1;
    while (NextRandom() % 100 >= 70)
        ++pineGathers; // 蹇山 finds nothing 30 times in 100
    ASSERT_LE(pineGathers, 3) << "choose another seed";
    NextRandom(); // 渙水: always 露水
    NextRandom(); // the board's greeting
    int offers = 0;
    while (offers < 2 && NextRandom() % 2 == 1)
        ++offers; // "找靈芝" needs level 4: drawn again
    NextRandom(); // the acceptance's reply
    NextRandom(); // the shop's greeting
    std::vector<int> goods;
    while (goods.size() < 5) {
        int i = NextRandom() % PlaceItemCount;
        if (PlaceItems[i].Buy > 0 && std::find(goods.begin(), goods.end(), i) == goods.end())
            goods.push_back(i);
    }
    int lotus =
        static_cast<int>(std::find(goods.begin(), goods.end(), ItemIndex("蓮子")) - goods.begin());
    ASSERT_LT(lotus, 5);

    auto Click = ScriptClick;
    std::string script = "until-step TitleStep\n" + Click(NEW_GAME_X, NEW_GAME_Y) +
                         "until-step NameStep\ntype 小狐\n" + Click(OK_X, OK_Y) + Page();
    // Day count 12 with K and Y held, on no place of the map.
    script += ToTheMap() + "hold K\nhold Y\n";
    for (int i = 0; i < 11; ++i)
        script += Click(620, 300);
    script += "release K\nrelease Y\n";
    script += Click(PlaceX(516), PlaceY(86)) + "until-step GatherStep\n"; // 蹇山
    for (int i = 0; i < pineGathers; ++i)
        script += Gather();
    script += "state -\n" + Click(LEAVE_X, LEAVE_Y);
    script +=
        GoTo(418, 10) + "until-step GatherStep\n" + Gather() + Click(LEAVE_X, LEAVE_Y); // 渙水
    // The den: 露水 and 松果 through the item panel, three seconds, the result.
    script += GoTo(196, 173) + "until-step WorkroomStep\nstate -\n";
    for (const char* name : {"露水", "松果"})
        script += Click(WR_PUT_X, WR_PUT_Y) + "until-step ItemPanelStep\n" +
                  Click(CellX(ItemIndex(name)), CellY(ItemIndex(name))) +
                  "until-step WorkroomStep\n";
    script += "state -\n" + Click(WR_PUT_X, WR_PUT_Y) + "until-step RefineResultStep\nstate -\n" +
              Click(300, 300) + "until-step WorkroomStep\nstate -\n" +
              Click(WR_LEAVE_X, WR_LEAVE_Y);
    // The hot spring: the greeting, 接受任務, the offer, 是, the reply.
    script += GoTo(356, 368) + Page() + "until-step TaskStep\nstate -\n" +
              Click(TB_ACCEPT_X, TB_ACCEPT_Y) + Page() + "until-step YesNoStep\nstate -\n" +
              Click(YES_X, YES_Y) + Page() + "until PromptWait\nstate -\n";
    // 幻異寶居: the greeting, 買個東西, 蓮子, 是, 離開, the farewell.
    script += GoTo(93, 206) + Page() + "until-step ShopStep\nstate -\n" +
              Click(SH_BUY_X, SH_BUY_Y) + "until-step BuyStep\n" + Click(GoodX(lotus), GOOD_Y) +
              "until-step YesNoStep\n" + Click(YES_X, YES_Y) + "until-step BuyStep\nstate -\n" +
              Click(SH_LEAVE_X, SH_LEAVE_Y) + Page() + "until PromptWait\nstate -\n";
    // The hot spring again: 交付任務 and the completion's reward.
    script += GoTo(356, 368) + Page() + "until-step TaskStep\n" + Click(TB_HANDIN_X, TB_HANDIN_Y) +
              "until-story-step DialogueStep\nstate -\n" + Click(TALK_X, TALK_Y) +
              "until PromptWait\nstate -\n";

    RunResult r = RunHeadless(dir, script, {"--seed", std::to_string(seed)});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = Lines(r.out);
    ASSERT_EQ(s.size(), 13u) << r.out << r.err;

    // 蹇山: two 松果 (after as many empty gathers as the seed says).
    EXPECT_EQ(Key(s[0], "day_count"), "12");
    EXPECT_EQ(Key(s[0], "items"), "{\"松果\":2}");
    EXPECT_EQ(Key(s[0], "hour"), std::to_string(7 + 2 * pineGathers));
    // The den after 渙水.
    int hour = 9 + 2 * pineGathers;
    EXPECT_EQ(Key(s[1], "screen"), "\"WorkroomFrame\"");
    EXPECT_EQ(Key(s[1], "items"), "{\"露水\":2,\"松果\":2}");
    EXPECT_EQ(Key(s[1], "hour"), std::to_string(hour));
    EXPECT_EQ(Key(s[2], "work_list"), "[\"露水\",\"松果\",null,null,null,null,null,null]");
    EXPECT_EQ(Key(s[3], "step"), "\"RefineResultStep\"");
    EXPECT_EQ(Key(s[3], "items"), "{\"露水\":1,\"松果\":1,\"桃花露\":1}");
    EXPECT_EQ(Key(s[4], "hour"), std::to_string(hour + 1));
    EXPECT_EQ(Key(s[4], "step"), "\"WorkroomStep\"");
    // The board, the offer that fits level 1, the task accepted.
    EXPECT_EQ(Key(s[5], "place"), "\"碧喜溫泉\"");
    EXPECT_EQ(Key(s[5], "step"), "\"TaskStep\"");
    EXPECT_EQ(Key(s[6], "step"), "\"YesNoStep\"") << offers << " offers drawn again";
    EXPECT_EQ(Key(s[7], "task"), "\"送露水\"");
    EXPECT_EQ(Key(s[7], "hour"), std::to_string(hour + 3));
    // The shop: the goods from the seed, 蓮子 bought for 40.
    std::string list = "[";
    for (size_t k = 0; k < 8; ++k) {
        if (k) list += ",";
        list += k < 5 ? "\"" + std::string(PlaceItems[goods[k]].Name) + "\"" : "null";
    }
    EXPECT_EQ(Key(s[8], "work_list"), list + "]");
    EXPECT_EQ(Key(s[9], "money"), "460");
    EXPECT_NE(Key(s[9], "items").find("\"蓮子\":1"), std::string::npos);
    EXPECT_EQ(Key(s[10], "hour"), std::to_string(hour + 5));
    // The hand-in: one of each taken, the task done, the reward paid.
    EXPECT_EQ(Key(s[11], "running_event"), "\"送露水\"");
    EXPECT_EQ(Key(s[11], "dialogue"), "\"送露水完成\"");
    EXPECT_EQ(Key(s[11], "task"), "\"\"");
    EXPECT_EQ(Key(s[11], "items"), "{\"露水\":1,\"松果\":1}");
    EXPECT_EQ(Key(s[12], "money"), "760");
    EXPECT_EQ(Key(s[12], "fame"), "5");
    EXPECT_EQ(Key(s[12], "hour"), std::to_string(hour + 7));
}
