// workroom.cpp: the alchemy workroom at the den: two ingredients chosen
// through the item panel, three seconds of the flickering furnace, the
// recipe's result or a failure, the hours it costs, and the way to the
// heavenly book and back.
#include <cstdio>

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
#include "platform/message_box.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "story/story_screen.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"
#include "ui/text.h"

// Runs the alchemy room as a cycle of step and draw pairs under WorkroomFrame: WorkroomMenu
// registers the buttons, WorkroomStep acts on clicks, StartRefining begins a countdown that
// RefineStep runs down, and RefineResult settles the outcome, shown until a click. WorkList holds
// the chosen items as bare pointers, its first two entries being the left and right place.
// SelectedItem carries first the item picked in the panel and later the recipe's result, null
// meaning failure. A change to the ingredients has to go back through WorkroomMenu, because which
// buttons are on offer is worked out only there.
Item* WorkList[8] = {};
RefineClock Furnace;

namespace {

constexpr const char* Archive = "img\\workroom.im4";
constexpr const char* FurnaceSound = "wav\\ES019.wav";

// The buttons' slots are their hot-region indexes; the pictures follow.
enum Slot {
    LeaveSlot,
    SwapLeftSlot,
    SwapRightSlot,
    PutSlot,
    StartSlot,
    BookSlot,
    PointLeftSlot,
    PointRightSlot,
    Furnace1Slot,
    Furnace2Slot,
    FailedSlot,
};
// In the order of Slot, since OpenWorkroom uses one index for both. Its loop ends at FailedSlot,
// so a new slot goes before that one, with its name at the same position here.
const char* const SlotImages[] = {"離開",   "更換左", "更換右",   "放人材料", "煉製開始", "天書",
                                  "指針左", "指針右", "練金爐一", "練金爐二", "失敗"};

// The result picture lives in the item panel's slots, after the panel's own.
constexpr int ResultSlot = 7;

struct Button {
    int32_t X, Y;
};
// Indexed by the first six slots. PutSlot and StartSlot lie almost on the same spot, which works
// because WorkroomMenu registers just one of them.
const Button Buttons[6] = {{56, 30}, {324, 302}, {477, 302}, {15, 195}, {14, 195}, {574, 13}};

// Returns the list entry itself, not a copy of the pointer, so PutIngredient can assign through
// it.
Item*& Left() {
    return WorkList[0];
}
Item*& Right() {
    return WorkList[1];
}

void Draw(PlatformSurface* surface, int x, int y) {
    if (surface) BlitSurfaceFast(BackBuffer, x, y, surface, nullptr, DDBLTFAST_WAIT);
}

void Register(int index) {
    SetHotRegion(index, ScreenImages[index], nullptr, Buttons[index].X, Buttons[index].Y, 1, 1);
}

// RefineResult tells by the null whether a new picture was loaded, so the slot must not keep its
// old pointer.
void ReleaseResultPicture() {
    DestroySurface(PanelImages[ResultSlot]);
    PanelImages[ResultSlot] = nullptr;
}

// The room behind every page: background, ingredients, the pointer to the
// empty place, the hour; then the page; the stats while F is held.
void WorkroomBase() {
    Draw(ScreenBackground, 0, 0);
    if (Left() && Left()->Icon) Draw(Left()->Icon, 374, 181);
    if (Right() && Right()->Icon) Draw(Right()->Icon, 528, 181);
    // A pointer needs exactly one filled place; with none or both filled, neither condition holds.
    if (Left() && !Right()) Draw(ScreenImages[PointLeftSlot], 447, 81);
    if (Right() && !Left()) Draw(ScreenImages[PointRightSlot], 447, 81);
    DrawHourSign(BackBuffer, 300, 20);
    if (DrawProc) DrawProc();
    if (KeyState[DIK_F] & 0x80) DrawStatusOverlay();
}

} // namespace

// Drops the choice only: the items are not freed and their Held counts stay as they are.
void ClearWorkList() {
    for (Item*& entry : WorkList)
        entry = nullptr;
}

