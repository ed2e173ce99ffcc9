// play_time.h: how long the running game has been played, a record of the
// port's own (kept in each slot's info file, game/slot_info.h). The clock
// runs from a new game or a load until the title is shown again, in the
// frames' own time, so a minimised or idle window counts as the frames it
// ran.
#pragma once

#include <cstdint>

// Milliseconds of the running game so far.
extern uint64_t PlayTimeMs;

// Whether a game is being played (the clock runs).
extern bool PlayClockRunning;

// A new game or a load: the clock runs from ms.
void StartPlayClock(uint64_t ms);

// The title: the clock stops.
void StopPlayClock();

// The reset of a game: the clock stopped at 0.
void ResetPlayClock();

// The main loop after each frame: adds the frame's milliseconds while the
// clock runs.
void CountPlayTime(uint32_t frameMs);
