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
    int greeting = -1, panel = -1, list = -1, page = -1;
    AwaitStoryStep("DialogueStep", &greeting);
    Script(ShopGreeting());
    Mark(&panel);
    ClickAt(SH_BUY_X, SH_BUY_Y);
    AwaitStep("BuyList", &list);
    AwaitStep("BuyStep", &page);
    Play(dir, [=] { InTheShop("幻異寶居", seed, 100); });
    EXPECT_EQ(Key(greeting, "running_event"), Q("寶居歡迎"));
    EXPECT_EQ(Key(panel, "screen"), "\"ShopFrame\"");
    EXPECT_EQ(Regions(panel), "0 1 2 ");
    EXPECT_EQ(Key(panel, "work_list"), WorkListOf(goods));
    EXPECT_NE(Key(list, "sounds_playing").find("bbb"), std::string::npos);
    EXPECT_EQ(Key(page, "draw"), "\"BuyDraw\"");
    EXPECT_EQ(Regions(page), "0 1 2 3 4 5 ");
}

// "萬利商行" has the second set of story files.
TEST(Shop, TheSecondShopHasItsOwnTalks) {
    std::string dir = MakePlacesFolder();
    int greeting = -1;
    AwaitStoryStep("DialogueStep", &greeting);
    Play(dir, [] { InTheShop("萬利商行", 1, 100); });
    EXPECT_EQ(Key(greeting, "running_event"), Q("商行歡迎"));
}

namespace {

// Hovers the good at position k of the goods page; *at is the state then.
void HoverGood(int k, int* at = nullptr) {
    Script(ShopGreeting() + TheGoods());
    MoveTo(GoodX(k), GOOD_Y);
    Frames(2);
    Mark(at);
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
    int hovered = -1, after = -1;
    HoverGood(k, &hovered);
    ClickAt(GoodX(k), GOOD_Y);
    Frames(2);
    Mark(&after);
    Play(dir, [=] { InTheShop("幻異寶居", seed, 499); });
    EXPECT_EQ(Key(hovered, "selected_item"), Q("靈芝"));
    EXPECT_EQ(Key(after, "step"), "\"BuyStep\"");
    EXPECT_EQ(Key(after, "money"), "499");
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
    int question = -1, bought = -1;
    HoverGood(k);
    ClickAt(GoodX(k), GOOD_Y);
    AwaitStep("BuyConfirm");
    AwaitStep("YesNoStep", &question);
    ClickAt(YES_X, YES_Y);
    AwaitStep("BuyYes");
    AwaitStep("BuyStep", &bought);
    Play(dir, [=] { InTheShop("幻異寶居", seed, 500); });
    EXPECT_EQ(Key(question, "draw"), "\"YesNoDraw\"");
    EXPECT_EQ(Key(bought, "money"), "0");
    EXPECT_EQ(Key(bought, "items"), "{\"靈芝\":1}");
    EXPECT_EQ(Key(bought, "work_list"), WorkListOf(goods, ItemIndex("靈芝")));
    std::string regions;
    for (int i = 0; i < 5; ++i)
        if (i != k) regions += std::to_string(i) + " ";
    EXPECT_EQ(Regions(bought), regions + "5 ");
}

TEST(Shop, APriceWithinTheMoneyIsBlue) {
    std::string dir = MakePlacesFolder();
    const uint32_t seed = 4711;
    std::vector<int> goods = PredictGoods(seed);
    HoverGood(PositionOf(goods, "靈芝"));
    Play(dir, [=] { InTheShop("幻異寶居", seed, 500); });
    EXPECT_TRUE(PriceHas(0x0000FFu)) << "blue";
    EXPECT_FALSE(PriceHas(0xFF0000u));
}

// Selling one of two 蓮子 leaves one and pays its price; the last one
// leaves none; 靈芝, without a selling price, cannot be sold.
TEST(Shop, SellingOneUnitAtATime) {
    std::string dir = MakePlacesFolder();
    const int lotus = ItemIndex("蓮子"), fungus = ItemIndex("靈芝");
    int notForSale = -1, sold[2] = {-1, -1}, noneLeft = -1;
    Script(ShopGreeting());
    ClickAt(SH_SELL_X, SH_SELL_Y);
    AwaitStep("ItemPanelStep");
    ClickAt(CellX(fungus), CellY(fungus));
    Frames(1);
    Mark(&notForSale);
    for (int& at : sold) {
        ClickAt(CellX(lotus), CellY(lotus));
        AwaitStep("YesNoStep");
        ClickAt(YES_X, YES_Y);
        AwaitStep("SellYes");
        AwaitStep("ItemPanelStep", &at);
    }
    ClickAt(CellX(lotus), CellY(lotus));
    Frames(2);
    Mark(&noneLeft);
    Play(dir, [] {
        InTheShop("幻異寶居", 3, 100);
        Named("蓮子")->Held = 2;
        Named("靈芝")->Held = 1;
    });
    EXPECT_EQ(Key(notForSale, "step"), "\"ItemPanelStep\"") << "靈芝 cannot be sold";
    EXPECT_EQ(Key(sold[0], "items"), "{\"靈芝\":1,\"蓮子\":1}");
    EXPECT_EQ(Key(sold[0], "money"), "116");
    EXPECT_EQ(Key(sold[1], "items"), "{\"靈芝\":1}");
    EXPECT_EQ(Key(sold[1], "money"), "132");
    EXPECT_EQ(Key(noneLeft, "step"), "\"ItemPanelStep\"") << "none left to sell";
}

// Leaving the goods page runs the farewell, then two hours pass.
TEST(Shop, LeavingTheGoodsPageSaysFarewellAndCostsTwoHours) {
    std::string dir = MakePlacesFolder();
    int map = -1;
    Script(ShopGreeting() + TheGoods());
    ClickAt(SH_LEAVE_X, SH_LEAVE_Y);
    Await("running_event", Q("寶居再見"));
    Script(Page());
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] { InTheShop("幻異寶居", 3, 100); });
    EXPECT_EQ(Key(map, "hour"), "11");
}

