// notice.h: the port's one-line notices (a quick save, a screenshot,
// auto-advance switched, a place of the map that is not open yet): the text
// and how long it stays. The program lays the notice over every picture it
// shows, in the parchment of the game's panels (ui/game_panel.h), at the
// picture's right edge below the day badge, and takes it away again so that
// no screen finds it in its picture.
#pragma once

#include <string>

// Milliseconds a notice stays.
constexpr int NoticeMs = 2000;

// Where a notice stands: its right edge and its top, below the day badge.
constexpr int NoticeRight = 632, NoticeTop = 66;

// The notice shown now, in the shown language's encoding ("" when none),
// and how many more milliseconds it stays.
extern std::string NoticeText;
extern int NoticeLeft;

// Shows a notice of shown text for NoticeMs.
void ShowNotice(const std::string& shown);

// No notice any more (a start of the game).
void ClearNotice();

// Counts the notice down by a frame's milliseconds.
void CountDownNotice(int ms);

// True while a notice is shown.
bool NoticeShowing();
