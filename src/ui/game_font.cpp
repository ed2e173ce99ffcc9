// game_font.cpp: the game font's life.
#include "ui/game_font.h"
#include "platform/font.h"

PlatformFont* GameFont = nullptr;

void CreateGameFont(int height, const char* faceNameBig5) {
    DeleteGameFont();
    GameFont = PlatformCreateFont(height, faceNameBig5);
}

void DeleteGameFont() {
    PlatformDeleteFont(GameFont);
    GameFont = nullptr;
}