// The sell panel's "離開" says farewell too.
TEST(Shop, LeavingTheSellPanelSaysFarewell) {
    std::string dir = MakePlacesFolder();
    Script(ShopGreeting());
    ClickAt(SH_SELL_X, SH_SELL_Y);
    AwaitStep("ItemPanelStep");
    ClickAt(300, 350);
    Await("running_event", Q("寶居再見"));
    Play(dir, [] { InTheShop("幻異寶居", 3, 100); });
}

// "隨便看看" chats and ends the visit with two hours.
TEST(Shop, TheChatEndsTheVisit) {
    std::string dir = MakePlacesFolder();
    int map = -1;
    Script(ShopGreeting());
    ClickAt(SH_CHAT_X, SH_CHAT_Y);
    Await("running_event", Q("寶居閒聊"));
    Script(Page());
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] { InTheShop("幻異寶居", 3, 100); });
    EXPECT_EQ(Key(map, "hour"), "11");
}

// M with a click takes 1000 money, M and N with a click give 1000.
TEST(Shop, TheMoneyKeys) {
    std::string dir = MakePlacesFolder();
    int taken = -1, given = -1;
    Script(ShopGreeting() + "hold M\n" + ScriptClick(600, 20));
    Mark(&taken);
    Script("hold N\n" + ScriptClick(600, 20));
    Mark(&given);
    Script("release M\nrelease N\n");
    Play(dir, [] { InTheShop("幻異寶居", 3, 5000); });
    EXPECT_EQ(Key(taken, "money"), "4000");
    EXPECT_EQ(Key(given, "money"), "5000");
}

namespace {

// An item table of the given names and buying prices, and a visit to its
// goods page: *panel is the shop's menu, *page the goods page.
void GoodsOf(const std::string& dir, std::vector<std::pair<const char*, int>> items, int* panel,
             int* page) {
    ItemFile file;
    for (auto [name, price] : items) {
        ItemFileRecord r;
        r.Name = B5u(name);
        r.Numbers[7] = price;
        file.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
    Script(ShopGreeting());
    Mark(panel);
    Script(TheGoods());
    Mark(page);
}

} // namespace

// With two items of a price the shop offers those two; with none, the
// goods page has only its "離開".
TEST(Shop, FewerThanFiveBuyableItems) {
    std::string dir = MakePlacesFolder();
    int panel = -1, page = -1;
    GoodsOf(dir, {{"甲", 10}, {"乙", 0}, {"丙", 30}, {"丁", 0}}, &panel, &page);
    Play(dir, [] { InTheShop("幻異寶居", 9, 100); });
    std::string list = Key(panel, "work_list");
    EXPECT_TRUE(list == "[\"甲\",\"丙\",null,null,null,null,null,null]" ||
                list == "[\"丙\",\"甲\",null,null,null,null,null,null]")
        << list;
    EXPECT_EQ(Regions(page), "0 1 5 ");
}

TEST(Shop, NoBuyableItemLeavesOnlyTheWayOut) {
    std::string dir = MakePlacesFolder();
    int panel = -1, page = -1;
    GoodsOf(dir, {{"乙", 0}}, &panel, &page);
    Play(dir, [] { InTheShop("幻異寶居", 9, 100); });
    EXPECT_EQ(Key(panel, "work_list"), "[null,null,null,null,null,null,null,null]");
    EXPECT_EQ(Regions(page), "5 ");
}
