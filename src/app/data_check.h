// data_check.h: "yunmira --check-data": every file the screens, the tables
// and the story open, checked without starting the game.
#pragma once

#include <cstdio>

// Checks the current game folder (SetGameDirectory): every archive with the
// pictures asked of it, every sound, the tables, the figure, the story file
// and the pictures, sounds and videos its events name. Writes one line per
// missing, refused (see GameFileStateText) or damaged file to out,
// "PATH: PROBLEM (used by WHO)", in UTF-8.
// Returns true when nothing was found wrong. Shows no message box.
bool CheckGameData(FILE* out);
