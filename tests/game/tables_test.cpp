// The item and gathering tables: order rules, look-ups, recipes, gains, and
// what a missing or damaged file does.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/game_state.h"
#include "game/gather.h"
#include "game/gather_file.h"
#include "game/items.h"
#include "game/random.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "tests/game/fixtures.h"
#include "tests/support/support.h"

// Has external linkage because the settings tests in state_test.cpp call it too. An existing file
// of that name is replaced, and binary mode keeps every byte as given.
void WriteGameBytes(const std::string& dir, const std::string& name,
                    const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir + "/" + name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {

// The tables hold their texts in Big5 while the literals here are UTF-8, so names must be
// converted before they are compared or looked up.
std::string U(const char* utf8) {
    return Big5FromUtf8(utf8);
}

size_t MessageCount() {
    return PlatformMessageLog().size();
}

std::string LastMessage() {
    return PlatformMessageLog().empty() ? "" : Utf8FromBig5(PlatformMessageLog().back().text);
}

// The item and gathering tables are global, so they are freed both before and after each test.
// Resetting the game state as well lets the stat checks start from known values.
class Tables : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
        ResetGameState();
        FreeItemTable();
        FreeGatherTable();
    }
    void TearDown() override {
        FreeItemTable();
        FreeGatherTable();
    }
    // Goes through a real file, so the loader's parsing is tested too. A second call replaces the
    // table, and Item pointers taken before it must not be used afterwards.
    void LoadItems(const std::vector<ItemDef>& defs) {
        WriteGameBytes(dir, "prop.pro", ItemFileBytes(MakeItemFile(defs)));
        LoadItemTable("prop.pro");
    }
    std::string dir;
};

TEST_F(Tables, ItemTableRunsFromTheLastRecordAndFindsTheLaterOfTwoNames) {
    // The first and third records share a name and differ in their ingredients, so IngredientCount
    // tells which of the two a look-up returned.
    LoadItems({{"甲"}, {"乙"}, {"甲", {"乙"}}});
    ASSERT_EQ(CountItems(), 3);
    Item* first = FirstItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, U("甲"));
    EXPECT_EQ(first->IngredientCount, 1); // the third record
    ASSERT_NE(first->Next, nullptr);
    EXPECT_EQ(first->Next->Name, U("乙"));
    EXPECT_EQ(first->Next->Next->IngredientCount, 0);
    EXPECT_EQ(first->Next->Next->Next, nullptr);
    EXPECT_EQ(FindItem(U("甲")), first);
    EXPECT_EQ(FindItem(U("丙")), nullptr);
    EXPECT_EQ(FindItem(""), nullptr);
    EXPECT_EQ(first->Picture, U("甲圖"));
    EXPECT_EQ(first->Held, 0);
}

TEST_F(Tables, RecipesCountTheGivenIngredients) {
    // The table runs backwards from the file: OnlyX, XY, Y, X. That order decides which item wins
    // when several would match.
    LoadItems({{"X"}, {"Y"}, {"XY", {"X", "Y"}}, {"OnlyX", {"X"}}});
    Item* x = FindItem("X");
    Item* y = FindItem("Y");
    EXPECT_EQ(FindRecipe(x, nullptr, nullptr, nullptr), FindItem("OnlyX"));
    // Neither the order of the arguments nor the places left null matter: two ingredients are
    // given, both belong to XY, and XY needs two.
    EXPECT_EQ(FindRecipe(nullptr, nullptr, y, x), FindItem("XY"));
    // The same ingredient twice still matches X + Y: the test is per argument.
    EXPECT_EQ(FindRecipe(x, x, nullptr, nullptr), FindItem("XY"));
    // Y belongs to XY, but one given ingredient does not make up the two XY needs, and no recipe
    // takes Y alone.
    EXPECT_EQ(FindRecipe(y, nullptr, nullptr, nullptr), nullptr);
    // No ingredient given: the first item in table order that has none.
    EXPECT_EQ(FindRecipe(nullptr, nullptr, nullptr, nullptr), y);
    // A null ingredient counts as used, so an empty place does not rule an item out.
    EXPECT_TRUE(ItemUsesIngredient(FindItem("XY"), nullptr));
    EXPECT_FALSE(ItemUsesIngredient(FindItem("OnlyX"), y));
}

