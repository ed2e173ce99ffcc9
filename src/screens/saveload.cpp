// saveload.cpp: saving into and loading from the eleven slots, the save and
// load screens with their slot list, and the way a loaded game goes on.
// Beside each slot the port keeps its picture and play time
// (game/slot_info.h); the screens show those of the hovered slot between the
// two columns of the list.
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/figures.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/play_time.h"
#include "game/save_file.h"
#include "game/screen_images.h"
#include "game/slot_info.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/rect.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"
#include "ui/text.h"

namespace {

// Moves the running game into and out of save files and runs the two screens where a slot is
// picked. SaveSlot is the common entry: it checks the slot number and passes on to the header
// read, LoadSlot or WriteSlot. Both screens are laid out by OpenSlotScreen, after which their step
// procedures turn the region under the mouse into a slot. SlotHeaders is the shared copy of what
// the files hold, and DrawSlotList draws from it alone. Loading has two stages: LoadSlot applies
// the file, then ResumeLoadedGame clears away the old game and chooses where play goes on.
const char* const ARCHIVE = "img\\syssl2.im4";
// The clickable box of a slot, measured from its corner in SlotPositions. Slot 4 covers y 364 to
// 411 and slot 10 starts at y 420, so the boxes do not overlap; keep that when moving one.
constexpr int SLOT_WIDTH = 220, SLOT_HEIGHT = 47;
constexpr int EXIT_X = 536, EXIT_Y = 429;
constexpr int EXIT_WIDTH = 88, EXIT_HEIGHT = 36; // of the demo's picture

// The top-left corners of slots 0..10 (HotRegions 1..11).
const int SlotPositions[SAVE_SLOT_COUNT][2] = {{32, 82},   {32, 155},  {32, 224},  {32, 296},
                                               {32, 364},  {386, 82},  {386, 155}, {386, 224},
                                               {386, 296}, {386, 364}, {213, 420}};

// "%s" in the format (UTF-8) replaced by each of the texts in turn.
std::string Fill(const char* format, const std::string& a, const std::string& b = "") {
    // The search runs on the Big5 text. That works because the second byte of a Big5 character is
    // never as low as '%', so "%s" cannot match inside a character.
    std::string text = B5(format);
    for (const std::string* s : {&a, &b}) {
        size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *s);
    }
    return text;
}

// The slot whose info file waits for its picture (the day-start save, whose
// picture is the first page of the morning it resumes at), or -1.
int PendingPicture = -1;

// What the screens show of each slot beside its header: set when a slot
// screen opens.
struct SlotDetail {
    SlotInfoResult Info = SLOT_INFO_MISSING; // the slot's info file
    SlotInfo Kept;
    int32_t DayCount = 0;
    std::string Place; // Big5
};
SlotDetail Details[SAVE_SLOT_COUNT];
// The slot whose picture is in ScreenImages[SlotPictureImage], or -1.
int PictureShown = -1;
constexpr int SlotPictureImage = 1;

// The panel between the list's two columns: the picture, then the day, the
// place and the play time, each line centred.
constexpr int PanelCentreX = 319, PictureTop = 100, PanelLineTop = 194, PanelLineStep = 20;

// The picture of the game as the player saw it: the frozen picture behind
// the game menu and its pages, else the one shown last.
const PlatformSurface* PictureSource() {
    return ScreenNow(ScreenOverSnapshot) && MenuSnapshot ? MenuSnapshot : BackBuffer;
}

void TakePicture(const PlatformSurface* from, SlotInfo* info) {
    if (!from) return;
    CheckBackBuffer();
    info->Rgb = ShrinkPicture(PlatformPictureRgba(SurfacePicture(from)), 640, 480);
    info->Width = info->Rgb.empty() ? 0 : SLOT_PICTURE_WIDTH;
    info->Height = info->Rgb.empty() ? 0 : SLOT_PICTURE_HEIGHT;
}

