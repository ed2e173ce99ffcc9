// status_overlay.cpp: the stats shown while F is held.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "draw/blend.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "story/story_screen.h"
#include "ui/game_panel.h"
#include "ui/text.h"

// Draws six values of GameState as green lines on BackBuffer, with a panel under them when
// StatusOverlayBacking is set. The lines are formatted and measured first, since the widest one
// sets the panel's width, and DrawBacking returns the x where the text then starts. The panel's
// pixels are kept between calls and built again when its size changes.
bool StatusOverlayBacking = true;

namespace {

constexpr int LineStep = 20, FirstLine = 20;
constexpr int BackingLeft = 4;

// The backing's picture, kept while its size stays.
std::vector<uint8_t> Backing;
int BackingWidth = 0, BackingHeight = 0;

// The text keeps clear of the frame and of what the corners hold.
int Margin(const PanelArt& art) {
    // At least Corner, and at least 4 pixels more than either side inset: insets of 6 and a Corner
    // of 12 give max(6, 6, 8) + 4 = 12.
    return std::max({art.Inset[0], art.Inset[2], art.Corner - 4}) + 4;
}

// Under lines of text of the width, the first at FirstLine; returns where
// the text starts.
int DrawBacking(int textWidth, int lines) {
    const PanelArt& art = GamePanelArt(GamePanelLook::Dialogue);
    int margin = Margin(art);
    int w = 2 * margin + textWidth;
    // The last line does not need its whole step: six lines take 6 * 20 - 4 = 116 rows between the
    // margins.
    int h = 2 * margin + lines * LineStep - 4;
    if (w != BackingWidth || h != BackingHeight) {
        Backing = PanelPixels(art, w, h);
        BackingWidth = w;
        BackingHeight = h;
    }
    BlendPixels(BackBuffer, BackingLeft, std::max(FirstLine - margin, 0), Backing.data(), w, h,
                w * 4);
    return BackingLeft + margin;
}

} // namespace

void DrawStatusOverlay() {
    struct Line {
        const char* label;
        int32_t value;
    };
    const Line lines[] = {{OwnText("錢："), GameState.Money},   {OwnText("天書："), GameState.Book},
                          {OwnText("法力："), GameState.Mana},  {OwnText("名氣："), GameState.Fame},
                          {OwnText("魅力："), GameState.Charm}, {OwnText("罪孽："), GameState.Sin}};
    char texts[6][64];
    int lengths[6];
    for (int i = 0; i < 6; ++i) {
        int n = std::snprintf(texts[i], sizeof texts[i], "%s%d", lines[i].label, lines[i].value);
        // snprintf returns the length the whole text would have had, or a negative number on
        // failure; the clamp keeps it within the 63 bytes the buffer can hold before its zero.
        lengths[i] = std::clamp(n, 0, static_cast<int>(sizeof texts[i]) - 1);
    }
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(0, 255, 0));
    UseShownText(dc);
    int x = 0;
    if (StatusOverlayBacking) {
        int widest = 0;
        for (int i = 0; i < 6; ++i) {
            int w = 0, h = 0;
            PlatformGetTextExtent(dc, texts[i], lengths[i], &w, &h);
            widest = std::max(widest, w);
        }
        x = DrawBacking(widest, 6);
    }
    for (int i = 0; i < 6; ++i)
        PlatformTextOut(dc, x, FirstLine + i * LineStep, texts[i], lengths[i]);
    PlatformReleaseDC(dc);
}
