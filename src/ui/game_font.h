// game_font.h: the font of dialogue, choice rows and lists, made at start-up
// with the height the game settings give.
#pragma once

#include "lang/language.h"
#include "platform/font.h"

// Null until LoadGameSettings made it (or when no face could be loaded).
extern PlatformFont* GameFont;

// LoadGameSettings: makes GameFont of height in the Big5-named face,
// replacing an earlier one. In a shown language the face is the language's
// own (one with Simplified characters, or one made for Latin text), and the
// named face lends it the characters it lacks.
void CreateGameFont(int height, const char* faceNameBig5);

// A change of the shown language: GameFont becomes the new language's own
// face, at the height of the last CreateGameFont (made when first needed,
// kept until DeleteGameFont). Nothing before the first CreateGameFont.
void RemakeGameFont();

// The game font a text of writing is drawn in (a page of the dialogue
// history shown in an earlier language): GameFont for the shown language's,
// else that language's face, made when first asked for. Null before the
// first CreateGameFont.
PlatformFont* GameFontOf(const TextWriting& writing);

// FreeGameSettings at exit: deletes GameFont; a second call does nothing.
void DeleteGameFont();
