// game_font.cpp: the game font's life.
#include "ui/game_font.h"
#include "platform/font.h"

#include "lang/language.h"

PlatformFont* GameFont = nullptr;

namespace {

// The game's named face, lending its characters to a language's face.
PlatformFont* NamedFace = nullptr;

} // namespace

void CreateGameFont(int height, const char* faceNameBig5) {
    DeleteGameFont();
    if (!ShownAsUtf8()) {
        GameFont = PlatformCreateFont(height, faceNameBig5);
        return;
    }
    NamedFace = PlatformCreateFont(height, faceNameBig5);
    GameFont = PlatformCreateFont(height, ShownInWords() ? "Yunmira Latin" : "Yunmira Simplified");
    if (!GameFont) {
        GameFont = NamedFace;
        NamedFace = nullptr;
        return;
    }
    PlatformSetFallbackFont(GameFont, NamedFace);
}

void DeleteGameFont() {
    PlatformDeleteFont(GameFont);
    PlatformDeleteFont(NamedFace);
    GameFont = nullptr;
    NamedFace = nullptr;
}
