// status_overlay.cpp: the stats shown while F is held.
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "story/story_screen.h"
#include "ui/text.h"

void DrawStatusOverlay() {
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(0, 255, 0));
    struct Line {
        const char* label;
        int32_t value;
    };
    UseShownText(dc);
    const Line lines[] = {{OwnText("錢："), GameState.Money},   {OwnText("天書："), GameState.Book},
                          {OwnText("法力："), GameState.Mana},  {OwnText("名氣："), GameState.Fame},
                          {OwnText("魅力："), GameState.Charm}, {OwnText("罪孽："), GameState.Sin}};
    int y = 20;
    for (const Line& l : lines) {
        char text[64];
        int n = std::snprintf(text, sizeof text, "%s%d", l.label, l.value);
        PlatformTextOut(dc, 0, y, text, n);
        y += 20;
    }
    PlatformReleaseDC(dc);
}
