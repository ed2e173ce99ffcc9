// faxsys_tvx.cpp: fuzz target of the game settings "faxsys.tvx": a record
// that reads is written again to the same bytes, and its layout is used as
// the story screen uses it: the game font at its height, dialogue pages in
// its text rectangle with its line height (every page must move on), and
// choice rows from its top at its line pitch; then the demo game's first
// day is played with it on the story screen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "draw/dc.h"
#include "draw/surface.h"
#include "game/game_state.h"
#include "game/settings.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "tests/fuzz/support.h"
#include "ui/game_font.h"
#include "ui/text.h"

namespace {

PlatformSurface* Surface = nullptr;

// The game font of each height asked for, kept: making a font is slow and
// inputs share their heights. The game makes one; the target keeps at most
// 64 and then starts again.
struct FontCache {
    std::map<int32_t, PlatformFont*> fonts;
    void Clear() {
        for (auto& [height, font] : fonts)
            PlatformDeleteFont(font);
        fonts.clear();
    }
    ~FontCache() { Clear(); }
} Fonts;

PlatformFont* FontFor(int32_t height) {
    auto it = Fonts.fonts.find(height);
    if (it != Fonts.fonts.end()) return it->second;
    if (Fonts.fonts.size() >= 64) Fonts.Clear();
    return Fonts.fonts[height] = PlatformCreateFont(height, B5("新細明體"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartDemoGame();
    Surface = CreateSurface(640, 480, PixelLayout::RGB565);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    GameSettingsRecord s;
    if (!ParseGameSettings(bytes, &s)) return 0;
    std::vector<uint8_t> again = GameSettingsBytes(s);
    FUZZ_CHECK(again.size() == GAME_SETTINGS_BYTES);
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin()));
    ClampGameSettingsLayout(&s); // as the game reads it

    PlatformFont* font = FontFor(s.FontHeight);
    PlatformDC* dc = PlatformGetDC(Surface);
    FUZZ_CHECK(dc != nullptr);
    if (font) PlatformSelectFont(dc, font);
    BoxRect box{s.TextRect[0], s.TextRect[1], s.TextRect[2], s.TextRect[3]};
    const char* text = B5("「你好」AAAAAAAA，今天也要好好修煉。[BN]第二頁\r\nthe third line");
    int pages = 0;
    for (const char* page = text; page && *page; ++pages) {
        const char* rest = DrawTextBox(dc, box, page, s.LineHeight, ColourQuotes);
        FUZZ_CHECK(!rest || rest > page);
        page = rest;
    }
    for (int row = 0; row < 8; ++row) {
        int64_t y = int64_t{s.TextRect[1]} + int64_t{row} * s.LineHeight;
        int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
        const char* option = B5("去市集看看");
        PlatformTextOut(dc, s.TextRect[0], clamped, option, static_cast<int>(std::strlen(option)));
    }
    PlatformReleaseDC(dc);

    // Played: the demo's first day on the story screen with this layout,
    // its pages turned, and the heavenly book's level rule on its table.
    PlatformFont* gameFont = GameFont;
    GameSettingsRecord gameSettings = GameSettings;
    GameSettings = s;
    if (font) GameFont = font;
    ResetGameState();
    SetScreen(StartNewDay);
    FuzzRunFrames(3);
    FuzzRunFrames(2, 0, 320, 420);
    FuzzRunFrames(2, 0, 320, 420);
    GameState.Mana = size > 0 && data[0] & 1 ? INT32_MAX : INT32_MIN;
    GameState.ManaLevel = size > 1 ? data[1] : 1;
    if (CheckManaLevelUp(ReturnToMap)) FuzzRunFrames(2);
    GameSettings = gameSettings;
    GameFont = gameFont;
    return 0;
}
