// The shops: five different goods with a price drawn for each visit (as
// many as there are when fewer), prices in red or blue against the money,
// buying and selling one unit at a time, the farewell, the chat, the two
// shops' story files and the money keys.
#include "tests/screens/places_fixture.h"

#include "input/dik.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "story/event_store.h"

using namespace places_test;

namespace {

int FirstFrame(const std::string& key, const std::string& value, int from = 1) {
    for (int i = from; i < static_cast<int>(States.size()); ++i)
        if (Key(i, key) == value) return i;
    return -1;
}

// The goods a visit draws from seed: the greeting takes the first value,
// then each value picks a position of the table.
std::vector<int> PredictGoods(uint32_t seed) {
    SeedRandom(seed);
    NextRandom();
    std::vector<int> goods;
    while (goods.size() < 5) {
        int i = NextRandom() % PlaceItemCount;
        if (PlaceItems[i].Buy <= 0) continue;
        if (std::find(goods.begin(), goods.end(), i) != goods.end()) continue;
        goods.push_back(i);
    }
    return goods;
}

std::string WorkListOf(const std::vector<int>& goods, int bought = -1) {
    std::string s = "[";
    for (size_t k = 0; k < 8; ++k) {
        if (k) s += ",";
        if (k < goods.size() && goods[k] != bought)
            s += Q(PlaceItems[goods[k]].Name);
        else
            s += "null";
    }
    return s + "]";
}

void InTheShop(const char* place, uint32_t seed, int money) {
    CurrentPlace = B5(place);
    GameState.Hour = 9;
    GameState.DayCount = GameState.Day = 5;
    GameState.Money = money;
    SeedRandom(seed);
    SetScreen(EnterShop);
}

constexpr int PANEL = 10;

uint32_t PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Whether the price's box holds a pixel of exactly this colour.
bool PriceHas(uint32_t rgb) {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    for (int y = 147; y < 170; ++y)
        for (int x = 95; x < 160; ++x)
            if (PixelAt(rgba, x, y) == rgb) return true;
    return false;
}

} // namespace

// The greeting, then the panel; the goods are the five items with a price,
// each once, in the order the seed draws them.
TEST(Shop, TheGreetingThenFiveDifferentGoodsFromTheSeed) {
    std::string dir = MakePlacesFolder();
    const uint32_t seed = 4711;
    std::vector<int> goods = PredictGoods(seed);
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_BUY_X, SH_BUY_Y);
    RunScreens(
        dir, [=] { InTheShop("幻異寶居", seed, 100); }, 16);
    EXPECT_EQ(Key(3, "running_event"), Q("寶居歡迎"));
    EXPECT_EQ(Key(PANEL, "screen"), "\"ShopFrame\"");
    EXPECT_EQ(Key(PANEL, "step"), "\"ShopStep\"");
    EXPECT_EQ(Regions(PANEL), "0 1 2 ");
    EXPECT_EQ(Key(PANEL, "work_list"), WorkListOf(goods));
    EXPECT_EQ(Key(13, "step"), "\"BuyList\"");
    EXPECT_NE(Key(13, "sounds_playing").find("bbb"), std::string::npos);
    EXPECT_EQ(Key(14, "step"), "\"BuyStep\"");
    EXPECT_EQ(Key(14, "draw"), "\"BuyDraw\"");
    EXPECT_EQ(Regions(14), "0 1 2 3 4 5 ");
}

// "萬利商行" has the second set of story files.
TEST(Shop, TheSecondShopHasItsOwnTalks) {
    std::string dir = MakePlacesFolder();
    RunScreens(
        dir, [] { InTheShop("萬利商行", 1, 100); }, 4);
    EXPECT_EQ(Key(3, "running_event"), Q("商行歡迎"));
}

namespace {

// Hovers the good at position k of the goods page from frame 16 on.
void HoverGood(int k) {
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_BUY_X, SH_BUY_Y);
    At(16, [k] { PlatformScriptMouse(GoodX(k), GOOD_Y); });
}

int PositionOf(const std::vector<int>& goods, const char* name) {
    for (size_t k = 0; k < goods.size(); ++k)
        if (goods[k] == ItemIndex(name)) return static_cast<int>(k);
    return -1;
}

} // namespace

