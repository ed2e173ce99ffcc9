// saveload.cpp: saving into and loading from the eleven slots, the save and
// load screens with their slot list, and the way a loaded game goes on.
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/figures.h"
#include "display/image_archive.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/rect.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "ui/hotregion.h"
#include "ui/text.h"

namespace {

const char* const ARCHIVE = "img\\syssl2.im4";
constexpr int SLOT_WIDTH = 220, SLOT_HEIGHT = 47;
constexpr int EXIT_X = 536, EXIT_Y = 429;
constexpr int EXIT_WIDTH = 88, EXIT_HEIGHT = 36; // of the demo's picture

// The top-left corners of slots 0..10 (HotRegions 1..11).
const int SlotPositions[SAVE_SLOT_COUNT][2] = {{32, 82},   {32, 155},  {32, 224},  {32, 296},
                                               {32, 364},  {386, 82},  {386, 155}, {386, 224},
                                               {386, 296}, {386, 364}, {213, 420}};

// "%s" in the format (UTF-8) replaced by each of the texts in turn.
std::string Fill(const char* format, const std::string& a, const std::string& b = "") {
    std::string text = B5(format);
    for (const std::string* s : {&a, &b}) {
        size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *s);
    }
    return text;
}

void CopyField(char* field, size_t size, const std::string& text) {
    size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

int LoadSlot(int slot) {
    SaveFile file;
    std::string name = SaveFileName(slot);
    switch (ReadSaveSlot(slot, &file)) {
    case SLOT_EMPTY:
        SlotHeaders[slot] = SlotHeader{};
        return 0;
    case SLOT_DAMAGED:
        PlatformMessageBox(Fill("%s檔案已損壞", name).c_str(), MessageText("取檔"), MB_OK);
        return 0;
    case SLOT_FROM_BACKUP:
        PlatformMessageBox(Fill("%s檔案已損壞，改讀備份檔%s", name, SaveBackupName(slot)).c_str(),
                           MessageText("取檔"), MB_OK);
        break;
    case SLOT_SOUND:
        break;
    }
    // Nothing of the game left behind goes on into the loaded one.
    ResetGame();
    ApplySaveFile(file);
    SlotHeaders[slot] = file.Header;
    return 1;
}

int WriteSlot(int slot) {
    SlotHeader header = {};
    std::memcpy(header.Name, GameState.FoxName, sizeof GameState.FoxName);
    header.Level = GameState.ManaLevel;
    PlatformLocalTime now = PlatformGetLocalTime();
    header.Year = now.year;
    header.Month = now.month;
    header.Day = now.day;
    header.Hour = now.hour;
    header.Minute = now.minute;
    const RunnerFrame* running = RunningEvent();
    CopyField(GameState.SavedEvent, sizeof GameState.SavedEvent,
              running && running->Name ? running->Name : "");
    // CurrentPlace may point into SavedPlace itself (after a load).
    CopyField(GameState.SavedPlace, sizeof GameState.SavedPlace,
              CurrentPlace ? std::string(CurrentPlace) : std::string(B5("靈狐洞")));
    SaveFile file;
    file.Header = header;
    CaptureRunningGame(&file);
    if (!WriteSaveSlot(slot, SaveFileBytes(file))) {
        PlatformMessageBox(Fill("%s無法寫入，遊戲沒有存檔", SaveFileName(slot)).c_str(),
                           MessageText("存檔"), MB_OK);
        return 0;
    }
    SlotHeaders[slot] = header;
    return 1;
}

void OpenSlotScreen(const char* background, ScreenProc step) {
    ReleaseScreenImages();
    ClearHotRegions();
    HoverIndex = -1;
    ReadSlotHeaders();
    ScreenBackground = LoadImageSurface(ARCHIVE, B5(background), 0);
    ScreenImages[0] = LoadImageSurface(ARCHIVE, B5("離開"), 0);
    // Without its picture the exit is still there to be clicked.
    SetExitRegion(0, ScreenImages[0], nullptr, EXIT_X, EXIT_Y, EXIT_WIDTH, EXIT_HEIGHT);
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        SetHotRect(slot + 1, nullptr, nullptr, SlotPositions[slot][0], SlotPositions[slot][1],
                   BoxRect{0, 0, SLOT_WIDTH, SLOT_HEIGHT});
    SetScreen(step);
}

void DrawBackground() {
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
}

// The hovered exit button, cut by the first four words of its entry as the
// source rectangle, as the slot screens always drew it.
void DrawHoveredExit() {
    const HotRegion& exit = HotRegionTable[0];
    if (HoverIndex != 0 || !exit.ImageIsSurface || !exit.Image) return;
    PlatformRect source{exit.Cols, exit.Rows, exit.CellWidth, exit.CellHeight};
    BlitSurfaceFast(BackBuffer, exit.X, exit.Y,
                    static_cast<PlatformSurface*>(const_cast<void*>(exit.Image)), &source,
                    DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}

} // namespace

int SaveSlot(int mode, int slot) {
    if (slot < 0 || slot > QUICK_SAVE_SLOT) return 0;
    if (mode == SAVE_READ_HEADER) {
        SlotHeaders[slot] = ReadSaveSlotHeader(slot);
        return 1;
    }
    return mode == SAVE_LOAD ? LoadSlot(slot) : WriteSlot(slot);
}

void ReadSlotHeaders() {
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        SaveSlot(SAVE_READ_HEADER, slot);
}

int OpenSaveScreen() {
    OpenSlotScreen("存入底", SaveScreenStep);
    return 0;
}

int OpenLoadScreen() {
    OpenSlotScreen("取檔底", LoadScreenStep);
    return 0;
}

int SaveScreenStep() {
    // The exit and slots 0..9: the day-start slot cannot be saved into.
    HitTestRegions(MousePos.x, MousePos.y, 11);
    if (MouseLeftClick) {
        if (HoverIndex == 0)
            SetScreen(SystemMenu);
        else if (HoverIndex > 0 && SaveSlot(SAVE_WRITE, HoverIndex - 1))
            SetScreen(MenuCaller);
        return 0;
    }
    DrawBackground();
    DrawHoveredExit();
    DrawSlotList();
    PresentFrame();
    return 0;
}

int LoadScreenStep() {
    HitTestRegions(MousePos.x, MousePos.y, 12);
    if (MouseLeftClick) {
        if (HoverIndex == 0)
            SetScreen(RunningEvent() ? SystemMenu : ShowTitle);
        else if (HoverIndex > 0 && SaveSlot(SAVE_LOAD, HoverIndex - 1))
            SetScreen(ResumeLoadedGame);
        return 0;
    }
    DrawBackground();
    DrawSlotList();
    DrawHoveredExit();
    PresentFrame();
    return 0;
}

void DrawSlotList() {
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    PlatformSetBkMode(dc, TRANSPARENT);
    const ColorRef white = PlatformRgb(255, 255, 255);
    PlatformSetTextColor(dc, white);
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
        const SlotHeader& h = SlotHeaders[slot];
        if (!h.Level) continue;
        int x = SlotPositions[slot][0], y = SlotPositions[slot][1];
        if (HoverIndex == slot + 1) PlatformSetTextColor(dc, PlatformRgb(128, 128, 255));
        PlatformTextOut(dc, x, y, h.Name, static_cast<int>(strnlen(h.Name, sizeof h.Name)));
        char date[64];
        int n = std::snprintf(date, sizeof date, OwnText("%4.4d年%2.2d月%2.2d日 %2.2d:%2.2d"),
                              h.Year, h.Month, h.Day, h.Hour, h.Minute);
        // The name stays as the save holds it; the date is in the shown
        // language.
        UseShownText(dc);
        if (n > 0)
            PlatformTextOut(dc, x + 55, y, date, n < int(sizeof date) ? n : int(sizeof date) - 1);
        dc->utf8 = false;
        PlatformSetTextColor(dc, white);
    }
    PlatformReleaseDC(dc);
}

int ResumeLoadedGame() {
    FreeAllImageRecords();
    ReleaseScreenImages();
    StopAllEvents();
    FreeLoadedEvents();
    FreeAllFigureAnimations();
    // An empty saved place is no place at all: the map then opens on map 1
    // instead of refusing "" as a village.
    CurrentPlace = GameState.SavedPlace[0] ? GameState.SavedPlace : nullptr;
    if (GameState.SavedEvent[0]) {
        const StoryEvent* event = FindResidentEvent(GameState.SavedEvent);
        if (event && StartEvent(event, nullptr, ReturnToMap, 1)) {
            SetScreen(EnterStoryClean);
            return 0;
        }
    }
    if (CurrentPlace) {
        SetScreen(ArriveAtPlace);
        return 0;
    }
    if (!StartPlaceEvent(ReturnToMap)) SetScreen(ReturnToMap);
    return 0;
}
