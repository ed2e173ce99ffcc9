// history.cpp: the dialogue history: recording pages and choices, and the
// panel that lists them.
#include "story/history.h"

#include <cstring>

#include "display/display.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/settings.h"
#include "input/dik.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "story/story_screen.h"
#include "ui/game_font.h"
#include "ui/game_panel.h"
#include "ui/snapshot.h"
#include "ui/text.h"

// Holds one game day of pages and choices in a deque and runs the screen that scrolls through
// them. RecordDialoguePage and RecordChoice build entries and hand them to Append, which keeps the
// deque to a single day and a bounded length. OpenDialogueHistory paints Backdrop once and
// installs HistoryScreen, which turns input into a new HistoryFirst and redraws on each call.
// Heights are filled in by HistoryLastFirst, so it has to run before VisibleCount or Draw relies
// on them.
std::deque<HistoryEntry> DialogueHistory;
bool HistoryEnabled = false;
int HistoryFirst = 0;

namespace {

// The panel and what lies in it (640 x 480 picture coordinates).
constexpr PlatformRect Panel{40, 24, 600, 456};
// The text starts at column 64 and the entries lie between rows 40 and 440; the track has the same
// rows, so it is 400 pixels high.
constexpr int TextLeft = Panel.left + 24, TextTop = Panel.top + 16;
constexpr int TextBottom = Panel.bottom - 16;
constexpr int EntryGap = 10;
constexpr PlatformRect Track{Panel.right - 22, TextTop, Panel.right - 10, TextBottom};
constexpr int MinThumb = 16;
constexpr ColorRef ChoiceColour = PlatformRgb(128, 128, 255);

// Compared by address and not read through, so it may outlive the text it pointed to.
const char* LastRecordedPage = nullptr;
PlatformSurface* Backdrop = nullptr; // the dimmed picture with the panel
bool Dragging = false;               // the thumb follows the mouse
uint8_t KeysWere[3] = {};            // Page Up, Page Down, Esc last frame
uint32_t OpenedInFrame = 0;          // the wheel that opened it does not scroll it

// Takes the entry over. The day is compared with the newest entry alone, which is enough because
// the deque never mixes days.
void Append(HistoryEntry entry) {
    if (!DialogueHistory.empty() && DialogueHistory.back().Day != entry.Day)
        DialogueHistory.clear();
    DialogueHistory.push_back(std::move(entry));
    while (DialogueHistory.size() > static_cast<size_t>(HISTORY_MAX_ENTRIES))
        DialogueHistory.pop_front();
}

// Width of the dialogue's own box, so pages wrap as they did when shown.
int TextWidth() {
    // A missing or too wide box falls back to the room left of the track: 578 - 12 - 64 = 502
    // pixels.
    int w = GameSettings.TextRect[2] - GameSettings.TextRect[0];
    int room = Track.left - 12 - TextLeft;
    return w > 0 && w < room ? w : room;
}

int LineHeight() {
    return GameSettings.LineHeight > 0 ? GameSettings.LineHeight : 20;
}

// The arrow is added here and not stored, so it follows the encoding in use when the entry is
// drawn.
std::string ChoiceText(const HistoryEntry& e) {
    return (ShownAsUtf8() ? "→ " : B5("→ ")) + e.Text;
}

// Measures only entries whose Height is still negative, and takes the DC at the first of them, so
// repeated calls within a frame cost just a walk. Without a DC the heights stay -1 and EntryHeight
// counts one line.
void MeasureEntries() {
    PlatformDC* dc = nullptr;
    for (HistoryEntry& e : DialogueHistory) {
        if (e.Height >= 0) continue;
        if (!dc) {
            dc = PlatformGetDC(BackBuffer);
            if (!dc) return;
            if (GameFont) PlatformSelectFont(dc, GameFont);
            UseShownText(dc);
        }
        int h = LineHeight();
        // A choice keeps the single line set above, because Draw puts it out unwrapped with one
        // PlatformTextOut.
        if (!e.Choice) {
            // A page fits in the dialogue's box; a tall box measures it whole.
            BoxRect box{0, 0, TextWidth(), 1 << 20};
            MeasureTextBox(dc, box, e.Text.c_str(), LineHeight(), &h);
            if (h < LineHeight()) h = LineHeight();
        }
        e.Height = h;
    }
    if (dc) PlatformReleaseDC(dc);
}

// Halves every colour of the rectangle (made to fit the surface).
void Dim(PlatformSurface* s, PlatformRect r) {
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > s->width) r.right = s->width;
    if (r.bottom > s->height) r.bottom = s->height;
    MarkSurfaceWritten(s, r);
    int bytes = BytesPerPixel(s->layout);
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p =
            &s->pixels[static_cast<size_t>(y) * s->pitch + static_cast<size_t>(r.left) * bytes];
        for (int x = r.left; x < r.right; ++x, p += bytes) {
            if (s->layout == PixelLayout::RGB565 || s->layout == PixelLayout::RGB555) {
                uint16_t v = static_cast<uint16_t>(p[0] | p[1] << 8);
                // The shift drops the low bit of one colour into the top of the next; the mask
                // clears it. In RGB565, 0xFFFF becomes 0x7FFF and then 0x7BEF: 31, 63, 31 turn
                // into 15, 31, 15.
                v = static_cast<uint16_t>((v >> 1) &
                                          (s->layout == PixelLayout::RGB565 ? 0x7BEF : 0x3DEF));
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
            } else {
                for (int i = 0; i < 3; ++i)
                    p[i] = static_cast<uint8_t>(p[i] >> 1);
            }
        }
    }
}

