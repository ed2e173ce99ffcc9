// comforts.cpp: the keys of the port's comforts, their notices and the
// screenshots.
#include "app/comforts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/sound.h"
#include "config/port_settings.h"
#include "display/display.h"
#include "draw/dc.h"
#include "frame/frame.h"
#include "input/dik.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/png.h"
#include "platform/rect.h"
#include "screens/screens.h"
#include "story/event_runner.h"
#include "story/history.h"
#include "story/seen_pages.h"
#include "story/skip.h"
#include "story/story_screen.h"
#include "ui/game_font.h"
#include "ui/game_panel.h"
#include "ui/hotregion.h"
#include "ui/notice.h"
#include "ui/text.h"
#include "ui/textentry.h"

ComfortSwitches Comforts;
std::string LastScreenshot;

namespace {

uint8_t KeysWere[256] = {};
// The volumes as the settings file holds them.
int KeptVolumes[VOLUME_KINDS] = {100, 100, 100};
const char* const VolumeSettings[VOLUME_KINDS] = {"music-volume", "effects-volume", "video-volume"};
bool ShotWanted = false;

// The part of BackBuffer under the notice, put back after presenting.
PlatformRect NoticeRect;
// Empty means that nothing is covered; PutBackUnder relies on this.
std::vector<uint8_t> UnderNotice;

// The notice's picture, made again when its text or the language changes.
PanelPicture NoticePicture;
std::string NoticePictureText;
unsigned NoticePictureLanguage = 0;

// The developer keys of the game's screens (F, K+Y, K+U, P+U, M, M+N,
// D+G+6+9, D+G, Left Shift).
const uint8_t DeveloperKeys[] = {DIK_F, DIK_K, DIK_Y, DIK_U, DIK_P,      DIK_M,
                                 DIK_N, DIK_D, DIK_G, 0x07,  0x0A /*9*/, DIK_LSHIFT};

// The high bit of a key's byte is set while the key is down.
bool Down(int code) {
    return (KeyState[code] & 0x80) != 0;
}

// One key of a combination is enough: with K held alone, F12 and the other comfort keys already do
// nothing.
bool GameKeyHeld() {
    for (uint8_t k : HotKeys)
        if (Down(k)) return true;
    for (uint8_t k : DeveloperKeys)
        if (Down(k)) return true;
    return false;
}

// A new press of one of our keys, unless a hot key has it.
bool Pressed(int code) {
    return Down(code) && !KeysWere[code] && !IsHotKey(code);
}

// A new press of a key that is none of the comforts' own on a dialogue
// page (A, S, Ctrl and the options key leave auto-advance on).
bool OtherNewPress() {
    for (int code = 1; code < 256; ++code) {
        bool ours = !IsHotKey(code) && (code == DIK_A || code == DIK_S || code == DIK_LCONTROL ||
                                        code == DIK_RCONTROL || IsOptionsKey(code));
        if (Down(code) && !KeysWere[code] && !ours) return true;
    }
    return false;
}

bool CtrlHeld() {
    return (Down(DIK_LCONTROL) && !IsHotKey(DIK_LCONTROL)) ||
           (Down(DIK_RCONTROL) && !IsHotKey(DIK_RCONTROL));
}

// The save screen is reached from a dialogue page through its menu button,
// then the game menu and its system menu.
bool SaveScreenReachable() {
    if (!ScreenNow(ScreenQuickSave)) return false;
    if (ScreenNow(ScreenMenuOverCaller))
        return (ScreenTraitsOf(MenuCaller) & ScreenBackToDialogue) != 0;
    return HotRegionTable[1].Image != nullptr;
}

// Switches auto-advance and keeps the choice; false when it could not be
// kept (a full disk, a per-game folder that cannot be made).
bool SetAutoAdvance(bool on) {
    if (AutoAdvanceOn == on) return true;
    AutoAdvanceOn = on;
    AutoAdvanceElapsed = 0;
    SetPortSetting("auto-advance", on ? "1" : "0");
    return SavePortSettings();
}

bool Setting(const char* key, bool fallback) {
    return PortSettingInt(key, fallback ? 1 : 0) != 0;
}

// "screenshots\YYYYMMDD-HHMMSS.png" beside the saves, with "-2", "-3" ...
// when that second's name is taken (by a picture or by anything else).
void WriteScreenshot() {
    std::vector<uint8_t> png;
    if (!MakeGameSubfolder("screenshots") ||
        !EncodePngRgba(640, 480, PlatformPictureRgba(SurfacePicture(BackBuffer)).data(), &png)) {
        ShowComfortNotice(OwnText("無法儲存截圖"));
        return;
    }
    PlatformLocalTime t = PlatformGetLocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string path;
    for (int n = 1; n < 1000 && path.empty(); ++n) {
        std::string name = std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        if (GameFileStatus(("screenshots\\" + name).c_str()) == GAME_FILE_MISSING)
            path = "screenshots\\" + name;
    }
    if (path.empty() || !WriteGameFileAtomic(path.c_str(), png.data(), png.size())) {
        ShowComfortNotice(OwnText("無法儲存截圖"));
        return;
    }
    LastScreenshot = path;
    ShowComfortNotice(OwnText("截圖：") + path.substr(path.find('\\') + 1));
}

// Copies the rectangle row by row into a packed buffer, since the surface's pitch can be wider
// than the row. A notice of 100 x 24 at 4 bytes a pixel has rows of 400 bytes and needs 9600 in
// all. Nothing is clipped here, so the rectangle must lie inside BackBuffer.
void SaveUnder(const PlatformRect& r) {
    NoticeRect = r;
    int bytes = BytesPerPixel(BackBuffer->layout);
    size_t row = static_cast<size_t>(r.right - r.left) * bytes;
    UnderNotice.resize(row * static_cast<size_t>(r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&UnderNotice[row * static_cast<size_t>(y - r.top)],
                    &BackBuffer->pixels[static_cast<size_t>(y) * BackBuffer->pitch +
                                        static_cast<size_t>(r.left) * bytes],
                    row);
}

void PutBackUnder() {
    if (UnderNotice.empty() || !BackBuffer) return;
    const PlatformRect& r = NoticeRect;
    int bytes = BytesPerPixel(BackBuffer->layout);
    size_t row = static_cast<size_t>(r.right - r.left) * bytes;
    MarkSurfaceWritten(BackBuffer, r);
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&BackBuffer->pixels[static_cast<size_t>(y) * BackBuffer->pitch +
                                        static_cast<size_t>(r.left) * bytes],
                    &UnderNotice[row * static_cast<size_t>(y - r.top)], row);
    // Emptied so that the same pixels are not put back a second time over a newer picture.
    UnderNotice.clear();
}

void DrawNotice() {
    if (NoticePictureText != NoticeText || NoticePictureLanguage != LanguageGeneration()) {
        NoticePicture = MakeTextPanel(NoticeText, GamePanelLook::Parchment);
        NoticePictureText = NoticeText;
        NoticePictureLanguage = LanguageGeneration();
    }
    int left = std::max(NoticeRight - NoticePicture.Width, 0);
    PlatformRect r{left, NoticeTop, std::min(left + NoticePicture.Width, 640),
                   std::min(NoticeTop + NoticePicture.Height, 480)};
    SaveUnder(r);
    DrawPanelPicture(BackBuffer, left, NoticeTop, NoticePicture);
}

void Overlay(bool before) {
    if (!BackBuffer) return;
    if (!before) {
        PutBackUnder();
        return;
    }
    // The picture as shown, without the notice over it.
    if (ShotWanted) {
        ShotWanted = false;
        WriteScreenshot();
    }
    if (NoticeShowing()) DrawNotice();
}

void QuickSaveKey() {
    if (!SaveScreenReachable()) return;
    if (QuickSave()) ShowComfortNotice(OwnText("快速存檔完成"));
}

void QuickLoadKey() {
    if (!ScreenNow(ScreenQuickLoad)) return;
    if (!QuickSaveExists()) {
        ShowComfortNotice(OwnText("沒有快速存檔"));
        return;
    }
    AskQuickLoad();
}

} // namespace