TEST_F(Tables, GainItemAddsBonusesAndClampsStatsAtZero) {
    LoadItems({{"罪", {}, -10, 1, 2, 2}});
    Item* item = FindItem(U("罪"));
    GameState.Mana = 5;
    // Each bonus is multiplied by the count. Mana would go from 5 to 5 - 30 = -25 and stops at 0,
    // while Sin, Charm and Fame rise to 6, 3 and 6.
    GainItem(item, 3);
    EXPECT_EQ(item->Held, 3);
    EXPECT_EQ(GameState.Sin, 6);
    EXPECT_EQ(GameState.Charm, 3);
    EXPECT_EQ(GameState.Fame, 6);
    EXPECT_EQ(GameState.Mana, 0);
    // A negative count takes the bonuses back: Sin would become 6 - 10 = -4 and is held at 0,
    // while Held goes from 3 to -2.
    GainItem(item, -5); // Held itself is not limited here
    EXPECT_EQ(item->Held, -2);
    EXPECT_EQ(GameState.Sin, 0);
    ClearItemCounts();
    EXPECT_EQ(item->Held, 0);
}

// What gathering, the shop and the tasks add stays inside the 32-bit range,
// as GainItem's count does, and gives no bonus.
TEST_F(Tables, AddHeldStaysInsideTheRangeWithoutBonuses) {
    LoadItems({{"罪", {}, 1, 1, 1, 1}});
    Item* item = FindItem(U("罪"));
    struct Case {
        int32_t held;
        int n;
        int32_t after;
    } cases[] = {
        {0, 2, 2},
        {INT32_MAX - 1, 2, INT32_MAX},
        {INT32_MAX, 2, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {-3, 2, -1},
    };
    // The sum is held at the ends of the range instead of wrapping: INT32_MAX - 1 plus 2 would
    // pass the top by one. A negative count is not raised to zero, as -3 plus 2 gives -1.
    for (const Case& c : cases) {
        item->Held = c.held;
        GameState.Mana = GameState.Sin = 0;
        AddHeld(item, c.n);
        EXPECT_EQ(item->Held, c.after) << c.held << " + " << c.n;
        EXPECT_EQ(GameState.Mana, 0);
        EXPECT_EQ(GameState.Sin, 0);
    }
    item->Held = INT32_MAX;
    GainItem(item, 2);
    EXPECT_EQ(item->Held, INT32_MAX);
    // A null item is accepted; the check is that the call returns.
    AddHeld(nullptr, 1);
}

TEST_F(Tables, RandomItemReachesEveryItem) {
    LoadItems({{"一"}});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RandomItem(), FirstItem());
    LoadItems({{"一"}, {"二"}, {"三"}});
    // A fixed seed makes the 100 draws the same on each run, so the test cannot fail by bad luck.
    SeedRandom(1);
    std::set<Item*> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(RandomItem());
    EXPECT_EQ(seen.size(), 3u);
    FreeItemTable();
    EXPECT_EQ(RandomItem(), nullptr);
}

TEST_F(Tables, IconsAreMadeBottomUpInTheDisplayLayout) {
    ItemFile f = MakeItemFile({{"圖示"}});
    // File row 43 (the last) is the picture's top row.
    uint8_t* top = &f.Records[0].IconPixels[43 * 44 * 3];
    // Row 43 starts at byte 43 * 44 * 3 = 5676, with three bytes per pixel. Three different values
    // check the byte order as well as the flip of the rows.
    top[0] = 0x10, top[1] = 0x20, top[2] = 0x30;
    WriteGameBytes(dir, "prop.pro", ItemFileBytes(f));
    LoadItemTable("prop.pro");
    Item* item = FirstItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->Icon, nullptr);
    EXPECT_EQ(item->Icon->width, 44);
    EXPECT_FALSE(item->Icon->hasColorKey);
    const uint8_t* p = item->Icon->pixels.data();
    EXPECT_EQ(p[0], 0x10);
    EXPECT_EQ(p[1], 0x20);
    EXPECT_EQ(p[2], 0x30);
}

