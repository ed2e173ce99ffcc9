// comforts.h: the port's own comforts of a story game, on keys the game never
// used: the dialogue history (wheel up or Page Up on a dialogue page), quick
// save (F2) and quick load (F3), screenshots (F12), auto-advance (A) and
// skipping what was read (Ctrl held, or S on a dialogue page).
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
//   skip 0|1               Ctrl and S (default 1)
//   skip-unseen 0|1        skipping takes pages not read before too (default 0)
//
// and three that are no keys (story/story_screen.h):
//
//   hints 0|1              hints for a new player: the menu tab faint, the
//                          map's closed places dimmed and told of, the
//                          map's prompt let through (default 1; 0: every
//                          picture as the original drew it)
//   menu-tab-stays 0|1     the menu tab comes back after the game menu in
//                          every event (default 1; 0: as the original)
//   stats-backing 0|1      the stats held on F stand on a panel, clear of
//                          the edge (default 1; 0: as the original)
//
// A key that is one of the configured hot keys of "system.tvx" stays the hot
// key's. No key works while the name is being typed or while one of the
// game's own keys (a hot key or a developer key) is held.
#pragma once

#include <string>

// The history's and quick save's switches live with them (HistoryEnabled in
// story/history.h, QuickSaveEnabled in screens/screens.h), where the options
// page switches them too.
struct ComfortSwitches {
    bool Screenshots = true;
    bool AutoAdvanceKey = true;
    bool Skip = true;
    bool TurnPageAnywhere = true;
};

extern ComfortSwitches Comforts;

// Reads the switches and the auto-advance state from the port's settings,
// and the pages read from the per-game folder. Called by InitGame.
void LoadComfortSettings();

// Called each frame after PollFrame, before the screen procedure: acts on
// the new presses of the comforts' keys, and keeps a volume changed since
// the last frame (by the sound options or the options page).
void RunComforts();

// The volumes of the port's settings given to the sound module:
//   music-volume 0..100, effects-volume 0..100, video-volume 0..100
// (steps of 10, default 100). Called by InitEngine once the sound device is
// open.
void LoadVolumeSettings();

// Shows a notice (ui/notice.h) of shown texts (OwnText).
void ShowComfortNotice(const std::string& shown);

// The game path of the last screenshot written ("" when none).
extern std::string LastScreenshot;
