// title.cpp: the frame of the menu-like screens, the title with its four
// buttons, the entry of the fox's name, the set-up of a new game, the quit
// dialog and the yes/no dialog the later screens share.

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/play_time.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/messages.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "ui/hotregion.h"
#include "ui/textentry.h"

// Runs the menu-like screens through two swappable hooks: each frame FrameProc calls StepProc,
// clears the back buffer and calls DrawProc. A set-up method such as TitleMenu or NameEntry
// registers its hot regions and then installs its own step and draw pair. Clicks travel through
// those regions: the step hit-tests the mouse, takes the clicked region's action and makes it the
// next StepProc, so it runs one frame later. ShowTitle has to come first, since it loads the
// background and buttons the other title pages rely on.
ScreenProc StepProc = nullptr;
ScreenProc DrawProc = nullptr;

namespace {

const char* const TitleImages = "img\\start.im4";
const char* const YesNoImages = "img\\yesno.im4";

// Slots of the title's images among the shared screen image slots; the
// background has a slot of its own.
enum TitleSlot { NewGameSlot, ContinueSlot, GallerySlot, QuitSlot, NamePanelSlot, NameOkSlot };

struct TitleButton {
    const char* name;
    int x, y;
};
const TitleButton TitleButtons[4] = {
    {"靈狐誕生", 270, 170}, {"繼續修煉", 270, 208}, {"翻閱繪捲", 270, 244}, {"回主頁面", 270, 280}};

// Leaves a filled slot alone, so a page can be set up again, as when the name entry is reopened
// after a right click, without loading its pictures twice.
void LoadIfEmpty(PlatformSurface** slot, const char* archive, const char* utf8Name) {
    if (!*slot) *slot = LoadImageSurface(archive, B5(utf8Name), 0);
}

void DrawTitleBackground() {
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
}

} // namespace

// The step may replace DrawProc, and the clear and the draw use what it leaves, so a new page
// appears in the same frame that sets it up.
int FrameProc() {
    if (StepProc) StepProc();
    ClearBackBufferBehind(DrawCover(DrawProc));
    if (DrawProc) DrawProc();
    PresentFrame();
    return 0;
}

int ShowTitle() {
    StopPlayClock();
    // LoadIfEmpty fills only null slots, so the release has to come before the loads below.
    ReleaseScreenImages();
    StopAllEvents();
    FreeAllImageRecords();
    LoadIfEmpty(&ScreenBackground, TitleImages, "開始遊戲底圖");
    for (int i = 0; i < 4; ++i)
        LoadIfEmpty(&ScreenImages[i], TitleImages, TitleButtons[i].name);
    PlayMusic("wav\\start.wav", 1);
    SetScreen(FrameProc);
    // DrawProc may still belong to another screen here; FrameProc steps before it draws, and
    // TitleMenu replaces it in that first step.
    StepProc = TitleMenu;
    return 0;
}

int TitleMenu() {
    ClearHotRegions();
    // Same order as TitleSlot and TitleButtons, because one index picks the picture, the place and
    // the action.
    const ScreenProc actions[4] = {NameEntry, OpenLoadScreen, GalleryOpen, QuitConfirm};
    for (int i = 0; i < 4; ++i)
        SetHotRegion(i, ScreenImages[i], actions[i], TitleButtons[i].x, TitleButtons[i].y, 1, 1);
    StepProc = TitleStep;
    DrawProc = TitleDraw;
    return 0;
}

int TitleStep() {
    HitTestRegions(MousePos.x, MousePos.y, 4);
    ScreenProc action = ClickedRegionAction();
    if (!action) return 0;
    PlaySoundFile(HoverIndex == GallerySlot ? "wav\\ES023.wav" : "wav\\ES017.wav", 0);
    StepProc = action;
    return 0;
}

int TitleDraw() {
    DrawTitleBackground();
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    return 0;
}

