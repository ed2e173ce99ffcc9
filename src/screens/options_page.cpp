// options_page.cpp: the port's options page over the game: its rows, their
// values and how each changes, the page's drawing and its way back.
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/video.h"
#include "config/port_settings.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "input/dik.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "story/history.h"
#include "story/language_switch.h"
#include "story/skip.h"
#include "story/story_screen.h"
#include "ui/port_panel.h"
#include "ui/snapshot.h"
#include "ui/textentry.h"

namespace {

// One row: its label, the value shown and what a step (+1 forward, -1
// back) does. A row whose values are two (on and off) toggles either way.
struct OptionRow {
    const char* label; // UTF-8
    std::string (*value)();
    void (*step)(int direction);
};

std::string OnOff(bool on) {
    return OwnText(on ? OwnTextMark("開") : OwnTextMark("關"));
}

void Keep(const char* key, const std::string& value) {
    SetPortSetting(key, value);
    SavePortSettings();
}

// The window: "fit" (0) and the whole scales 1 to 3.
int WindowScale() {
    int scale = PortSettingInt("window-scale", 0);
    return scale >= 1 && scale <= 3 ? scale : 0;
}
std::string ScaleValue() {
    int scale = WindowScale();
    return scale ? std::to_string(scale) + OwnText("倍") : OwnText("符合螢幕");
}
void StepScale(int direction) {
    int scale = (WindowScale() + direction + 4) % 4;
    PlatformSetWindowScale(scale);
    // The size kept from the last run is the old scale's.
    SetPortSetting("window", "");
    Keep("window-scale", scale ? std::to_string(scale) : "fit");
}

std::string FullScreenValue() {
    return OnOff(PlatformFullScreen());
}
void StepFullScreen(int) {
    // Kept at the end of the run with the window's place, as Alt+Enter is.
    PlatformSetFullScreen(!PlatformFullScreen());
}

std::string SpeedValue() {
    static const char* const Words[AUTO_ADVANCE_SPEEDS] = {OwnTextMark("很慢"), OwnTextMark("慢"),
                                                           OwnTextMark("中"), OwnTextMark("快"),
                                                           OwnTextMark("很快")};
    return OwnText(Words[AutoAdvanceSpeed - 1]);
}
void StepSpeed(int direction) {
    int speed = AutoAdvanceSpeed + direction;
    AutoAdvanceSpeed = speed < 1 ? AUTO_ADVANCE_SPEEDS : speed > AUTO_ADVANCE_SPEEDS ? 1 : speed;
    Keep("auto-advance-speed", std::to_string(AutoAdvanceSpeed));
}

std::string SkipUnseenValue() {
    return OnOff(SkipUnseen);
}
void StepSkipUnseen(int) {
    SkipUnseen = !SkipUnseen;
    Keep("skip-unseen", SkipUnseen ? "1" : "0");
}

std::string HistoryValue() {
    return OnOff(HistoryEnabled);
}
void StepHistory(int) {
    HistoryEnabled = !HistoryEnabled;
    Keep("history", HistoryEnabled ? "1" : "0");
}

std::string QuickSaveValue() {
    return OnOff(QuickSaveEnabled);
}
void StepQuickSave(int) {
    QuickSaveEnabled = !QuickSaveEnabled;
    Keep("quick-save", QuickSaveEnabled ? "1" : "0");
}

std::string HintsValue() {
    return OnOff(NewPlayerHints);
}
void StepHints(int) {
    NewPlayerHints = !NewPlayerHints;
    Keep("hints", NewPlayerHints ? "1" : "0");
}

// The volumes are kept by the comforts in the next frame.
template <VolumeKind Kind> std::string VolumeValue() {
    return std::to_string(Volume(Kind));
}
template <VolumeKind Kind> void StepVolume(int direction) {
    SetVolume(Kind, Volume(Kind) + direction * VOLUME_STEP);
    if (Kind == VOLUME_EFFECTS) PlaySoundFile("wav\\bbb.wav", 0);
}

// The language: the game's own text and those the game folder offers. A
// step shows the game in the next one at once and keeps it; one that cannot
// be started (its catalogue damaged) is passed over, and the game's own
// text always can.
std::vector<std::string> Languages() {
    std::vector<std::string> codes = {""};
    for (const std::string& code : AvailableLanguages())
        codes.push_back(code);
    return codes;
}
std::string LanguageValue() {
    return LanguageName(LanguageCode());
}
void StepLanguage(int direction) {
    std::vector<std::string> codes = Languages();
    int n = static_cast<int>(codes.size()), at = 0;
    for (int i = 0; i < n; ++i)
        if (codes[static_cast<size_t>(i)] == LanguageCode()) at = i;
    for (int tried = 1; tried <= n; ++tried) {
        const std::string& code = codes[static_cast<size_t>((at + tried * direction + n * n) % n)];
        if (SwitchShownLanguage(code)) {
            Keep("language", code);
            return;
        }
    }
}

// The rows, top to bottom.
const OptionRow Rows[] = {
    {OwnTextMark("視窗大小"), ScaleValue, StepScale},
    {OwnTextMark("全螢幕"), FullScreenValue, StepFullScreen},
    {OwnTextMark("自動翻頁速度"), SpeedValue, StepSpeed},
    {OwnTextMark("也略過沒讀過的"), SkipUnseenValue, StepSkipUnseen},
    {OwnTextMark("對話記錄"), HistoryValue, StepHistory},
    {OwnTextMark("快速存檔"), QuickSaveValue, StepQuickSave},
    {OwnTextMark("新手提示"), HintsValue, StepHints},
    {OwnTextMark("音樂音量"), VolumeValue<VOLUME_MUSIC>, StepVolume<VOLUME_MUSIC>},
    {OwnTextMark("音效音量"), VolumeValue<VOLUME_EFFECTS>, StepVolume<VOLUME_EFFECTS>},
    {OwnTextMark("影片音量"), VolumeValue<VOLUME_VIDEO>, StepVolume<VOLUME_VIDEO>},
    {OwnTextMark("語言"), LanguageValue, StepLanguage},
};
constexpr int RowCount = static_cast<int>(sizeof Rows / sizeof Rows[0]);

// Where the page lies: a row of 26 pixels each under the title, and a
// margin below them.
constexpr int PageLeft = 80, PageRight = 560, RowStep = 26, TitleRoom = 56, FootRoom = 34;
constexpr int PageTop = (480 - (TitleRoom + RowCount * RowStep + FootRoom)) / 2;
constexpr int FirstRowY = PageTop + TitleRoom;
constexpr int PageBottom = FirstRowY + RowCount * RowStep + FootRoom;
constexpr int LabelX = PageLeft + 24, BackX = PageLeft + 220, ForwardX = PageRight - 44;
constexpr int ArrowWidth = 24;

int OptionsKey = DIK_F1;            // 0: none
ScreenProc Under = nullptr;         // the screen the page lies over
PlatformSurface* Picture = nullptr; // the picture it lay over
PortPanelStyle Style;
bool KeyWasDown = true, EscWasDown = true;

// The row and part under the mouse: part -1 back, +1 forward (the value
// counts as forward), 0 none.
int HoveredRow(int* part) {
    *part = 0;
    int x = MousePos.x, y = MousePos.y;
    if (y < FirstRowY || y >= FirstRowY + RowCount * RowStep || x < BackX || x >= PageRight - 20)
        return -1;
    *part = x < BackX + ArrowWidth ? -1 : 1;
    return (y - FirstRowY) / RowStep;
}

// The page may lie over any screen the game draws itself: not over the
// name entry, a video, the port's own panels or a screen without a
// picture yet.
bool MayOpen() {
    return !TextEntry.Active && !PlayingVideoPath() && !ScreenNow(ScreenPortPage) &&
           PlatformPicturesShown() > 0;
}

void Open() {
    Under = CurrentScreenProc;
    // A display set up again in another layout needs another copy.
    if (Picture && BackBuffer && Picture->layout != BackBuffer->layout) ReleaseOptionsPage();
    if (!Picture) Picture = CreateScreenSurface();
    CopyBackBufferTo(Picture);
    ImageRecord* panel = GameFileExists("img\\soundwav.im4")
                             ? LoadImageRecord("img\\soundwav.im4", B5("系統選項底"))
                             : nullptr;
    Style = PanelStyleOf(panel);
    if (panel) FreeImageRecord(panel);
    KeyWasDown = EscWasDown = true;
    SetScreen(OptionsPage);
}

// Back to the screen underneath, its picture as it left it: a screen that
// draws only when something changes shows it again as it was.
void Close() {
    if (Picture) BlitSurfaceFast(BackBuffer, 0, 0, Picture, nullptr, DDBLTFAST_WAIT);
    PresentFrame();
    SetScreen(Under);
}

bool NewPress(int code, bool* wasDown) {
    bool down = code > 0 && (KeyState[code] & 0x80) != 0;
    bool pressed = down && !*wasDown;
    *wasDown = down;
    return pressed;
}

void Centred(int y, const std::string& shown, ColorRef colour) {
    int w = PanelTextWidth(shown.c_str());
    DrawPanelText(BackBuffer, (PageLeft + PageRight - w) / 2, y, shown.c_str(), colour);
}

void Draw(int hovered, int part) {
    if (!Picture || BlitSurfaceFast(BackBuffer, 0, 0, Picture, nullptr, DDBLTFAST_WAIT) != DD_OK)
        ClearBackBuffer();
    DrawPortPanel(BackBuffer, PlatformRect{PageLeft, PageTop, PageRight, PageBottom}, Style);
    Centred(PageTop + 16, OwnText("遊戲選項"), Style.Text);
    const uint8_t* f = Style.Frame;
    PlatformRect rule{PageLeft + 20, PageTop + 42, PageRight - 20, PageTop + 43};
    FillSurface(BackBuffer, &rule, PixelValue(BackBuffer, f[0], f[1], f[2]));
    for (int r = 0; r < RowCount; ++r) {
        int y = FirstRowY + r * RowStep + 4;
        DrawPanelText(BackBuffer, LabelX, y, OwnText(Rows[r].label), Style.Text);
        ColorRef back = hovered == r && part < 0 ? Style.Hover : Style.Text;
        ColorRef forward = hovered == r && part > 0 ? Style.Hover : Style.Text;
        DrawPanelText(BackBuffer, BackX, y, ShownFromBig5(B5("〈")).c_str(), back);
        DrawPanelText(BackBuffer, ForwardX, y, ShownFromBig5(B5("〉")).c_str(), forward);
        std::string value = Rows[r].value();
        int w = PanelTextWidth(value.c_str());
        DrawPanelText(BackBuffer, (BackX + ArrowWidth + ForwardX - w) / 2, y, value.c_str(),
                      forward);
    }
}

} // namespace

