// item_panel.cpp: the item panel that the item list, the workroom and the
// shop choose with: a 5 x 5 grid over the whole item table (every item has
// its cell, held or not), scrolled by rows, with the held counts, the money
// and the description of the item under the mouse.
#include "display/display.h"
#include "display/image_archive.h"
#include "draw/dc.h"
#include "frame/frame.h"
#include "game/game_state.h"
#include "game/items.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "input/dik.h"
#include "input/input.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/text.h"

ItemPanelPage ItemPanel;

namespace {

constexpr const char* Archive = "img\\property.im4";

enum PanelSlot { PanelPicture, LeaveButton, Knob, UpButton, DownButton };
const char* const SlotNames[ItemPanelSlots] = {"鍊製物品欄", "離開", "移動鍵", "上", "下"};

constexpr int CellColumns[5] = {30, 83, 135, 189, 241};
constexpr int CellRows[5] = {62, 116, 168, 220, 274};
constexpr int CellSize = 44;
constexpr int FirstCellRegion = 3;
constexpr int CellCount = 25;

// The frame in which the panel's step last ran; FrameCount is one further
// once that frame has ended.
uint32_t StepFrame = 0;
bool StepRan = false;

Item* ItemAt(int32_t index) {
    if (index < 0) return nullptr;
    Item* item = FirstItem();
    for (int32_t i = 0; item && i < index; ++i)
        item = item->Next;
    return item;
}

void FindFirstVisible() {
    ItemPanel.FirstVisible = ItemAt(5 * ItemPanel.FirstRow);
}

} // namespace

int ItemKnobY(int32_t firstRow, int32_t lastFirstRow) {
    if (lastFirstRow <= 0) return 111;
    return 111 + static_cast<int>(static_cast<int64_t>(firstRow) * 158 / lastFirstRow);
}

void ItemPanelLoad() {
    for (int i = 0; i < ItemPanelSlots; ++i)
        if (!PanelImages[i]) PanelImages[i] = LoadImageSurface(Archive, B5(SlotNames[i]), 0);
    ItemPanel.Count = CountItems();
    int32_t rows = (ItemPanel.Count + 4) / 5;
    ItemPanel.LastFirstRow = rows > 5 ? rows - 5 : 0;
    // The row kept from the last opening stays unless the table it belonged
    // to was longer.
    if (ItemPanel.FirstRow > ItemPanel.LastFirstRow) ItemPanel.FirstRow = ItemPanel.LastFirstRow;
    if (ItemPanel.FirstRow < 0) ItemPanel.FirstRow = 0;
    FindFirstVisible();
}

void ItemPanelOpen(ScreenProc itemProc, ScreenProc exitProc) {
    ItemPanelLoad();
    ClearHotRegions();
    SetExitRegion(0, PanelImages[LeaveButton], exitProc, 294, 345, 56, 24);
    SetHotRegion(1, PanelImages[UpButton], ItemPageUp, 298, 86, 1, 1);
    SetHotRegion(2, PanelImages[DownButton], ItemPageDown, 298, 298, 1, 1);
    for (int k = 0; k < CellCount && k < ItemPanel.Count; ++k)
        SetHotRect(FirstCellRegion + k, nullptr, itemProc, CellColumns[k % 5], CellRows[k / 5],
                   BoxRect{0, 0, CellSize, CellSize});
    FindFirstVisible();
    StepProc = ItemPanelStep;
    DrawProc = ItemPanelDraw;
}

int ItemPageUp() {
    if (ItemPanel.FirstRow > 0) --ItemPanel.FirstRow;
    FindFirstVisible();
    return 0;
}

int ItemPageDown() {
    if (ItemPanel.FirstRow < ItemPanel.LastFirstRow) ++ItemPanel.FirstRow;
    FindFirstVisible();
    return 0;
}

int ItemPanelStep() {
    StepFrame = FrameCount;
    StepRan = true;
    HitTestRegions(MousePos.x, MousePos.y, FirstCellRegion + CellCount);
    SelectedItem = nullptr;
    if (HoverIndex >= FirstCellRegion) {
        int k = HoverIndex - FirstCellRegion;
        SelectedItem = ItemAt(5 * (ItemPanel.FirstRow + k / 5) + k % 5);
    }
    // A cell past the table's end (the last row scrolled in) has no item to
    // hand to the caller.
    ScreenProc action = ClickedRegionAction();
    if (action && (HoverIndex < FirstCellRegion || SelectedItem)) {
        // Leaving closes the panel: from the next frame it is not shown.
        if (HoverIndex == 0) StepRan = false;
        action();
    }
    // Developer keys: P+U with a click changes the hovered item's count.
    if (SelectedItem && (KeyState[DIK_P] & 0x80) && (KeyState[DIK_U] & 0x80)) {
        if (MouseLeftClick) ++SelectedItem->Held;
        if (MouseRightClick) --SelectedItem->Held;
    }
    if (SelectedItem && SelectedItem->Held < 0) SelectedItem->Held = 0;
    return 0;
}

int ItemPanelDraw() {
    if (PanelImages[PanelPicture])
        BlitSurfaceFast(BackBuffer, 0, 0, PanelImages[PanelPicture], nullptr,
                        DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    Item* item = ItemPanel.FirstVisible;
    for (int k = 0; k < CellCount && item; ++k, item = item->Next)
        if (item->Held > 0 && item->Icon)
            BlitSurfaceFast(BackBuffer, CellColumns[k % 5], CellRows[k / 5], item->Icon, nullptr,
                            DDBLTFAST_WAIT);
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
        item = ItemPanel.FirstVisible;
        for (int k = 0; k < CellCount && item; ++k, item = item->Next)
            if (item->Held > 0)
                DrawNumber(dc, CellColumns[k % 5], CellRows[k / 5] + 30, item->Held);
        PlatformSetTextColor(dc, PlatformRgb(0, 0, 0));
        DrawNumber(dc, 100, 338, GameState.Money);
        PlatformReleaseDC(dc);
    }
    if (PanelImages[Knob])
        BlitSurfaceFast(BackBuffer, 297, ItemKnobY(ItemPanel.FirstRow, ItemPanel.LastFirstRow),
                        PanelImages[Knob], nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    if (HoverIndex >= 0 && HoverIndex < FirstCellRegion)
        DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    if (HoverIndex < FirstCellRegion || !SelectedItem || SelectedItem->Held <= 0 ||
        SelectedItem->Description.empty())
        return 0;
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(0, 0, 0));
        UseShownText(dc);
        DrawTextBox(dc, ItemPanelDescriptionBox, ShownDescription(SelectedItem),
                    GameSettings.LineHeight, ColourQuotes);
        PlatformReleaseDC(dc);
    }
    return 0;
}

bool ItemPanelShown() {
    return StepRan && StepFrame + 1 == FrameCount;
}
