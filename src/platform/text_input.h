// text_input.h: typing text through the desktop's input method.
//
// Committed text arrives as WM_CHAR messages of Big5 bytes (messages.h);
// what the input method is still composing is asked for here, so that the
// entry line can show it.
#pragma once

#include <string>

// Switches text input on while a text-entry line has focus, and off: while
// off, keys are only keys and no input method takes them, so hot keys always
// work. (x, y, w, h) is where the caret of the line is, in picture
// coordinates: the input method shows its candidates beside it. Called every
// frame of the line; only a change reaches the window system.
void PlatformTextInput(bool on, int x, int y, int w, int h);

// True while text input is on.
bool PlatformTextInputOn();

// The text the input method is composing and has not committed yet, as Big5
// ("" when none, and always while text input is off).
const std::string& PlatformComposition();

// As if the input method were composing this UTF-8 text ("" ends it): for
// scripts and tests. Ignored while text input is off.
void PlatformScriptComposition(const char* utf8);
