// status_overlay.cpp: the stats shown while F is held.
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "platform/big5.h"
#include "story/story_screen.h"

void DrawStatusOverlay() {
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(0, 255, 0));
    struct Line {
        const char* label;
        int32_t value;
    };
    const Line lines[] = {{B5("錢："), GameState.Money},   {B5("天書："), GameState.Book},
                          {B5("法力："), GameState.Mana},  {B5("名氣："), GameState.Fame},
                          {B5("魅力："), GameState.Charm}, {B5("罪孽："), GameState.Sin}};
    int y = 20;
    for (const Line& l : lines) {
        char text[64];
        int n = std::snprintf(text, sizeof text, "%s%d", l.label, l.value);
        PlatformTextOut(dc, 0, y, text, n);
        y += 20;
    }
    PlatformReleaseDC(dc);
}
