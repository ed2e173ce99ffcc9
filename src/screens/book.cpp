// book.cpp: the heavenly book, full-screen pages opened from the game menu
// and the workroom (the first stage always, the second once a story event
// has given the fox the book), and the notice of a new mana level.
#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/game_state.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "input/input.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/text.h"

namespace {

constexpr const char* Archive = "img\\book.im4";
constexpr const char* LevelArchive = "img\\levelup.im4";

enum BookSlot { Leave, NextAtRest, NextLit, SecondPage1, SecondPage2, PageDown, PageUp };

// The second-stage page BookFrame2 shows.
PlatformSurface** CurrentPage = nullptr;
// Where the level-up notice goes on.
ScreenProc LevelUpNext = nullptr;

void LoadIfEmpty(PlatformSurface** slot, const char* utf8Name) {
    if (!*slot) *slot = LoadImageSurface(Archive, B5(utf8Name), 0);
}

void RegisterLeave() {
    SetExitRegion(0, ScreenImages[Leave], MenuReturn, 545, 417, 80, 40);
}

// A click on a button with an action leaves the page (1); "離開" sounds.
bool FollowClick() {
    ScreenProc action = ClickedRegionAction();
    if (!action) return false;
    if (HoverIndex == 0) PlaySoundFile("wav\\ES016.wav", 0);
    SetScreen(action);
    return true;
}

} // namespace

int OpenBook() {
    ReleaseScreenImages();
    ClearHotRegions();
    SetScreen(BookPage1);
    PlaySoundFile("wav\\ES022.wav", 0);
    return 0;
}

int BookPage1() {
    ClearHotRegions();
    LoadIfEmpty(&ScreenBackground, "第一階底");
    LoadIfEmpty(&ScreenImages[Leave], "離開");
    LoadIfEmpty(&ScreenImages[NextAtRest], "第一階下一頁01");
    LoadIfEmpty(&ScreenImages[NextLit], "第一階下一頁02");
    RegisterLeave();
    if (GameState.Book) {
        SetHotRegion(1, ScreenImages[NextLit], BookPage2, 588, 251, 1, 1);
        // The page itself shows the button at rest; hovering draws it lit.
        if (ScreenBackground && ScreenImages[NextAtRest])
            BlitSurfaceFast(ScreenBackground, 588, 251, ScreenImages[NextAtRest], nullptr,
                            DDBLTFAST_WAIT);
    }
    SetScreen(BookFrame1);
    return 0;
}

int BookFrame1() {
    HitTestRegions(MousePos.x, MousePos.y, 2);
    if (FollowClick()) return 0;
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    PresentFrame();
    return 0;
}

int BookPage2() {
    LoadIfEmpty(&ScreenImages[SecondPage1], "第二階底1");
    LoadIfEmpty(&ScreenImages[PageDown], "下頁");
    LoadIfEmpty(&ScreenImages[SecondPage2], "第二階底2");
    LoadIfEmpty(&ScreenImages[PageUp], "上頁");
    PlaySoundFile("wav\\ES017.wav", 0);
    ClearHotRegions();
    RegisterLeave();
    SetHotRegion(1, ScreenImages[PageDown], BookPage3, 596, 309, 1, 1);
    SetHotRegion(2, ScreenImages[PageUp], OpenBook, 596, 189, 1, 1);
    CurrentPage = &ScreenImages[SecondPage1];
    SetScreen(BookFrame2);
    return 0;
}

int BookPage3() {
    ClearHotRegions();
    RegisterLeave();
    SetHotRegion(1, ScreenImages[PageUp], BookPage2, 595, 189, 1, 1);
    PlaySoundFile("wav\\ES017.wav", 0);
    CurrentPage = &ScreenImages[SecondPage2];
    SetScreen(BookFrame2);
    return 0;
}

int BookFrame2() {
    HitTestRegions(MousePos.x, MousePos.y, 3);
    if (FollowClick()) return 0;
    ClearBackBuffer();
    if (CurrentPage && *CurrentPage)
        BlitSurfaceFast(BackBuffer, 0, 0, *CurrentPage, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    PresentFrame();
    return 0;
}

int CheckManaLevelUp(ScreenProc next) {
    // A level beyond the table (from a damaged save) has no further level.
    int32_t level = GameState.ManaLevel;
    if (level < 0 || level >= 256) return 0;
    int32_t threshold = GameSettings.LevelThresholds[level];
    if (threshold <= 0 || GameState.Mana < threshold) return 0;
    GameState.ManaLevel = level + 1;
    LevelUpNext = next;
    SetScreen(LevelUpNotice);
    return 1;
}

int LevelUpNotice() {
    if (PlatformSurface* notice = LoadImageSurface(LevelArchive, B5("法力等級"), 0)) {
        BlitSurfaceFast(BackBuffer, 178, 151, notice, nullptr, DDBLTFAST_WAIT);
        DestroySurface(notice);
    }
    if (PlatformSurface* digits = LoadImageSurface(LevelArchive, B5("數字"), 0)) {
        DrawDigits(digits, 20, 30, GameState.ManaLevel, 400, 180, DDBLTFAST_WAIT);
        DestroySurface(digits);
    }
    PresentFrame();
    SetScreen(LevelUpWait);
    return 0;
}

int LevelUpWait() {
    if (MouseLeftClick) SetScreen(LevelUpNext);
    return 0;
}