// The surface is created once and reused by later openings. The dimming comes before the panel is
// drawn, or the panel would be darkened too. On failure without a Backdrop, Draw clears the screen
// instead.
bool MakeBackdrop() {
    if (!Backdrop) Backdrop = CreateScreenSurface();
    if (!Backdrop || !BackBuffer) return false;
    CopyBackBufferTo(Backdrop);
    Dim(Backdrop, PlatformRect{0, 0, 640, 480});
    // The panel is the dialogue box's, opaque where the entries lie: nothing
    // of the page behind shows through beside them.
    DrawGamePanel(Backdrop, Panel, GamePanelLook::Dialogue);
    const uint8_t* fill = GamePanelArt(GamePanelLook::Dialogue).Fill;
    FillSurface(Backdrop, &Track, PixelValue(Backdrop, fill[0] / 2, fill[1] / 2, fill[2] / 2));
    return true;
}

int EntryHeight(const HistoryEntry& e) {
    return (e.Height >= 0 ? e.Height : LineHeight()) + EntryGap;
}

void Close() {
    Dragging = false;
    SetScreen(StoryScreen);
}

// Reports the change from up to down, so a held key counts once. It also stores the state for the
// next frame, so it must run for each key on every frame.
bool NewPress(int i, uint8_t code) {
    bool down = (KeyState[code] & 0x80) != 0;
    bool was = KeysWere[i] != 0;
    KeysWere[i] = down ? 1 : 0;
    return down && !was;
}

// Entries from HistoryFirst that fit in the panel (at least one).
int VisibleCount() {
    int y = TextTop, n = 0;
    for (size_t i = static_cast<size_t>(HistoryFirst); i < DialogueHistory.size(); ++i) {
        int h = EntryHeight(DialogueHistory[i]);
        // The gap below the last entry need not fit. The test on n lets an entry taller than the
        // panel show alone; otherwise the page step would be 0 and Page Up could not move.
        if (n > 0 && y + h - EntryGap > TextBottom) break;
        y += h;
        ++n;
    }
    return n;
}

void Thumb(int* top, int* height) {
    // This call also measures the entries, which VisibleCount below needs.
    int last = HistoryLastFirst();
    int track = Track.bottom - Track.top;
    int total = static_cast<int>(DialogueHistory.size());
    // With 13 of 100 entries visible the thumb is 400 * 13 / 100 = 52 pixels high; at the last
    // position it starts at 40 + 348 = 388 and ends exactly at the track's bottom, 440.
    int h = total > 0 ? track * VisibleCount() / total : track;
    if (h < MinThumb) h = MinThumb;
    if (h > track) h = track;
    *height = h;
    *top = Track.top + (last > 0 ? (track - h) * HistoryFirst / last : 0);
}

// A positive step moves towards newer entries. The result is held between 0 and
// HistoryLastFirst(), so a step of 0 serves as a plain clamp.
void Scroll(int by) {
    int last = HistoryLastFirst();
    HistoryFirst += by;
    if (HistoryFirst > last) HistoryFirst = last;
    if (HistoryFirst < 0) HistoryFirst = 0;
}

void ScrollBarStep() {
    bool inTrack = MousePos.x >= Track.left && MousePos.x < Track.right &&
                   MousePos.y >= Track.top && MousePos.y < Track.bottom;
    // A drag has to begin inside the track, but then goes on wherever the mouse is until the
    // button is released.
    if (MouseLeftClick && inTrack) Dragging = true;
    if (!MouseLeftDown) Dragging = false;
    if (!Dragging) return;
    int top = 0, h = 0;
    Thumb(&top, &h);
    int room = Track.bottom - Track.top - h;
    int last = HistoryLastFirst();
    int at = MousePos.y - Track.top - h / 2;
    // Centres the thumb on the mouse and rounds to the nearest entry. With a 52 pixel thumb, last
    // 87 and the mouse at row 240, at is 174 and room 348, so 43.5 gives entry 44. Positions
    // outside the track are clamped by Scroll(0).
    HistoryFirst = room > 0 ? (at * last + room / 2) / room : 0;
    Scroll(0);
}

