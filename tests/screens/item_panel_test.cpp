// The item panel through the item list of the game menu: the page data,
// the grid over the whole table, the scroll and its knob, the item under
// the mouse, the developer keys and the description.
#include "tests/screens/menu_fixture.h"

#include "platform/input.h"
#include "platform/picture.h"

using namespace menu_test;

namespace {

// The item list opened from the game menu, so that "離開" has a menu to go
// back to. Frame 0 ItemListOpen, from frame 1 on ItemListFrame.
void OpenItemList() {
    MenuCaller = ReturnFromMenu;
    MenuReturn = ReopenGameMenu;
    ItemPanel = ItemPanelPage{};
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
    RunScreens(
        dir,
        [] {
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
        },
        1);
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
    static std::string dir;
    dir = MakeMenuFolder(28);
    static std::vector<uint32_t> pixels;
    pixels.clear();
    auto look = [](int frame, std::vector<std::pair<int, int>> points) {
        At(frame, [points] {
            for (auto [x, y] : points)
                pixels.push_back(Shown(x, y));
        });
    };
    At(2, [] { PlatformScriptMouse(CellX(1), CellY(1)); });
    // Frame 4 shows rows 0-4: icons in cells 0 and 2, a gap in cell 1.
    look(4, {{CellX(0), CellY(0)}, {CellX(1), CellY(1)}, {CellX(2), CellY(2)}, {300, 115}});
    Click(5, DOWN_X, DOWN_Y);
    Click(8, DOWN_X, DOWN_Y); // already on the last first row
    At(11, [] { PlatformScriptMouse(CellX(0), CellY(0)); });
    At(13, [] { PlatformScriptMouse(CellX(22), CellY(22)); });
    At(15, [] { PlatformScriptMouse(CellX(23), CellY(23)); });
    // Row 1 first: 物品5 in cell 0 holds nothing, the knob at the bottom.
    look(16, {{CellX(0), CellY(0)}, {300, 115}, {300, 275}});
    Click(17, UP_X, UP_Y);
    Click(20, UP_X, UP_Y); // already on row 0
    Click(23, DOWN_X, DOWN_Y);
    Click(26, PANEL_LEAVE_X, PANEL_LEAVE_Y);
    Click(30, MENU_X, ITEMS_Y);
    RunScreens(
        dir,
        [] {
            OpenItemList();
            ItemNamed("物品0")->Held = 3;
            ItemNamed("物品2")->Held = 1;
        },
        34);

    EXPECT_EQ(Key(2, "screen"), "\"ItemListFrame\"");
    EXPECT_EQ(Key(2, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(Key(2, "selected_item"), "null");
    EXPECT_EQ(Key(2, "regions").find("\"index\":31"), std::string::npos);
    EXPECT_TRUE(HasRegion(States[2], 27)) << "a cell for each of the 25 places";
    // An item held 0 is still under its cell.
    EXPECT_EQ(Key(4, "selected_item"), "\"物品1\"");
    ASSERT_EQ(pixels.size(), 7u);
    const uint32_t icon = Rgb(ICON[0], ICON[1], ICON[2]);
    const uint32_t panel = Rgb(ITEM_PANEL[0], ITEM_PANEL[1], ITEM_PANEL[2]);
    const uint32_t knob = Rgb(KNOB[0], KNOB[1], KNOB[2]);
    EXPECT_EQ(pixels[0], icon);
    EXPECT_EQ(pixels[1], panel) << "物品1 is held 0: its cell stays empty";
    EXPECT_EQ(pixels[2], icon) << "物品2 is held";
    EXPECT_EQ(pixels[3], knob) << "the knob at y 111";
    EXPECT_EQ(Key(7, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    EXPECT_EQ(Key(10, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    EXPECT_EQ(Key(12, "selected_item"), "\"物品5\"");
    EXPECT_EQ(Key(14, "selected_item"), "\"物品27\"");
    EXPECT_EQ(Key(16, "selected_item"), "null") << "item 28 is beyond the table's end";
    EXPECT_EQ(pixels[4], panel);
    EXPECT_EQ(pixels[5], panel) << "the knob has left y 111";
    EXPECT_EQ(pixels[6], knob) << "the knob at y 269 on the last first row";
    EXPECT_EQ(Key(19, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(Key(22, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(Key(25, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    // "離開" goes back to the menu; the panel is gone.
    EXPECT_EQ(Key(28, "screen"), "\"GameMenuFrame\"");
    EXPECT_EQ(Key(28, "item_panel"), "null");
    // Opened again, it is where it was left.
    EXPECT_EQ(Key(33, "screen"), "\"ItemListFrame\"");
    EXPECT_EQ(Key(33, "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
}

TEST(ItemPanel, PAndUWithAClickChangeTheHoveredCountNeverBelowZero) {
    std::string dir = MakeMenuFolder(3);
    At(2, [] {
        PlatformScriptKey(DIK_P, true);
        PlatformScriptKey(DIK_U, true);
    });
    Click(3, CellX(1), CellY(1));
    Click(5, CellX(1), CellY(1));
    Click(7, CellX(1), CellY(1), 1);
    Click(9, CellX(1), CellY(1), 1);
    Click(11, CellX(1), CellY(1), 1);
    At(13, [] { PlatformScriptKey(DIK_U, false); });
    Click(14, CellX(1), CellY(1));
    At(16, [] { PlatformScriptKey(DIK_P, false); });
    RunScreens(dir, OpenItemList, 17);
    EXPECT_EQ(Key(3, "items"), "{}");
    EXPECT_EQ(Key(5, "items"), "{\"物品1\":1}");
    EXPECT_EQ(Key(7, "items"), "{\"物品1\":2}");
    EXPECT_EQ(Key(9, "items"), "{\"物品1\":1}");
    EXPECT_EQ(Key(11, "items"), "{}");
    EXPECT_EQ(Key(13, "items"), "{}") << "not below 0";
    EXPECT_EQ(Key(16, "items"), "{}") << "P alone does nothing";
    EXPECT_EQ(Key(16, "screen"), "\"ItemListFrame\"");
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
    At(2, [] { PlatformScriptMouse(CellX(1), CellY(1)); });
    At(4, [countDark] {
        written[0] = countDark();
        PlatformScriptMouse(CellX(0), CellY(0));
    });
    At(6, [countDark] { written[1] = countDark(); });
    RunScreens(
        dir,
        [] {
            OpenItemList();
            ItemNamed("物品0")->Held = 1;
        },
        7);
    EXPECT_EQ(Key(4, "selected_item"), "\"物品1\"");
    EXPECT_EQ(Key(6, "selected_item"), "\"物品0\"");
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
    Click(2, CellX(3), CellY(3));
    Click(4, 100, 380); // no cell there
    Click(6, DOWN_X, DOWN_Y);
    Click(8, CellX(23), CellY(23)); // item 28: past the table's end
    Click(10, CellX(22), CellY(22));
    Click(12, PANEL_LEAVE_X, PANEL_LEAVE_Y);
    RunScreens(
        dir,
        [] {
            ItemPanel = ItemPanelPage{};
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
        },
        14);
    EXPECT_EQ(Key(2, "step"), "\"ItemPanelStep\"");
    EXPECT_EQ(Key(2, "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(calls, (std::vector<std::string>{"物品3", "物品27", "exit"}));
}