void LoadOptionsKey() {
    int key = DikFromKeyName(PortSetting("options-key").c_str());
    OptionsKey = key ? key : DIK_F1;
    if (IsHotKey(OptionsKey)) OptionsKey = 0;
    int speed = PortSettingInt("auto-advance-speed", AUTO_ADVANCE_NORMAL);
    AutoAdvanceSpeed = speed >= 1 && speed <= AUTO_ADVANCE_SPEEDS ? speed : AUTO_ADVANCE_NORMAL;
}

bool IsOptionsKey(int code) {
    return OptionsKey && code == OptionsKey;
}

bool OptionsKeyOpensPage(bool (*pressed)(int code)) {
    if (!OptionsKey || !pressed(OptionsKey) || !MayOpen()) return false;
    Open();
    return true;
}

int OptionsPage() {
    bool key = NewPress(OptionsKey, &KeyWasDown);
    bool esc = NewPress(DIK_ESCAPE, &EscWasDown) && !IsHotKey(DIK_ESCAPE);
    if (key || esc || MouseRightClick) {
        Close();
        return 0;
    }
    int part = 0;
    int row = HoveredRow(&part);
    if (MouseLeftClick && row >= 0) Rows[row].step(part);
    Draw(row, part);
    PresentFrame();
    return 0;
}

void ReleaseOptionsPage() {
    DestroySurface(Picture);
    Picture = nullptr;
}