// Does not clear WorkList, so ingredients still chosen are back in their places when the room is
// opened again.
int OpenWorkroom() {
    FreeAllImageRecords();
    StopAllEvents();
    PlayMusic(nullptr, 0);
    MenuReturn = OpenWorkroom;
    ReleaseScreenImages();
    ScreenBackground = LoadImageSurface(Archive, B5("煉製背景"), 0);
    for (int i = 0; i <= FailedSlot; ++i)
        ScreenImages[i] = LoadImageSurface(Archive, B5(SlotImages[i]), 0);
    ItemPanelLoad();
    StepProc = WorkroomMenu;
    SetScreen(WorkroomFrame);
    return 0;
}

int WorkroomFrame() {
    if (StepProc) StepProc();
    ClearBackBuffer();
    WorkroomBase();
    PresentFrame();
    return 0;
}

int WorkroomMenu() {
    ClearHotRegions();
    Register(LeaveSlot);
    if (Left()) Register(SwapLeftSlot);
    if (Right()) Register(SwapRightSlot);
    // Refining is on offer only with both places filled; until then the same corner holds the
    // button that opens the item panel.
    if (!Left() || !Right())
        Register(PutSlot);
    else
        Register(StartSlot);
    Register(BookSlot);
    StepProc = WorkroomStep;
    DrawProc = WorkroomDraw;
    return 0;
}

int WorkroomStep() {
    HitTestRegions(MousePos.x, MousePos.y, 6);
    // Register gives the regions no action, so the click is handled here by the region's index,
    // which is also its Slot.
    if (!MouseLeftClick || HoverIndex < 0) return 0;
    switch (HoverIndex) {
    case LeaveSlot:
        PlaySoundAndWait("wav\\ES016.wav");
        SetScreen(OpenMap1);
        break;
    case SwapLeftSlot:
    case SwapRightSlot:
        PlaySoundFile("wav\\ES016.wav", 0);
        // Nothing has to be given back: Held is lowered only when refining starts, so taking an
        // ingredient out just empties its place.
        WorkList[HoverIndex == SwapLeftSlot ? 0 : 1] = nullptr;
        StepProc = WorkroomMenu;
        break;
    case PutSlot:
        PlaySoundFile("wav\\ccc.wav", 0);
        ItemPanelOpen(PutIngredient, WorkroomMenu);
        break;
    case StartSlot:
        if (!Left() || !Right()) break;
        PlaySoundAndWait("wav\\ES018.wav");
        PlaySoundFile(FurnaceSound, 1);
        StepProc = StartRefining;
        break;
    case BookSlot:
        SetScreen(OpenBook);
        break;
    }
    return 0;
}

int WorkroomDraw() {
    if (Left() && Right()) Draw(ScreenImages[StartSlot], 14, 195);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    return 0;
}

// Takes the panel's selected item into the first empty place, left before right. An item that is
// not held or already lies in a place is refused, so one kind cannot fill both. A refusal leaves
// StepProc untouched, and the current step simply goes on.
int PutIngredient() {
    Item* item = SelectedItem;
    if (!item || item->Held <= 0 || item == Left() || item == Right()) return 0;
    if (!Left())
        Left() = item;
    else if (!Right())
        Right() = item;
    else
        return 0;
    PlaySoundFile("wav\\ES017.wav", 0);
    StepProc = WorkroomMenu;
    return 0;
}

int StartRefining() {
    // The ingredients are used up now, whatever comes of them.
    for (int i = 0; i < 4; ++i)
        if (WorkList[i]) WorkList[i]->Held = WorkList[i]->Held > 0 ? WorkList[i]->Held - 1 : 0;
    PlaySoundFile(FurnaceSound, 1);
    // Zero makes the flicker start at once: with a first frame of 16 ms, Remaining becomes 2984,
    // the timer falls to -16, is set to 298, and the frame moves on to 1.
    Furnace.FlickerTimer = 0;
    Furnace.FlickerFrame = 0;
    Furnace.Remaining = 3000;
    StepProc = RefineStep;
    DrawProc = RefineDraw;
    return 0;
}

