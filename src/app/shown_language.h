// shown_language.h: the language a run shows the game in.
#pragma once

#include <string>

// Start-up, after the game folder is set: starts the language given on the
// command line (--lang), else the one kept in the port's settings
// ("language"), else the game's own text; message boxes are then shown in
// it too, in boxes of the game's parchment with the buttons in that
// language. False when the language asked for has no translation (the game's
// own text is kept).
bool StartShownLanguage(const std::string& commandLineCode);
