// engine.h: bringing the engine up from "system.tvx" and down again.
//
// InitEngine reads the configuration and starts display, sound and input in
// that order; a missing or unusable configuration starts the device
// configurator instead and start-up fails. At exit the two sound switches
// are written back into the same file.
#pragma once

#include <cstdint>

// Starts the engine. Called once by InitWindow right after the window
// exists. False when start-up fails (after its message, or after starting
// the configurator when "system.tvx" is missing or invalid).
bool InitEngine();

// Writes the sound switches back and stops sound, input and display; every
// step skips what was never started. Called after ShutdownGame.
void ShutdownEngine();

// Writes the current music and effects switches into "system.tvx", changing
// nothing else in the file. Does nothing unless start-up succeeded, so a
// failed start-up never changes the file.
void SaveSoundSwitches();

// The engine's hot-key handler: F5 music, F6 effects, Esc asks to quit.
// Returns 1.
int OnHotKey(int index);

// The seed given on the command line, or -1 to seed with the time.
extern long long CommandLineSeed;