// Writes the info file of a slot just saved; a failure costs only it.
void KeepSlotInfo(int slot, const std::vector<uint8_t>& bytes, const SlotInfo& info) {
    if (!WriteSlotInfo(slot, bytes, info))
        std::fprintf(stderr, "yunmira: %s could not be written; the save has no picture\n",
                     SlotInfoName(slot).c_str());
}

// The play time kept beside a slot file (0 without one).
uint64_t KeptPlayTime(int slot, const SaveFile& file) {
    SlotInfo info;
    return ReadSlotInfo(slot, SaveFileBytes(file), &info) == SLOT_INFO_SOUND ? info.PlayTimeMs : 0;
}

void ReadSlotDetails() {
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
        SlotDetail& d = Details[slot];
        d = SlotDetail{};
        SaveFile file;
        SlotReadResult r = ReadSaveSlot(slot, &file);
        if (r != SLOT_SOUND && r != SLOT_FROM_BACKUP) continue;
        d.Info = ReadSlotInfo(slot, SaveFileBytes(file), &d.Kept);
        d.DayCount = file.State.DayCount;
        const char* place = file.State.SavedPlace;
        d.Place.assign(place, strnlen(place, sizeof file.State.SavedPlace));
    }
    PictureShown = -1;
}

// Cuts the text to size - 1 bytes and fills the rest with zeros, so the field is always terminated
// and keeps nothing of an older, longer name. With size 8, "abc" gives 3 bytes and 5 zeros, while
// a text of 8 bytes gives 7 and one zero. The size must not be 0.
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
    StartPlayClock(KeptPlayTime(slot, file));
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
    std::vector<uint8_t> bytes = SaveFileBytes(file);
    if (!WriteSaveSlot(slot, bytes)) {
        PlatformMessageBox(Fill("%s無法寫入，遊戲沒有存檔", SaveFileName(slot)).c_str(),
                           MessageText("存檔"), MB_OK);
        return 0;
    }
    SlotInfo info;
    info.PlayTimeMs = PlayTimeMs;
    if (slot == DAY_START_SLOT)
        PendingPicture = slot;
    else
        TakePicture(PictureSource(), &info);
    KeepSlotInfo(slot, bytes, info);
    SlotHeaders[slot] = header;
    return 1;
}

void OpenSlotScreen(const char* background, ScreenProc step) {
    ReleaseScreenImages();
    ClearHotRegions();
    HoverIndex = -1;
    ReadSlotHeaders();
    ReadSlotDetails();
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
    // Image is an untyped pointer, so the cast below is valid only when ImageIsSurface is set.
    if (HoverIndex != 0 || !exit.ImageIsSurface || !exit.Image) return;
    PlatformRect source{exit.Cols, exit.Rows, exit.CellWidth, exit.CellHeight};
    BlitSurfaceFast(BackBuffer, exit.X, exit.Y,
                    static_cast<PlatformSurface*>(const_cast<void*>(exit.Image)), &source,
                    DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}

} // namespace