// Replaces only the regions; the title's button pictures stay in their slots for TitleMenu to
// register again.
int NameEntry() {
    ClearHotRegions();
    // Nine bytes with the zero: four Big5 characters.
    BeginTextEntry(9, 500);
    LoadIfEmpty(&ScreenImages[NamePanelSlot], TitleImages, "姓名");
    LoadIfEmpty(&ScreenImages[NameOkSlot], TitleImages, "確定");
    // No action: the step itself starts the game, and only with a name.
    SetHotRegion(0, ScreenImages[NameOkSlot], nullptr, 433, 171, 1, 1);
    StepProc = NameStep;
    DrawProc = NameDraw;
    return 0;
}

int NameStep() {
    // Without a name the hover is forced to -1, which makes the click test below fail.
    if (TextEntry.Length > 0)
        HitTestRegions(MousePos.x, MousePos.y, 1);
    else
        HoverIndex = -1;
    if (MouseRightClick) {
        StepProc = TitleMenu;
        return 0;
    }
    if (HoverIndex == 0 && MouseLeftClick) SetScreen(StartNewGame);
    return 0;
}

int NameDraw() {
    DrawTitleBackground();
    if (ScreenImages[NamePanelSlot])
        BlitSurfaceFast(BackBuffer, 178, 151, ScreenImages[NamePanelSlot], nullptr,
                        DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    // The pictures are blitted before the DC is taken, so the text lands on top of them; once
    // taken, the DC must be released.
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return 0;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, 0);
    DrawTextEntry(dc, 312, 199);
    PlatformReleaseDC(dc);
    return 0;
}

int StartNewGame() {
    PlaySoundFile("wav\\ES018.wav", 0);
    ReleaseScreenImages();
    StopAllEvents();
    FreeAllImageRecords();
    ResetGame();
    CurrentPlace = HomePlace(1);
    // Copied after ResetGame, so the reset cannot touch the new name, and before EndTextEntry
    // closes the entry it is read from.
    GetTextEntry(sizeof GameState.FoxName, GameState.FoxName);
    StartPlayClock(0);
    // Without a first event the story screen, finding nothing to run, opens
    // the map.
    if (!StartFirstEventOfDay()) SetScreen(EnterStoryClean);
    EndTextEntry();
    return 0;
}

int QuitConfirm() {
    // ShowYesNo blends its panel over ComposeSurface, so the title's background is put there
    // first.
    if (ScreenBackground)
        BlitSurfaceFast(ComposeSurface, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
    ShowYesNo(Quit, TitleMenu);
    StepProc = YesNoStep;
    DrawProc = YesNoDraw;
    return 0;
}

int Quit() {
    // wParam 1: the window closes without asking again.
    PlatformPostMessage(WM_CLOSE, 1, 1);
    // FrameProc may run again before the window closes; with no step left, the message is not
    // posted a second time.
    StepProc = nullptr;
    return 0;
}

// Expects the picture behind the dialog in ComposeSurface and leaves the finished one in
// SceneSurface, which YesNoDraw copies out each frame. The caller must then install YesNoStep and
// YesNoDraw under a frame that runs both hooks; the chosen proc is later run as a step.
void ShowYesNo(ScreenProc yesProc, ScreenProc noProc) {
    ImageRecord* panel = LoadImageRecord(YesNoImages, B5("是否底"));
    LoadIfEmpty(&DialogButtonImages[0], YesNoImages, "是");
    LoadIfEmpty(&DialogButtonImages[1], YesNoImages, "否");
    if (panel) BlendRecord(YesNoPanelX, YesNoPanelY, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    ClearHotRegions();
    SetHotRegion(0, DialogButtonImages[0], yesProc, 226, 181, 1, 1);
    SetHotRegion(1, DialogButtonImages[1], noProc, 350, 181, 1, 1);
}

int YesNoStep() {
    HitTestRegions(MousePos.x, MousePos.y, 2);
    if (ScreenProc action = ClickedRegionAction()) StepProc = action;
    return 0;
}

int YesNoDraw() {
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    return 0;
}
