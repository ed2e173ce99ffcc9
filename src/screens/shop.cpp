// shop.cpp: the two shops: the shopkeeper's greeting, five goods drawn for
// the visit, buying and selling one unit at a time after a yes/no, the
// chat and the farewell. Every visit costs the two hours of ReturnToMap.
#include <cstdint>
#include <cstring>

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/items.h"
#include "game/screen_images.h"
#include "input/dik.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"
#include "ui/text.h"

namespace {

constexpr const char* Archive = "img\\shop.im4";
constexpr int GoodsCount = 5;
// One x position for each WorkList entry 0 to 4. The same index serves as the good's hot region,
// so BuyStep can read the item straight from HoverIndex; LeaveRegion is 5 to come right after
// them.
const int32_t GoodX[GoodsCount] = {30, 82, 134, 189, 241};
constexpr int32_t GoodY = 75;

// These number the ScreenImages slots, and ShopOpen fills the slots in the order of ButtonImages,
// so the two lists must keep the same order.
enum { ChatSlot, BuySlot, SellSlot, LeaveSlot };
const char* const ButtonImages[4] = {"隨便看看", "買個東西", "賣個東西", "離開"};
constexpr int LeaveRegion = 5;

ImageRecord* ShopPanel = nullptr;

// The story files of the shop at CurrentPlace: "萬利商行" has the second
// set, every other place the first.
const char* ShopFile(const char* first, const char* second) {
    // CurrentPlace is Big5, so the literal is converted before the byte comparison. A null place
    // fails the first test and gets the first set.
    bool two = CurrentPlace && std::strcmp(CurrentPlace, B5("萬利商行")) == 0;
    return two ? second : first;
}

// An event that did not load arrives as null, and StartPlaceTalk then falls back to the resident
// event of the given name.
void ShopTalk(const char* file, const char* fallbackUtf8, ScreenProc returnProc) {
    StartPlaceTalk(LoadStoryEvent(file, nullptr, 1), B5(fallbackUtf8), returnProc);
}

// The random draw reaches positions 0 to 32767 of the table only.
constexpr int ReachableItems = 32768;

// Five different items with a buying price, or as many as the table has.
void DrawGoods() {
    // Counting the buyable items first is what lets the drawing loop end: it never waits for more
    // different items than a draw can reach. With three buyable items wanted is 3, and entries 3
    // and 4 stay null from ClearWorkList in EnterShop.
    int buyable = 0, position = 0;
    for (const Item* item = FirstItem(); item && position < ReachableItems;
         item = item->Next, ++position)
        if (item->Numbers.BuyPrice > 0) ++buyable;
    int wanted = buyable < GoodsCount ? buyable : GoodsCount;
    for (int chosen = 0; chosen < wanted;) {
        Item* item = RandomItem();
        if (!item) return;
        if (item->Numbers.BuyPrice <= 0) continue;
        bool taken = false;
        for (int i = 0; i < chosen; ++i)
            taken = taken || WorkList[i] == item;
        if (!taken) WorkList[chosen++] = item;
    }
}

// Builds the still picture once per page in ComposeSurface and copies it to SceneSurface, which
// ShopFrame puts behind every frame. The copy comes last so that it includes the panel.
void ComposePlace(bool withPanel) {
    DrawPlacePicture();
    if (withPanel && ShopPanel) BlendRecord(199, 99, ShopPanel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
}

// The sum is made in 64 bits and then clamped, so it cannot wrap: 2147483000 plus 1000 is stored
// as 2147483647.
void AddMoney(int64_t amount) {
    int64_t money = GameState.Money + amount;
    if (money > INT32_MAX) money = INT32_MAX;
    if (money < INT32_MIN) money = INT32_MIN;
    GameState.Money = static_cast<int32_t>(money);
}

bool KeyDown(int key) {
    return (KeyState[key] & 0x80) != 0;
}

} // namespace

int EnterShop() {
    ClearWorkList();
    FreeAllImageRecords();
    ReleaseScreenImages();
    FreeLoadedEvents();
    ShopTalk(ShopFile("story\\shopin1.sty", "story\\shopin2.sty"), "進入商店", ShopOpen);
    return 0;
}

// The greeting's return procedure, run once per visit. The goods are drawn here and not in
// BuyList, so going back to the list shows the same ones.
int ShopOpen() {
    ReleaseScreenImages();
    LoadPlacePictures();
    ShopPanel = LoadImageRecord(Archive, B5("買賣底"));
    ScreenBackground = LoadImageSurface(Archive, B5("賣物品欄"), 0);
    for (int i = 0; i < 4; ++i)
        ScreenImages[i] = LoadImageSurface(Archive, B5(ButtonImages[i]), 0);
    DrawGoods();
    StepProc = ShopMenu;
    SetScreen(ShopFrame);
    return 0;
}

// The step runs before the draw, so a step that switches pages has its new DrawProc used in the
// same frame; ShopOpen relies on this when it installs only ShopMenu.
int ShopFrame() {
    if (StepProc) StepProc();
    // With M held a left click takes 1000, with M and N together it gives 1000. The step has
    // already handled the same click.
    if (MouseLeftClick && KeyDown(DIK_M)) AddMoney(KeyDown(DIK_N) ? 1000 : -1000);
    ClearBackBuffer();
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    if (DrawProc) DrawProc();
    PresentFrame();
    return 0;
}

// Offers no way to leave: the visit ends through the chat or through the exit of the buying or
// selling page, and neither page comes back here.
int ShopMenu() {
    ComposePlace(true);
    ClearHotRegions();
    SetHotRegion(0, ScreenImages[ChatSlot], ShopChat, 290, 133, 1, 1);
    SetHotRegion(1, ScreenImages[BuySlot], BuyList, 226, 181, 1, 1);
    SetHotRegion(2, ScreenImages[SellSlot], SellList, 349, 181, 1, 1);
    StepProc = ShopStep;
    DrawProc = ShopDraw;
    return 0;
}

int ShopStep() {
    HitTestRegions(MousePos.x, MousePos.y, 3);
    ScreenProc action = ClickedRegionAction();
    if (!action) return 0;
    if (HoverIndex >= 1) PlaySoundFile("wav\\bbb.wav", 0);
    StepProc = action;
    return 0;
}

int ShopDraw() {
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    return 0;
}

// Also the "no" answer of the purchase dialog and the page after a sale. Clearing the regions
// first drops that of a good just sold, whose entry is now null; the others keep their places.
int BuyList() {
    ComposePlace(false);
    ClearHotRegions();
    for (int i = 0; i < GoodsCount; ++i)
        if (WorkList[i]) SetHotRegion(i, WorkList[i]->Icon, nullptr, GoodX[i], GoodY, 1, 1);
    // This region and the goods have no action, because BuyStep decides itself what a click does.
    SetHotRegion(LeaveRegion, ScreenImages[LeaveSlot], nullptr, 292, 154, 1, 1);
    StepProc = BuyStep;
    DrawProc = BuyDraw;
    SetScreen(ShopFrame);
    return 0;
}

int BuyStep() {
    HitTestRegions(MousePos.x, MousePos.y, LeaveRegion + 1);
    SelectedItem = HoverIndex >= 0 && HoverIndex < GoodsCount ? WorkList[HoverIndex] : nullptr;
    if (!MouseLeftClick) return 0;
    if (HoverIndex == LeaveRegion)
        SetScreen(ShopLeave);
    else if (SelectedItem && SelectedItem->Numbers.BuyPrice <= GameState.Money)
        StepProc = BuyConfirm;
    return 0;
}

int BuyDraw() {
    // ScreenBackground holds the goods panel here, not a full background. Its colour key lets the
    // scene show through, and it goes down before the icons so that they lie on top.
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenBackground, nullptr,
                        DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    for (int i = 0; i < GoodsCount; ++i)
        if (WorkList[i]) DrawRegionCell(i, 0, DDBLTFAST_WAIT);
    if (HoverIndex == LeaveRegion) DrawRegionCell(LeaveRegion, 0, DDBLTFAST_WAIT);
    if (HoverIndex < 0 || HoverIndex >= GoodsCount || !SelectedItem) return 0;
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return 0;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(0, 0, 0));
    UseShownText(dc);
    DrawTextBox(dc, ShopDescriptionBox, ShownDescription(SelectedItem), PanelDescriptionLineHeight,
                ColourQuotes);
    // The opposite of BuyStep's test, so a red price marks a good that a click will not buy: at
    // 500 it is red with 499 in hand and blue with 500.
    bool tooDear = SelectedItem->Numbers.BuyPrice > GameState.Money;
    PlatformSetTextColor(dc, tooDear ? PlatformRgb(255, 0, 0) : PlatformRgb(0, 0, 255));
    DrawNumber(dc, 95, 147, SelectedItem->Numbers.BuyPrice);
    PlatformReleaseDC(dc);
    return 0;
}

