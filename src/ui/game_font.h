// game_font.h: the font of dialogue, choice rows and lists, made at start-up
// with the height the game settings give.
#pragma once

#include "platform/font.h"

// Null until LoadGameSettings made it (or when no face could be loaded).
extern PlatformFont* GameFont;

// LoadGameSettings: makes GameFont of height in the Big5-named face,
// replacing an earlier one. In a shown language the face is the language's
// own (one with Simplified characters, or one made for Latin text), and the
// named face lends it the characters it lacks.
void CreateGameFont(int height, const char* faceNameBig5);

// FreeGameSettings at exit: deletes GameFont; a second call does nothing.
void DeleteGameFont();
