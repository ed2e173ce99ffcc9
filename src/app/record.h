// record.h: writing a real session as an input script (--record FILE), so
// that it replays with --headless --script FILE --seed N.
//
// The script starts with "# seed N"; then, frame by frame, what changed:
// cursor moves, buttons and keys held and released, typed text, Backspace,
// the close box, how OK/Cancel boxes were answered, and the frame lengths.
#pragma once

#include <cstdint>
#include <string>

// Opens the file and starts watching the platform. False (with a line on
// standard error) when the file cannot be written. Called by main before
// the game runs.
bool StartRecording(const std::string& hostPath, uint32_t seed);

// Called by PollFrame once the frame's input is read and the frame paced:
// elapsedMs is the frame's real length (before it is capped).
void RecordFrame(uint32_t elapsedMs);

// Writes what is left and closes the file. Called by main after the game.
void StopRecording();