void Draw() {
    if (!Backdrop || BlitSurfaceFast(BackBuffer, 0, 0, Backdrop, nullptr, DDBLTFAST_WAIT) != DD_OK)
        ClearBackBuffer();
    int top = 0, h = 0;
    Thumb(&top, &h);
    PlatformRect thumb{Track.left + 1, top, Track.right - 1, top + h};
    const uint8_t* fill = GamePanelArt(GamePanelLook::Dialogue).Fill;
    // The thumb is halfway from the panel's fill to white and the track half the fill: a fill of
    // 100 gives 177 and 50.
    FillSurface(
        BackBuffer, &thumb,
        PixelValue(BackBuffer, (fill[0] + 255) / 2, (fill[1] + 255) / 2, (fill[2] + 255) / 2));
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    PlatformSetBkMode(dc, TRANSPARENT);
    if (GameFont) PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    int y = TextTop, shown = VisibleCount();
    for (int i = 0; i < shown; ++i) {
        const HistoryEntry& e = DialogueHistory[static_cast<size_t>(HistoryFirst + i)];
        if (e.Choice) {
            std::string text = ChoiceText(e);
            PlatformSetTextColor(dc, ChoiceColour);
            PlatformTextOut(dc, TextLeft, y, text.c_str(), static_cast<int>(text.size()));
        } else {
            PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
            BoxRect box{TextLeft, y, TextLeft + TextWidth(), y + e.Height};
            DrawTextBox(dc, box, e.Text.c_str(), LineHeight(), ColourQuotes);
        }
        y += EntryHeight(e);
    }
    PlatformReleaseDC(dc);
}

} // namespace

void ClearDialogueHistory() {
    DialogueHistory.clear();
    HistoryFirst = 0;
    LastRecordedPage = nullptr;
}

// A new text can start at the address of the old one, and without this its first page would pass
// for one already recorded.
void NoteNewDialogue() {
    LastRecordedPage = nullptr;
}

void RecordDialoguePage(const char* page, const char* rest) {
    if (!HistoryEnabled || !page || page == LastRecordedPage) return;
    LastRecordedPage = page;
    // A rest that lies before page is ignored, and the text is then taken up to its terminator.
    size_t n = rest && rest >= page ? static_cast<size_t>(rest - page) : std::strlen(page);
    HistoryEntry e;
    e.Text.assign(page, n);
    // The page break that ended the page is no part of what was shown.
    while (!e.Text.empty() && (e.Text.back() == '\r' || e.Text.back() == '\n'))
        e.Text.pop_back();
    // Runs after the line ends are stripped, so "Hello[BN]\r\n" is stored as "Hello". One mark at
    // most is removed.
    if (e.Text.size() >= 4 && e.Text.compare(e.Text.size() - 4, 4, "[BN]") == 0)
        e.Text.resize(e.Text.size() - 4);
    e.Day = GameState.DayCount;
    Append(std::move(e));
}

void RecordChoice(const char* text) {
    if (!HistoryEnabled || !text) return;
    HistoryEntry e;
    e.Text = text;
    e.Choice = true;
    e.Day = GameState.DayCount;
    Append(std::move(e));
}

bool OpenDialogueHistory() {
    if (!HistoryEnabled) return false;
    // Has to copy the back buffer now, before the panel's first Draw paints over it.
    MakeBackdrop();
    HistoryFirst = HistoryLastFirst();
    Dragging = false;
    OpenedInFrame = FrameCount;
    // The keys held as the panel opens are not new presses inside it.
    KeysWere[0] = KeyState[DIK_PRIOR] & 0x80 ? 1 : 0;
    KeysWere[1] = KeyState[DIK_NEXT] & 0x80 ? 1 : 0;
    KeysWere[2] = KeyState[DIK_ESCAPE] & 0x80 ? 1 : 0;
    SetScreen(HistoryScreen);
    return true;
}

int HistoryLastFirst() {
    MeasureEntries();
    int n = static_cast<int>(DialogueHistory.size());
    // One gap is added because each entry's height includes the gap below it, and the last one
    // needs none. With 30 pixel entries the room is 410, so 13 fit and 100 entries give 87.
    int room = TextBottom - TextTop + EntryGap;
    int first = n;
    // Entries from the newest back while they fit; the newest always counts.
    while (first > 0) {
        int h = EntryHeight(DialogueHistory[static_cast<size_t>(first - 1)]);
        if (first < n && h > room) break;
        room -= h;
        --first;
    }
    return first;
}

int HistoryScreen() {
    // A hot key on one of these keys stays the hot key's.
    bool pageUp = NewPress(0, DIK_PRIOR) && !IsHotKey(DIK_PRIOR);
    bool pageDown = NewPress(1, DIK_NEXT) && !IsHotKey(DIK_NEXT);
    bool esc = NewPress(2, DIK_ESCAPE) && !IsHotKey(DIK_ESCAPE);
    // Measures new entries before VisibleCount counts them.
    int last = HistoryLastFirst();
    int step = VisibleCount();
    int wheel = FrameCount == OpenedInFrame ? 0 : MouseWheel;
    if (MouseRightClick || esc) {
        Close();
    } else if ((wheel < 0 || pageDown) && HistoryFirst >= last) {
        Close();
    } else if (wheel != 0) {
        Scroll(-wheel);
    } else if (pageUp || pageDown) {
        Scroll(pageUp ? -step : step);
    } else {
        ScrollBarStep();
    }
    Draw();
    PresentFrame();
    return 0;
}

void ReleaseHistoryPicture() {
    DestroySurface(Backdrop);
    Backdrop = nullptr;
}