void ShowComfortNotice(const std::string& shown) {
    ShowNotice(shown);
}

void LoadComfortSettings() {
    HistoryEnabled = Setting("history", true);
    QuickSaveEnabled = Setting("quick-save", true);
    Comforts.Screenshots = Setting("screenshots", true);
    Comforts.AutoAdvanceKey = Setting("auto-advance-key", true);
    Comforts.Skip = Setting("skip", true);
    SkipUnseen = Setting("skip-unseen", false);
    SkipHeld = SkipToggled = false;
    LoadSeenPages();
    LoadOptionsKey();
    Comforts.TurnPageAnywhere = Setting("turn-page-anywhere", true);
    DialogueTurnAnywhere = Comforts.TurnPageAnywhere;
    DialogueKeyTurn = false;
    NewPlayerHints = Setting("hints", true);
    MenuTabStays = Setting("menu-tab-stays", true);
    StatusOverlayBacking = Setting("stats-backing", true);
    AutoAdvanceOn = Comforts.AutoAdvanceKey && Setting("auto-advance", false);
    std::memset(KeysWere, 0, sizeof KeysWere);
    // The notices and screenshots are laid over every picture shown.
    ClearNotice();
    PresentOverlay = Overlay;
}

void LoadVolumeSettings() {
    for (int k = 0; k < VOLUME_KINDS; ++k) {
        auto kind = static_cast<VolumeKind>(k);
        SetVolume(kind, PortSettingInt(VolumeSettings[k], 100));
        KeptVolumes[k] = Volume(kind);
    }
}

