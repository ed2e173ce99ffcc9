// comforts.h: the port's own comforts of a story game, on keys the game never
// used: the dialogue history (wheel up or Page Up on a dialogue page), quick
// save (F2) and quick load (F3), screenshots (F12) and auto-advance (A).
//
// Each is switched on or off in the port's settings ("yunmira.cfg", see
// config/port_settings.h):
//
//   history 0|1            the dialogue history (default 1)
//   quick-save 0|1         F2 and F3 (default 1)
//   screenshots 0|1        F12 (default 1)
//   auto-advance-key 0|1   A (default 1)
//   turn-page-anywhere 0|1 a dialogue page turns also with Space, Enter and
//                          a click on the picture beside its regions
//                          (default 1; 0: only a click on the text)
//   auto-advance 0|1       whether pages turn by themselves (default 0; A
//                          and the keys that stop it write it back)
//
// A key that is one of the configured hot keys of "system.tvx" stays the hot
// key's. No key works while the name is being typed or while one of the
// game's own keys (a hot key or a developer key) is held.
#pragma once

#include <string>

struct ComfortSwitches {
    bool History = true;
    bool QuickSave = true;
    bool Screenshots = true;
    bool AutoAdvanceKey = true;
    bool TurnPageAnywhere = true;
};

extern ComfortSwitches Comforts;

// Reads the switches and the auto-advance state from the port's settings.
// Called by InitGame.
void LoadComfortSettings();

// Called each frame after PollFrame, before the screen procedure: acts on
// the new presses of the comforts' keys.
void RunComforts();

// The notice drawn in the picture's top right corner ("" when none), and how
// many more milliseconds it stays.
extern std::string ComfortNotice; // Big5
extern int ComfortNoticeLeft;

// Shows a notice for two seconds.
void ShowComfortNotice(const std::string& big5);

// The game path of the last screenshot written ("" when none).
extern std::string LastScreenshot;