int SaveSlot(int mode, int slot) {
    // The slot also indexes SlotHeaders, so this check must stay ahead of all three modes.
    if (slot < 0 || slot > QUICK_SAVE_SLOT) return 0;
    if (mode == SAVE_READ_HEADER) {
        SlotHeaders[slot] = ReadSaveSlotHeader(slot);
        return 1;
    }
    // Any mode other than the two tested ends up writing.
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
    DrawHoveredSlotDetail();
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
    DrawHoveredSlotDetail();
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

namespace {

// The slot's picture as a surface of the display's layout; null without one.
PlatformSurface* PictureSurface(const SlotInfo& info) {
    if (info.Width <= 0 || info.Height <= 0) return nullptr;
    PlatformSurface* surface = CreatePlainSurface(info.Width, info.Height);
    if (!surface) return nullptr;
    ImageRecord picture;
    picture.Width = info.Width;
    picture.Height = info.Height;
    picture.DataSize = static_cast<uint32_t>(info.Width * info.Height * 4);
    picture.Pixels.resize(picture.DataSize);
    for (size_t i = 0, n = size_t(info.Width) * size_t(info.Height); i < n; ++i) {
        picture.Pixels[4 * i] = info.Rgb[3 * i + 2];
        picture.Pixels[4 * i + 1] = info.Rgb[3 * i + 1];
        picture.Pixels[4 * i + 2] = info.Rgb[3 * i];
        picture.Pixels[4 * i + 3] = 255;
    }
    CopyRecordToSurface(surface, 0, 0, &picture, nullptr);
    return surface;
}

void CentredLine(PlatformDC* dc, int y, const std::string& big5) {
    int n = static_cast<int>(big5.size()), w = 0, h = 0;
    PlatformGetTextExtent(dc, big5.c_str(), n, &w, &h);
    PlatformTextOut(dc, PanelCentreX - w / 2, y, big5.c_str(), n);
}

} // namespace

void DrawHoveredSlotDetail() {
    int slot = HoverIndex - 1;
    if (slot < 0 || slot >= SAVE_SLOT_COUNT || !SlotHeaders[slot].Level) return;
    const SlotDetail& d = Details[slot];
    // A slot the game saved without the port's file shows as it always did.
    if (d.Info == SLOT_INFO_MISSING) return;
    if (PictureShown != slot) {
        DestroySurface(ScreenImages[SlotPictureImage]);
        ScreenImages[SlotPictureImage] = PictureSurface(d.Kept);
        PictureShown = slot;
    }
    // A frame in the light blue of the hovered slot's text, the picture in
    // it, or black where a damaged file left none.
    const int w = SLOT_PICTURE_WIDTH, h = SLOT_PICTURE_HEIGHT;
    const int left = PanelCentreX - w / 2;
    PlatformRect frame{left - 1, PictureTop - 1, left + w + 1, PictureTop + h + 1};
    PlatformRect inside{left, PictureTop, left + w, PictureTop + h};
    FillSurface(BackBuffer, &frame, PixelValue(BackBuffer, 128, 128, 255));
    FillSurface(BackBuffer, &inside, 0);
    if (PlatformSurface* picture = ScreenImages[SlotPictureImage])
        BlitSurfaceFast(BackBuffer, left + (w - picture->width) / 2,
                        PictureTop + (h - picture->height) / 2, picture, nullptr, DDBLTFAST_WAIT);
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    UseShownText(dc);
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(128, 128, 255));
    char day[64];
    std::snprintf(day, sizeof day, OwnText("第%d天"), d.DayCount);
    CentredLine(dc, PanelLineTop, day);
    CentredLine(dc, PanelLineTop + PanelLineStep, ShownFromBig5(d.Place));
    if (d.Info == SLOT_INFO_SOUND)
        CentredLine(dc, PanelLineTop + 2 * PanelLineStep, PlayTimeText(d.Kept.PlayTimeMs));
    PlatformReleaseDC(dc);
}

void TakePendingSlotPicture() {
    if (PendingPicture < 0) return;
    // The game was left before the morning showed itself.
    if (!PlayClockRunning) PendingPicture = -1;
    if (PendingPicture < 0 || !ScreenNow(ScreenWaitsForPlayer)) return;
    int slot = PendingPicture;
    PendingPicture = -1;
    SaveFile file;
    if (ReadSaveSlot(slot, &file) != SLOT_SOUND) return;
    std::vector<uint8_t> bytes = SaveFileBytes(file);
    SlotInfo info;
    if (ReadSlotInfo(slot, bytes, &info) != SLOT_INFO_SOUND) return;
    TakePicture(BackBuffer, &info);
    KeepSlotInfo(slot, bytes, info);
}

bool SlotPictureWaiting() {
    return PendingPicture >= 0;
}

void DropPendingSlotPicture() {
    PendingPicture = -1;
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