namespace {

void KeepChangedVolumes() {
    bool changed = false;
    for (int k = 0; k < VOLUME_KINDS; ++k) {
        int now = Volume(static_cast<VolumeKind>(k));
        if (now == KeptVolumes[k]) continue;
        KeptVolumes[k] = now;
        SetPortSetting(VolumeSettings[k], std::to_string(now));
        changed = true;
    }
    if (changed && !SavePortSettings()) ShowComfortNotice(OwnText("無法儲存設定"));
}

} // namespace

void RunComforts() {
    KeepChangedVolumes();
    CountDownNotice(static_cast<int>(FrameTime));
    bool blocked = TextEntry.Active || GameKeyHeld();
    // On a dialogue page a click or any key but A (which switches it) stops
    // auto-advance; picking a choice, or keys on other screens, do not.
    if (AutoAdvanceOn && ScreenNow(ScreenDialoguePage) &&
        (MouseLeftClick || MouseRightClick || OtherNewPress()) && !SetAutoAdvance(false))
        ShowComfortNotice(OwnText("無法儲存設定"));
    SkipHeld = Comforts.Skip && !blocked && CtrlHeld();
    // S's skipping goes on while the story runs; anywhere else the game
    // waits for the player.
    if (SkipToggled && !ScreenNow(ScreenSkips)) SkipToggled = false;
    if (!blocked) {
        if (Comforts.Screenshots && Pressed(DIK_F12)) ShotWanted = true;
        OptionsKeyOpensPage(Pressed);
        if (QuickSaveEnabled && Pressed(DIK_F2)) QuickSaveKey();
        if (QuickSaveEnabled && Pressed(DIK_F3)) QuickLoadKey();
        if (ScreenNow(ScreenDialoguePage) && Comforts.TurnPageAnywhere && !Down(DIK_LMENU) &&
            !Down(DIK_RMENU) && (Pressed(DIK_SPACE) || Pressed(DIK_RETURN)))
            DialogueKeyTurn = true; // (Alt+Enter is full screen's)
        if (ScreenNow(ScreenDialoguePage) && Comforts.AutoAdvanceKey && Pressed(DIK_A)) {
            bool kept = SetAutoAdvance(!AutoAdvanceOn);
            ShowComfortNotice(
                std::string(AutoAdvanceOn ? OwnText("自動翻頁：開") : OwnText("自動翻頁：關")) +
                (kept ? "" : OwnText("（無法儲存設定）")));
        }
        if (ScreenNow(ScreenDialoguePage) && Comforts.Skip && Pressed(DIK_S)) {
            SkipToggled = !SkipToggled;
            ShowComfortNotice(
                OwnText(SkipToggled ? OwnTextMark("略過已讀：開") : OwnTextMark("略過已讀：關")));
        }
        if (ScreenNow(ScreenHistory) && HistoryEnabled && (MouseWheel > 0 || Pressed(DIK_PRIOR)))
            OpenDialogueHistory();
    }
    std::memcpy(KeysWere, KeyState, sizeof KeysWere);
}