int RefineStep() {
    Furnace.Remaining -= static_cast<int32_t>(FrameTime);
    Furnace.FlickerTimer -= static_cast<int32_t>(FrameTime);
    if (Furnace.FlickerTimer < 0) {
        // A tenth of the time left: the flicker quickens toward the end.
        Furnace.FlickerTimer = Furnace.Remaining / 10;
        Furnace.FlickerFrame = Furnace.FlickerFrame >= 2 ? 0 : Furnace.FlickerFrame + 1;
    }
    if (Furnace.Remaining <= 0) {
        // Null when no recipe is found, which RefineResult and the result page treat as a failure.
        SelectedItem = FindRecipe(WorkList[0], WorkList[1], WorkList[2], WorkList[3]);
        StepProc = RefineResult;
    }
    return 0;
}

int RefineDraw() {
    // Frame 2 draws neither picture, so the bare room shows as the third phase of the flicker.
    if (Furnace.FlickerFrame == 0) Draw(ScreenImages[Furnace1Slot], 56, 89);
    if (Furnace.FlickerFrame == 1) Draw(ScreenImages[Furnace2Slot], 56, 89);
    return 0;
}

// Runs as a single step between the furnace and the result page: it settles the outcome, books the
// item and prepares the still picture in SceneSurface that RefineResultDraw shows.
int RefineResult() {
    ReleaseResultPicture();
    StopSoundFile(FurnaceSound);
    // A recipe above the fox's level turns into a failure, with the ingredients already spent:
    // level 3 fails a RefineLevel of 4, level 4 passes.
    if (SelectedItem && GameState.ManaLevel < SelectedItem->Numbers.RefineLevel)
        SelectedItem = nullptr;
    if (SelectedItem) {
        GainItem(SelectedItem, 1);
        if (!SelectedItem->Picture.empty())
            PanelImages[ResultSlot] =
                LoadImageSurface("img\\propimg2.im4", SelectedItem->Picture.c_str(), 0);
        // The slot was emptied at the top, so null means that the item names no picture or that
        // loading gave none. The item has been gained by then; only the message is added.
        if (!PanelImages[ResultSlot]) {
            char text[600];
            std::snprintf(text, sizeof text, MessageText("沒有道具 %s 的圖檔"),
                          SelectedItem->Picture.c_str());
            PlatformMessageBox(text, GameCaption, MB_OK);
        }
        PlaySoundFile("wav\\ES020.wav", 0);
    } else {
        PlaySoundFile("wav\\ES021.wav", 0);
    }
    // After every refining, success or not; a new level's notice comes
    // first and returns to this frame, which then shows the result.
    CheckManaLevelUp(WorkroomFrame);
    StepProc = RefineResultStep;
    DrawProc = RefineResultDraw;
    CopyBackBufferTo(ComposeSurface);
    if (ImageRecord* panel = LoadImageRecord("img\\propget.im4", B5("採集物品說明")))
        BlendRecord(115, 325, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    return 0;
}

int RefineResultStep() {
    if (!MouseLeftClick) return 0;
    // Read before time moves on: a recipe with RefineHours 5 costs five hours, a failure always
    // two.
    int hours = SelectedItem ? SelectedItem->Numbers.RefineHours : 2;
    ClearWorkList();
    // When AdvanceTime returns false, StepProc is left alone, so a step it may have installed is
    // not overwritten.
    if (AdvanceTime(hours)) StepProc = WorkroomMenu;
    return 0;
}

int RefineResultDraw() {
    // Laid over the room that WorkroomBase has just drawn, so the page stays the still picture
    // made in RefineResult.
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    // SelectedItem decides both the picture and the text below, so it must keep its value until
    // the click ends the page.
    Draw(SelectedItem ? PanelImages[ResultSlot] : ScreenImages[FailedSlot], 199, 99);
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(0, 0, 0));
        UseShownText(dc);
        const char* text = SelectedItem ? ShownDescription(SelectedItem) : OwnText("失敗");
        DrawTextBox(dc, ResultDescriptionBox, text, PanelDescriptionLineHeight, ColourQuotes);
        PlatformReleaseDC(dc);
    }
    return 0;
}
