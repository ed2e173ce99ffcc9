// port_settings.h: the port's own settings of a game folder, kept apart from
// the game's files: "yunmira.cfg" in the per-game folder (see files.h), one
// "key value" per line. The engine configuration "system.tvx" keeps the
// original layout and never holds them.
//
//   gamepad-mouse 0|1        a gamepad moves the pointer (the configurator)
//   window-scale fit|1|2|3   the window's size when nothing is remembered
//   window W H X Y           the size and place the window had at the end
//   fullscreen 0|1           whether it was full screen at the end
//   history 0|1              the dialogue history (see app/comforts.h)
//   quick-save 0|1           F2 quick save and F3 quick load
//   screenshots 0|1          F12 screenshots
//   auto-advance-key 0|1     A switches auto-advance
//   auto-advance 0|1         whether dialogue pages turn by themselves
//   music-volume 0..100      the volumes, in steps of 10 (see app/comforts.h)
//   effects-volume 0..100
//   video-volume 0..100
//   turn-page-anywhere 0|1   Space, Enter and a click beside the text turn a page
//   hints 0|1                hints for a new player on the dialogue and the map
//   menu-tab-stays 0|1       the menu tab comes back after the game menu
//   stats-backing 0|1        the stats held on F on a panel
//   language LL              the language the game is shown in ("" or unset:
//                            the game's own text; see lang/language.h)
#pragma once

#include <string>

#include "platform/start.h"

// A setting's value, "" when the file does not give it. The file is read on
// first use after the game folder is set.
std::string PortSetting(const char* key);

// A setting as a whole number, fallback when unset or not a number. Every
// number of a setting lies within +-1,000,000; a value beyond counts as
// not a number.
int PortSettingInt(const char* key, int fallback);

// A setting of count whole numbers split by single spaces ("window W H X
// Y") into out; false, out partly set, when it is anything else.
bool PortSettingInts(const char* key, int* out, int count);

// Sets a value for this run ("" removes it); SavePortSettings keeps it.
// False, and nothing set, for a key with a space and for a key or value
// with a line break or another control character, which would not read
// back as written.
bool SetPortSetting(const char* key, const std::string& value);

// Writes the settings atomically into the per-game folder, creating it.
// Returns false when it cannot be written.
bool SavePortSettings();

// The host path of the settings file ("" without a per-game folder).
std::string PortSettingsPath();

// Fills in what the game's window starts from (its scale, where it was at
// the end of the last run, the gamepad as the mouse) and the procedure that
// keeps its size, place and full-screen state when it goes.
void UsePortWindowSettings(PlatformOptions* options);
