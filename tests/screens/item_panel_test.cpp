// The item panel through the item list of the game menu: the page data,
// the grid over the whole table, the scroll and its knob, the item under
// the mouse, the developer keys and the description.
#include "tests/screens/menu_fixture.h"

#include "platform/input.h"
#include "platform/picture.h"

using namespace menu_test;

namespace {

// The item list opened from the game menu, so that "離開" has a menu to go
// back to.
void OpenItemList() {
    MenuCaller = ReturnFromMenu;
    MenuReturn = ReopenGameMenu;
    SetScreen(ItemListOpen);
}

} // namespace

TEST(ItemPanel, LastFirstRowIsTheRowsBeyondFiveAndAtLeastZero) {
    static std::string dir;
    dir = MakeMenuFolder(1);
    const struct {
        int items, lastFirstRow;
    } cases[] = {{0, 0},  {1, 0},   {25, 0},   {26, 1},  {30, 1},
                 {31, 2}, {97, 15}, {100, 15}, {101, 16}};
    static std::vector<int> got;
    got.clear();
    static const auto* table = &cases;
    Play(dir, [] {
        for (const auto& c : *table) {
            WriteMenuItems(dir, c.items);
            LoadItemTable("prop.pro");
            ItemPanel = ItemPanelPage{};
            ItemPanelLoad();
            got.push_back(ItemPanel.LastFirstRow);
            EXPECT_EQ(ItemPanel.Count, c.items);
        }
        // A row kept from a longer table is brought back into this one.
        ItemPanel.FirstRow = 40;
        ItemPanelLoad();
        EXPECT_EQ(ItemPanel.FirstRow, 16);
    });
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], cases[i].lastFirstRow) << cases[i].items << " items";
}

TEST(ItemPanel, KnobRunsFrom111To269) {
    const struct {
        int firstRow, lastFirstRow, y;
    } cases[] = {{0, 0, 111}, {0, 15, 111}, {15, 15, 269}, {7, 15, 184}, {1, 1, 269}, {1, 2, 190}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemKnobY(c.firstRow, c.lastFirstRow), c.y)
            << c.firstRow << "/" << c.lastFirstRow;
}