int BuyConfirm() {
    if (!SelectedItem) {
        StepProc = BuyStep;
        return 0;
    }
    // As a step this runs before ShopFrame clears BackBuffer, so the page can still be copied as
    // the picture under the dialog.
    CopyBackBufferTo(ComposeSurface);
    PlaySoundFile("wav\\ES017.wav", 0);
    ShowYesNo(BuyYes, BuyList);
    StepProc = YesNoStep;
    DrawProc = YesNoDraw;
    return 0;
}

int BuyYes() {
    if (SelectedItem) {
        ++SelectedItem->Held;
        // The price is widened before it is negated, so the negation cannot overflow.
        AddMoney(-int64_t{SelectedItem->Numbers.BuyPrice});
        // Each good is sold once per visit.
        for (int i = 0; i < GoodsCount; ++i)
            if (WorkList[i] == SelectedItem) WorkList[i] = nullptr;
    }
    StepProc = BuyList;
    return 0;
}

int SellList() {
    ComposePlace(false);
    ItemPanelOpen(SellItem, ShopLeave);
    return 0;
}

// Called by the item panel's step with the clicked item. Returning early leaves the panel open,
// which is what happens for an item not held or without a selling price.
int SellItem() {
    Item* item = SelectedItem;
    if (!item || item->Held <= 0 || item->Numbers.SellPrice == 0) return 0;
    PlaySoundFile("wav\\ES017.wav", 0);
    CopyBackBufferTo(ComposeSurface);
    ShowYesNo(SellYes, SellList);
    StepProc = YesNoStep;
    DrawProc = YesNoDraw;
    return 0;
}

// Sells one unit of the item still in SelectedItem, then reopens the panel, which keeps its scroll
// row.
int SellYes() {
    if (SelectedItem && SelectedItem->Held > 0) {
        --SelectedItem->Held;
        AddMoney(SelectedItem->Numbers.SellPrice);
    }
    StepProc = SellList;
    return 0;
}

int ShopChat() {
    ShopTalk(ShopFile("story\\shopta1.sty", "story\\shopta2.sty"), "商店對話", ReturnToMap);
    return 0;
}

// Reached in two ways: installed as the screen by BuyStep, or called directly by the item panel's
// step as its exit procedure.
int ShopLeave() {
    ShopTalk(ShopFile("story\\shopout1.sty", "story\\shopout2.sty"), "商店離開", ReturnToMap);
    return 0;
}