// With 499 money 靈芝 (500) shows its price in red and cannot be chosen.
TEST(Shop, AGoodAboveTheMoneyIsRedAndCannotBeBought) {
    std::string dir = MakePlacesFolder();
    const uint32_t seed = 4711;
    std::vector<int> goods = PredictGoods(seed);
    int k = PositionOf(goods, "靈芝");
    ASSERT_GE(k, 0);
    HoverGood(k);
    Click(20, GoodX(k), GOOD_Y);
    RunScreens(
        dir, [=] { InTheShop("幻異寶居", seed, 499); }, 26);
    EXPECT_EQ(Key(19, "selected_item"), Q("靈芝"));
    EXPECT_EQ(Key(23, "step"), "\"BuyStep\"");
    EXPECT_EQ(Key(23, "money"), "499");
    EXPECT_TRUE(PriceHas(0xFF0000u)) << "red";
    EXPECT_FALSE(PriceHas(0x0000FFu));
}

// With 500 it is blue, can be bought after the yes, leaves 0 money, and
// goes from the page while the other four stay in their places.
TEST(Shop, WithEnoughMoneyAGoodIsBlueAndBoughtOnce) {
    std::string dir = MakePlacesFolder();
    const uint32_t seed = 4711;
    std::vector<int> goods = PredictGoods(seed);
    int k = PositionOf(goods, "靈芝");
    HoverGood(k);
    Click(20, GoodX(k), GOOD_Y);
    Click(26, YES_X, YES_Y);
    At(30, [] { PlatformScriptMouse(600, 20); });
    RunScreens(
        dir, [=] { InTheShop("幻異寶居", seed, 500); }, 34);
    EXPECT_EQ(Key(21, "step"), "\"BuyConfirm\"");
    EXPECT_EQ(Key(22, "step"), "\"YesNoStep\"");
    EXPECT_EQ(Key(22, "draw"), "\"YesNoDraw\"");
    EXPECT_EQ(Key(27, "step"), "\"BuyYes\"");
    EXPECT_EQ(Key(29, "step"), "\"BuyStep\"");
    EXPECT_EQ(Key(29, "money"), "0");
    EXPECT_EQ(Key(29, "items"), "{\"靈芝\":1}");
    EXPECT_EQ(Key(29, "work_list"), WorkListOf(goods, ItemIndex("靈芝")));
    std::string regions;
    for (int i = 0; i < 5; ++i)
        if (i != k) regions += std::to_string(i) + " ";
    EXPECT_EQ(Regions(29), regions + "5 ");
}

TEST(Shop, APriceWithinTheMoneyIsBlue) {
    std::string dir = MakePlacesFolder();
    const uint32_t seed = 4711;
    std::vector<int> goods = PredictGoods(seed);
    HoverGood(PositionOf(goods, "靈芝"));
    RunScreens(
        dir, [=] { InTheShop("幻異寶居", seed, 500); }, 20);
    EXPECT_TRUE(PriceHas(0x0000FFu)) << "blue";
    EXPECT_FALSE(PriceHas(0xFF0000u));
}

// Selling one of two 蓮子 leaves one and pays its price; the last one
// leaves none; 靈芝, without a selling price, cannot be sold.
TEST(Shop, SellingOneUnitAtATime) {
    std::string dir = MakePlacesFolder();
    const int lotus = ItemIndex("蓮子"), fungus = ItemIndex("靈芝");
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_SELL_X, SH_SELL_Y);
    Click(16, CellX(fungus), CellY(fungus));
    Click(20, CellX(lotus), CellY(lotus));
    Click(24, YES_X, YES_Y);
    Click(30, CellX(lotus), CellY(lotus));
    Click(34, YES_X, YES_Y);
    Click(40, CellX(lotus), CellY(lotus));
    RunScreens(
        dir,
        [] {
            InTheShop("幻異寶居", 3, 100);
            Named("蓮子")->Held = 2;
            Named("靈芝")->Held = 1;
        },
        44);
    EXPECT_EQ(Key(14, "step"), "\"ItemPanelStep\"");
    EXPECT_EQ(Key(18, "step"), "\"ItemPanelStep\"") << "靈芝 cannot be sold";
    EXPECT_EQ(Key(22, "step"), "\"YesNoStep\"");
    EXPECT_EQ(Key(28, "items"), "{\"靈芝\":1,\"蓮子\":1}");
    EXPECT_EQ(Key(28, "money"), "116");
    EXPECT_EQ(Key(28, "step"), "\"ItemPanelStep\"");
    EXPECT_EQ(Key(38, "items"), "{\"靈芝\":1}");
    EXPECT_EQ(Key(38, "money"), "132");
    EXPECT_EQ(Key(43, "step"), "\"ItemPanelStep\"") << "none left to sell";
}