// 28 items: six rows, the last first row is 1. Held: 物品0 3, 物品2 1.
TEST(ItemPanel, TheGridIsTheTableScrolledByRows) {
    std::string dir = MakeMenuFolder(28);
    static std::vector<uint32_t> pixels;
    pixels.clear();
    auto look = [](std::vector<std::pair<int, int>> points, int* at) {
        Then(
            [points] {
                for (auto [x, y] : points)
                    pixels.push_back(Shown(x, y));
            },
            at);
    };
    int open = -1, hovered = -1, down = -1, stillDown = -1, row1 = -1, item27 = -1, past = -1,
        up = -1, stillUp = -1, downAgain = -1, menu = -1, again = -1;
    AwaitScreen("ItemListFrame", &open);
    MoveTo(CellX(1), CellY(1));
    Frames(2);
    // Rows 0-4: icons in cells 0 and 2, a gap in cell 1.
    look({{CellX(0), CellY(0)}, {CellX(1), CellY(1)}, {CellX(2), CellY(2)}, {300, 115}}, &hovered);
    ClickAt(DOWN_X, DOWN_Y);
    Mark(&down);
    ClickAt(DOWN_X, DOWN_Y); // already on the last first row
    Mark(&stillDown);
    MoveTo(CellX(0), CellY(0));
    Frames(1);
    Mark(&row1);
    MoveTo(CellX(22), CellY(22));
    Frames(1);
    Mark(&item27);
    MoveTo(CellX(23), CellY(23));
    Frames(1);
    // Row 1 first: 物品5 in cell 0 holds nothing, the knob at the bottom.
    look({{CellX(0), CellY(0)}, {300, 115}, {300, 275}}, &past);
    ClickAt(UP_X, UP_Y);
    Mark(&up);
    ClickAt(UP_X, UP_Y); // already on row 0
    Mark(&stillUp);
    ClickAt(DOWN_X, DOWN_Y);
    Mark(&downAgain);
    ClickAt(PANEL_LEAVE_X, PANEL_LEAVE_Y);
    AwaitScreen("GameMenuFrame", &menu);
    ClickAt(MENU_X, ITEMS_Y);
    AwaitScreen("ItemListFrame");
    Frames(1);
    Mark(&again);
    Play(dir, [] {
        OpenItemList();
        ItemNamed("物品0")->Held = 3;
        ItemNamed("物品2")->Held = 1;
    });

    EXPECT_EQ(Key(open, "item_panel"), "null") << "shown once its step has run";
    EXPECT_EQ(Key(open, "selected_item"), "null");
    EXPECT_EQ(Key(open, "regions").find("\"index\":31"), std::string::npos);
    EXPECT_TRUE(HasRegion(States[open], 27)) << "a cell for each of the 25 places";
    // An item held 0 is still under its cell.
    EXPECT_EQ(Key(hovered, "selected_item"), "\"物品1\"");
    EXPECT_EQ(Key(hovered, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    ASSERT_EQ(pixels.size(), 7u);
    const uint32_t icon = Rgb(ICON[0], ICON[1], ICON[2]);
    const uint32_t panel = Rgb(ITEM_PANEL[0], ITEM_PANEL[1], ITEM_PANEL[2]);
    const uint32_t knob = Rgb(KNOB[0], KNOB[1], KNOB[2]);
    EXPECT_EQ(pixels[0], icon);
    EXPECT_EQ(pixels[1], panel) << "物品1 is held 0: its cell stays empty";
    EXPECT_EQ(pixels[2], icon) << "物品2 is held";
    EXPECT_EQ(pixels[3], knob) << "the knob at y 111";
    EXPECT_EQ(Key(down, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    EXPECT_EQ(Key(stillDown, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    EXPECT_EQ(Key(row1, "selected_item"), "\"物品5\"");
    EXPECT_EQ(Key(item27, "selected_item"), "\"物品27\"");
    EXPECT_EQ(Key(past, "selected_item"), "null") << "item 28 is beyond the table's end";
    EXPECT_EQ(pixels[4], panel);
    EXPECT_EQ(pixels[5], panel) << "the knob has left y 111";
    EXPECT_EQ(pixels[6], knob) << "the knob at y 269 on the last first row";
    EXPECT_EQ(Key(up, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(Key(stillUp, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(Key(downAgain, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    // "離開" goes back to the menu; the panel is gone.
    EXPECT_EQ(Key(menu, "item_panel"), "null");
    // Opened again, it is where it was left.
    EXPECT_EQ(Key(again, "screen"), "\"ItemListFrame\"");
    EXPECT_EQ(Key(again, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
}

TEST(ItemPanel, PAndUWithAClickChangeTheHoveredCountNeverBelowZero) {
    std::string dir = MakeMenuFolder(3);
    int counts[7] = {-1, -1, -1, -1, -1, -1, -1}, done = -1;
    AwaitScreen("ItemListFrame");
    Then(
        [] {
            PlatformScriptKey(DIK_P, true);
            PlatformScriptKey(DIK_U, true);
        },
        &counts[0]);
    for (int i = 1; i <= 5; ++i) {
        ClickAt(CellX(1), CellY(1), i <= 2 ? 0 : 1);
        Mark(&counts[i]);
    }
    Then([] { PlatformScriptKey(DIK_U, false); });
    ClickAt(CellX(1), CellY(1));
    Mark(&counts[6]);
    Then([] { PlatformScriptKey(DIK_P, false); });
    Frames(1);
    Mark(&done);
    Play(dir, OpenItemList);
    EXPECT_EQ(Key(counts[0], "items"), "{}");
    EXPECT_EQ(Key(counts[1], "items"), "{\"物品1\":1}");
    EXPECT_EQ(Key(counts[2], "items"), "{\"物品1\":2}");
    EXPECT_EQ(Key(counts[3], "items"), "{\"物品1\":1}");
    EXPECT_EQ(Key(counts[4], "items"), "{}");
    EXPECT_EQ(Key(counts[5], "items"), "{}") << "not below 0";
    EXPECT_EQ(Key(counts[6], "items"), "{}") << "P alone does nothing";
    EXPECT_EQ(Key(done, "screen"), "\"ItemListFrame\"");
}

// The description of the hovered item is written only when it is held.
TEST(ItemPanel, DescriptionOfAHeldItemOnly) {
    std::string dir = MakeMenuFolder(3);
    static int written[2];
    auto countDark = [] {
        std::vector<uint8_t> rgba = PlatformLastPictureRgba();
        int n = 0;
        for (int y = 400; y < 480; ++y)
            for (int x = 63; x < 400; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
                n += p[0] < 100 && p[1] < 100 && p[2] < 100;
            }
        return n;
    };
    int unheld = -1, held = -1;
    AwaitScreen("ItemListFrame");
    MoveTo(CellX(1), CellY(1));
    Frames(2);
    Then([countDark] { written[0] = countDark(); }, &unheld);
    MoveTo(CellX(0), CellY(0));
    Frames(2);
    Then([countDark] { written[1] = countDark(); }, &held);
    Play(dir, [] {
        OpenItemList();
        ItemNamed("物品0")->Held = 1;
    });
    EXPECT_EQ(Key(unheld, "selected_item"), "\"物品1\"");
    EXPECT_EQ(Key(held, "selected_item"), "\"物品0\"");
    EXPECT_EQ(written[0], 0) << "物品1 is not held";
    EXPECT_GT(written[1], 20) << "物品0's description in black";
}

// The workroom and the shop: the item procedure is called at once with the
// clicked item as SelectedItem, never for a cell past the table's end; the
// exit procedure likewise.
TEST(ItemPanel, ClicksCallTheCallersProceduresDirectly) {
    std::string dir = MakeMenuFolder(28);
    static std::vector<std::string> calls;
    calls.clear();
    int open = -1;
    AwaitStep("ItemPanelStep");
    Frames(1);
    Mark(&open);
    ClickAt(CellX(3), CellY(3));
    ClickAt(100, 380); // no cell there
    ClickAt(DOWN_X, DOWN_Y);
    ClickAt(CellX(23), CellY(23)); // item 28: past the table's end
    ClickAt(CellX(22), CellY(22));
    ClickAt(PANEL_LEAVE_X, PANEL_LEAVE_Y);
    Play(dir, [] {
        ItemPanelOpen(
            [] {
                calls.push_back(SelectedItem ? Utf8FromBig5(SelectedItem->Name) : "none");
                return 0;
            },
            [] {
                calls.push_back("exit");
                return 0;
            });
        SetScreen(FrameProc);
    });
    EXPECT_EQ(Key(open, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(calls, (std::vector<std::string>{"物品3", "物品27", "exit"}));
}
