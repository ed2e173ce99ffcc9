// game_menu.cpp: the game menu the dialogue's menu button opens, five
// buttons over the frozen picture of the dialogue, and two of its pages:
// the fox's status and the item list.
#include <algorithm>

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"
#include "ui/text.h"

// Runs the game menu and two of its pages as screens that come in pairs: an opening function
// releases the previous pictures, loads its own and sets the hot regions, then installs a frame
// function that handles the mouse and draws. OpenGameMenu remembers the caller and freezes the
// picture behind the menu. The pages go back through ReopenGameMenu, so the menu is built anew
// after the pages have replaced the shared ScreenImages and hot regions.
ScreenProc MenuCaller = nullptr;
ScreenProc MenuReturn = nullptr;

namespace {

constexpr const char* MenuArchive = "img\\gameenum.im4";
constexpr const char* StatusArchive = "img\\stuff.im4";
constexpr const char* StatusSound = "wav\\effect.wav";

// One button: the name of its picture in MenuArchive, its y, and the screen installed by a click.
// Its index in MenuButtons is also its ScreenImages slot and hot region number.
struct MenuButton {
    const char* name;
    int y;
    ScreenProc action;
};
const MenuButton MenuButtons[5] = {{"狀態列", 230, StatusOpen},
                                   {"物品欄", 253, ItemListOpen},
                                   {"靈狐", 276, OpenBook},
                                   {"讀取", 297, SystemMenu},
                                   {"系統", 321, SoundOptions}};
constexpr int MenuButtonX = 539;

enum StatusSlot { StatusLeave, StatusDigits };

} // namespace

// The snapshot is taken here and not in GameMenu, so coming back from a page keeps the dialogue's
// picture and MenuCaller.
void OpenGameMenu(ScreenProc returnProc) {
    MenuCaller = returnProc;
    SetScreen(GameMenu);
    EnsureSnapshot();
    TakeSnapshot();
    PlaySoundFile("wav\\ES017.wav", 0);
}

int ReopenGameMenu() {
    SetScreen(GameMenu);
    return 0;
}

int GameMenu() {
    ReleaseScreenImages();
    ClearHotRegions();
    MenuReturn = ReopenGameMenu;
    ScreenBackground = LoadImageSurface(MenuArchive, B5("跳出欄"), 0);
    for (int i = 0; i < 5; ++i) {
        ScreenImages[i] = LoadImageSurface(MenuArchive, B5(MenuButtons[i].name), 0);
        SetHotRegion(i, ScreenImages[i], MenuButtons[i].action, MenuButtonX, MenuButtons[i].y, 1,
                     1);
    }
    SetScreen(GameMenuFrame);
    return 0;
}

int GameMenuFrame() {
    HitTestRegions(MousePos.x, MousePos.y, 5);
    // A click returns before any drawing, as the next screen replaces the pictures used below.
    if (ScreenProc action = ClickedRegionAction()) {
        PlaySoundFile("wav\\bbb.wav", 0);
        SetScreen(action);
        return 0;
    }
    if (MouseRightClick) {
        if (MenuCaller) {
            PlaySoundFile("wav\\ES016.wav", 0);
            SetScreen(MenuCaller);
        }
        return 0;
    }
    ClearBackBuffer();
    DrawSnapshot();
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 535, 224, ScreenBackground, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    PresentFrame();
    return 0;
}

int StatusOpen() {
    ReleaseScreenImages();
    ClearHotRegions();
    ScreenBackground = LoadImageSurface(StatusArchive, B5("狀態列底"), 0);
    ScreenImages[StatusLeave] = LoadImageSurface(StatusArchive, B5("離開"), 0);
    ScreenImages[StatusDigits] = LoadImageSurface(StatusArchive, B5("數字"), 0);
    SetExitRegion(0, ScreenImages[StatusLeave], 0, 12, 11, 72, 30);
    PlayMusic(nullptr, 0);
    // StatusFrame stops this sound and restarts the music on leaving, so the two functions must
    // change together.
    PlaySoundFile(StatusSound, 1);
    SetScreen(StatusFrame);
    return 0;
}

int StatusFrame() {
    HitTestRegions(MousePos.x, MousePos.y, 1);
    if (MouseLeftClick && HoverIndex == 0) {
        SetScreen(ReopenGameMenu);
        StopSoundFile(StatusSound);
        PlaySoundFile("wav\\ES016.wav", 0);
        RestartMusic(1);
    }
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
    if (HoverIndex == 0) DrawRegionCell(0, 0, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
        const char* name = GameState.FoxName;
        // The search is bounded by the array, so a name that fills FoxName without a closing zero
        // still gets a valid length.
        int length =
            static_cast<int>(std::find(name, name + sizeof GameState.FoxName, '\0') - name);
        PlatformTextOut(dc, 482, 23, name, length);
        PlatformReleaseDC(dc);
    }
    const int32_t values[6] = {GameState.ManaLevel, GameState.Mana, GameState.Fame,
                               GameState.Charm,     GameState.Sin,  GameState.Money};
    // Row i belongs to values[i]: the money, values[5], is drawn at y 442.
    const int rows[6] = {94, 165, 234, 304, 373, 442};
    for (int i = 0; i < 6; ++i)
        DrawDigits(ScreenImages[StatusDigits], 20, 14, values[i], 512, rows[i], DDBLTFAST_WAIT);
    PresentFrame();
    return 0;
}

int ItemListOpen() {
    ReleaseScreenImages();
    // The cells get a null action, so a click on an item chooses nothing; ItemPanelOpen clears the
    // old hot regions itself.
    ItemPanelOpen(nullptr, ReopenGameMenu);
    SetScreen(ItemListFrame);
    return 0;
}

int ItemListFrame() {
    // The step comes first because ItemPanelDraw reads the HoverIndex and SelectedItem it sets.
    ItemPanelStep();
    DrawSnapshot();
    ItemPanelDraw();
    PresentFrame();
    return 0;
}
