// language_switch.h: changing the shown language while the game runs.
#pragma once

#include <string>

// Shows the game in code from now on ("" for the game's own text): starts
// the language (lang/language.h) with its message boxes (in the game's
// parchment, their buttons in its words) and its face, drops a notice of the
// old language, and
// makes the dialogue text being read and the rows of a choice waiting for
// its click again in it; the history's entries keep the language each was
// shown in and are measured again in the new face. Texts made before in the
// old language and kept in a picture (the sound options' volume labels)
// show the new one from the next time they are made. False when code has no
// translation: the game's own text is shown then.
bool SwitchShownLanguage(const std::string& code);
