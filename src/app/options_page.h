// options_page.h: the port's own options in a page over the game, opened by
// the options key (F1, or the key the port's settings name: "options-key"
// with a key's name as the configurator gives it, "F1", "F9"; a key that is
// one of the game's hot keys stays the hot key's and opens nothing).
//
// The page lies over the picture last shown and holds, a row each, the
// window's scale and full screen, the auto-advance speed, skipping of pages
// not read before, the dialogue history and quick save on or off, the
// three volumes and the language (kept for the next start: the texts of a
// page are made when it begins). A click on a row's value or its arrows changes it at once
// and keeps it in the port's settings ("auto-advance-speed 1..5", default
// 3, besides the keys of app/comforts.h and platform/port_settings.h). The
// options key again, a right click, or Esc where Esc is no hot key close
// it: the screen under it goes on exactly where it stood, its picture put
// back as it was.
#pragma once

// The options key's code from the settings (0 when it is a hot key).
// Called by LoadComfortSettings.
void LoadOptionsKey();

// Whether code is the options key.
bool IsOptionsKey(int code);

// RunComforts: true when the options key was pressed now, on a screen the
// page may open over; then the page opens.
bool OptionsKeyOpensPage(bool (*pressed)(int code));

// The page's screen procedure, OptionsPage, is declared in screens/screens.h.

// Exit: frees the copy of the picture the page lay over.
void ReleaseOptionsPage();
