// gather.cpp: gathering at a place of the map: the two-button menu, one
// weighted draw from the place's list, the result panel and the two hours
// it costs. Runs under MapFrame, which keeps the day count and the hour
// sign on screen.
#include <cstdio>
#include <string>

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/items.h"
#include "game/random.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/text.h"

// Runs gathering as a chain of StepProc and DrawProc pairs. GatherOpen loads the pictures,
// GatherMenu shows the two buttons, GatherPick makes one draw, and the result stays up until a
// click spends the time and brings GatherMenu back. Each stage composes its background once into
// SceneSurface, which the draw functions copy every frame. SelectedItem carries the find from the
// draw to the result panel, null meaning that nothing was found.
Item* SelectedItem = nullptr;

namespace {

constexpr const char* Archive = "img\\propget.im4";
// The first two slots match the hot region numbers set in GatherMenu; PictureSlot is refilled by
// each draw.
constexpr int LeaveSlot = 0, GatherSlot = 1, PictureSlot = 2;

ImageRecord* MenuPanel = nullptr;
ImageRecord* ResultPanel = nullptr;

// Starts from the place's picture each time, so the result panel does not lie over the menu's, and
// the day or night picture follows the current hour.
void ComposeWith(ImageRecord* panel, int x, int y) {
    DrawPlacePicture();
    if (panel) BlendRecord(x, y, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
}

} // namespace

int GatherOpen() {
    ClearHotRegions();
    // With no current figure DrawFoxFigure returns at once, so the fox is not drawn over the
    // place.
    CurrentFigure = nullptr;
    ReleaseScreenImages();
    // The map's frame goes on drawing the day count over the place, and the
    // release above took its digits too.
    if (!DayCounterImages[1]) DayCounterImages[1] = LoadImageSurface("img\\day.im4", B5("數字"), 0);
    LoadPlacePictures();
    MenuPanel = LoadImageRecord(Archive, B5("採集底"));
    ResultPanel = LoadImageRecord(Archive, B5("採集物品說明"));
    if (!ScreenImages[LeaveSlot])
        ScreenImages[LeaveSlot] = LoadImageSurface(Archive, B5("離開"), 0);
    if (!ScreenImages[GatherSlot])
        ScreenImages[GatherSlot] = LoadImageSurface(Archive, B5("採集"), 0);
    StepProc = GatherMenu;
    return 0;
}

int GatherMenu() {
    // Asked on every return to the menu, not just on arrival, so an event can also start between
    // two gatherings.
    if (StartPlaceEvent(ReturnToMap)) return 0;
    ClearHotRegions();
    ComposeWith(MenuPanel, 199, 99);
    SetHotRegion(0, ScreenImages[LeaveSlot], ReturnToMap, 350, 181, 1, 1);
    SetHotRegion(1, ScreenImages[GatherSlot], GatherPick, 226, 181, 1, 1);
    StepProc = GatherStep;
    DrawProc = GatherDraw;
    return 0;
}

int GatherStep() {
    HitTestRegions(MousePos.x, MousePos.y, 2);
    ScreenProc action = ClickedRegionAction();
    if (!action) return 0;
    if (HoverIndex == 1) PlaySoundFile("wav\\ES017.wav", 0);
    if (HoverIndex == 0) {
        // ReturnToMap adds the two hours back: leaving costs no time.
        GameState.Hour -= 2;
        PlaySoundAndWait("wav\\ES016.wav");
    }
    // The action becomes the next step, so it first runs in the following frame, after this one
    // has been drawn.
    StepProc = action;
    return 0;
}

int GatherDraw() {
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    return 0;
}

int GatherPick() {
    ComposeWith(ResultPanel, 115, 325);
    int roll = NextRandom() % 100;
    const char* name = PickGatherItem(DestinationGather, roll);
    // Both a null name and a name without an item record leave SelectedItem null, and the panel
    // then says nothing was found; the second case also shows a message.
    SelectedItem = name ? FindItem(name) : nullptr;
    if (name && !SelectedItem) {
        char text[600];
        std::snprintf(text, sizeof text, MessageText("沒有 %s 道具資料，請檢查道具檔。"), name);
        PlatformMessageBox(text, GameCaption, MB_OK);
    }
    // The last find's picture goes first. If this draw finds nothing, or an item without a picture
    // name, the slot stays null and GatherResultDraw skips it.
    DestroySurface(ScreenImages[PictureSlot]);
    ScreenImages[PictureSlot] = nullptr;
    if (SelectedItem) {
        AddHeld(SelectedItem, 2);
        if (!SelectedItem->Picture.empty())
            ScreenImages[PictureSlot] =
                LoadImageSurface("img\\propimg2.im4", SelectedItem->Picture.c_str(), 0);
    }
    StepProc = GatherResultStep;
    DrawProc = GatherResultDraw;
    return 0;
}

int GatherResultStep() {
    if (!MouseLeftClick) return 0;
    // The menu returns only if AdvanceTime reports true; otherwise this function leaves StepProc
    // alone.
    if (AdvanceTime(2)) StepProc = GatherMenu;
    return 0;
}

int GatherResultDraw() {
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    if (ScreenImages[PictureSlot])
        BlitSurfaceFast(BackBuffer, 199, 99, ScreenImages[PictureSlot], nullptr, DDBLTFAST_WAIT);
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(0, 0, 0));
        UseShownText(dc);
        const char* text = SelectedItem ? ShownDescription(SelectedItem) : OwnText("沒找到物品");
        DrawTextBox(dc, ResultDescriptionBox, text, PanelDescriptionLineHeight, ColourQuotes);
        PlatformReleaseDC(dc);
    }
    return 0;
}
