// play_time.cpp: the play clock.
#include "game/play_time.h"

// Keeps a running total of play milliseconds that grows by frame times only while the running flag
// is set; stopping leaves the total readable.
uint64_t PlayTimeMs = 0;
bool PlayClockRunning = false;

void StartPlayClock(uint64_t ms) {
    PlayTimeMs = ms;
    PlayClockRunning = true;
}

void StopPlayClock() {
    PlayClockRunning = false;
}

void ResetPlayClock() {
    PlayTimeMs = 0;
    PlayClockRunning = false;
}

void CountPlayTime(uint32_t frameMs) {
    if (PlayClockRunning) PlayTimeMs += frameMs;
}