// Leaving the goods page runs the farewell, then two hours pass.
TEST(Shop, LeavingTheGoodsPageSaysFarewellAndCostsTwoHours) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_BUY_X, SH_BUY_Y);
    Click(16, SH_LEAVE_X, SH_LEAVE_Y);
    Click(22, TALK_X, TALK_Y);
    RunScreens(
        dir, [] { InTheShop("幻異寶居", 3, 100); }, 32);
    EXPECT_EQ(Key(20, "running_event"), Q("寶居再見"));
    int map = FirstFrame("screen", "\"WherePrompt\"");
    ASSERT_GT(map, 22);
    EXPECT_EQ(Key(map, "hour"), "11");
}

// The sell panel's "離開" says farewell too.
TEST(Shop, LeavingTheSellPanelSaysFarewell) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_SELL_X, SH_SELL_Y);
    Click(16, 300, 350);
    RunScreens(
        dir, [] { InTheShop("幻異寶居", 3, 100); }, 22);
    EXPECT_EQ(Key(20, "running_event"), Q("寶居再見"));
}

// "隨便看看" chats and ends the visit with two hours.
TEST(Shop, TheChatEndsTheVisit) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_CHAT_X, SH_CHAT_Y);
    Click(18, TALK_X, TALK_Y);
    RunScreens(
        dir, [] { InTheShop("幻異寶居", 3, 100); }, 28);
    EXPECT_EQ(Key(16, "running_event"), Q("寶居閒聊"));
    int map = FirstFrame("screen", "\"WherePrompt\"");
    ASSERT_GT(map, 18);
    EXPECT_EQ(Key(map, "hour"), "11");
}

// M with a click takes 1000 money, M and N with a click give 1000.
TEST(Shop, TheMoneyKeys) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    At(11, [] { PlatformScriptKey(DIK_M, true); });
    Click(12, 600, 20);
    At(15, [] { PlatformScriptKey(DIK_N, true); });
    Click(16, 600, 20);
    At(19, [] {
        PlatformScriptKey(DIK_M, false);
        PlatformScriptKey(DIK_N, false);
    });
    RunScreens(
        dir, [] { InTheShop("幻異寶居", 3, 5000); }, 22);
    EXPECT_EQ(Key(14, "money"), "4000");
    EXPECT_EQ(Key(18, "money"), "5000");
}

// With two items of a price the shop offers those two; with none, the
// goods page has only its "離開".
TEST(Shop, FewerThanFiveBuyableItems) {
    std::string dir = MakePlacesFolder();
    ItemFile file;
    for (auto [name, price] :
         std::vector<std::pair<const char*, int>>{{"甲", 10}, {"乙", 0}, {"丙", 30}, {"丁", 0}}) {
        ItemFileRecord r;
        r.Name = B5u(name);
        r.Numbers[7] = price;
        file.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_BUY_X, SH_BUY_Y);
    RunScreens(
        dir, [] { InTheShop("幻異寶居", 9, 100); }, 16);
    std::string list = Key(PANEL, "work_list");
    EXPECT_TRUE(list == "[\"甲\",\"丙\",null,null,null,null,null,null]" ||
                list == "[\"丙\",\"甲\",null,null,null,null,null,null]")
        << list;
    EXPECT_EQ(Regions(14), "0 1 5 ");
}

TEST(Shop, NoBuyableItemLeavesOnlyTheWayOut) {
    std::string dir = MakePlacesFolder();
    ItemFile file;
    ItemFileRecord r;
    r.Name = B5u("乙");
    file.Records.push_back(r);
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
    Click(6, TALK_X, TALK_Y);
    Click(12, SH_BUY_X, SH_BUY_Y);
    RunScreens(
        dir, [] { InTheShop("幻異寶居", 9, 100); }, 16);
    EXPECT_EQ(Key(PANEL, "work_list"), "[null,null,null,null,null,null,null,null]");
    EXPECT_EQ(Regions(14), "5 ");
}