TEST_F(Tables, NamelessItemsOfOldVersionsAreFoundByNoName) {
    ItemFile f = MakeItemFile({{"甲"}});
    // Under this version number the names load as empty, while the other texts, such as the
    // picture's, are still read.
    f.Version = 0x10000;
    WriteGameBytes(dir, "prop.pro", ItemFileBytes(f));
    LoadItemTable("prop.pro");
    EXPECT_EQ(CountItems(), 1);
    EXPECT_EQ(FirstItem()->Name, "");
    EXPECT_EQ(FirstItem()->Picture, U("甲圖"));
    // The table does hold an item whose Name is empty, so the look-up has to refuse an empty name
    // rather than compare it.
    EXPECT_EQ(FindItem(""), nullptr);
}

TEST_F(Tables, MissingOrDamagedItemFileLeavesTheTable) {
    LoadItems({{"留"}});
    size_t before = MessageCount();
    LoadItemTable("nothere.pro");
    EXPECT_EQ(MessageCount(), before + 1);
    EXPECT_EQ(LastMessage(), "nothere.pro檔案不存在");
    EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().caption), "取檔");
    std::vector<uint8_t> bytes = ItemFileBytes(MakeItemFile({{"新"}}));
    // One missing byte at the end must be noticed before the old table is given up, or the item
    // loaded first would be lost.
    bytes.pop_back();
    WriteGameBytes(dir, "bad.pro", bytes);
    LoadItemTable("bad.pro");
    EXPECT_EQ(LastMessage(), "bad.pro檔案格式錯誤");
    EXPECT_EQ(CountItems(), 1);
    EXPECT_NE(FindItem(U("留")), nullptr);
}

// Both places carry the same name. The first one's weights add up to 80 and the second one's to
// 100, so a high roll tells them apart.
GatherFile MakeGather() {
    GatherFile f;
    GatherFileRecord a;
    a.Name = Big5FromUtf8("森林");
    a.Entries.push_back({"A", 30, {}});
    a.Entries.push_back({"B", 50, {}});
    GatherFileRecord b;
    b.Name = Big5FromUtf8("森林");
    b.Second = "x";
    b.Entries.push_back({"C", 100, {}});
    f.Records = {a, b};
    return f;
}

TEST_F(Tables, GatherWeightsWalkFromTheLastEntry) {
    GatherFile f = MakeGather();
    // With the second place gone, the shared name leads to the first one, whose weights leave a
    // gap.
    f.Records.pop_back();
    WriteGameBytes(dir, "vg.vg", GatherFileBytes(f));
    LoadGatherTable("vg.vg");
    const GatherPlace* p = FindGatherPlace(U("森林").c_str());
    ASSERT_NE(p, nullptr);
    // B is the last entry and takes rolls 0 to 49, A takes the next 30, 50 to 79, and rolls 80 to
    // 99 find nothing because the weights end at 80.
    for (int roll = 0; roll < 100; ++roll) {
        const char* got = PickGatherItem(p, roll);
        const char* want = roll < 50 ? "B" : roll < 80 ? "A" : nullptr;
        if (want)
            EXPECT_STREQ(got, want) << roll;
        else
            EXPECT_EQ(got, nullptr) << roll;
    }
    EXPECT_EQ(FindGatherPlace("none"), nullptr);
}

TEST_F(Tables, GatherLookUpFindsTheLaterPlaceAndKeepsTableOnBadFile) {
    WriteGameBytes(dir, "vg.vg", GatherFileBytes(MakeGather()));
    LoadGatherTable("vg.vg");
    const GatherPlace* p = FindGatherPlace(U("森林").c_str());
    ASSERT_NE(p, nullptr);
    // Roll 99 gives C just from the later place; in the earlier one it would lie beyond the
    // weights and give null.
    EXPECT_STREQ(PickGatherItem(p, 99), "C");
    LoadGatherTable("vg\\missing.vg");
    EXPECT_EQ(LastMessage(), "vg\\missing.vg檔案不存在");
    std::vector<uint8_t> bytes = GatherFileBytes(MakeGather());
    bytes[4] = 3; // three places claimed, two there
    WriteGameBytes(dir, "lying.vg", bytes);
    LoadGatherTable("lying.vg");
    EXPECT_EQ(LastMessage(), "lying.vg檔案格式錯誤");
    // The same pointer comes back, so the failed loads neither rebuilt nor freed the table and
    // places found earlier remain usable.
    EXPECT_EQ(FindGatherPlace(U("森林").c_str()), p);
}

} // namespace
