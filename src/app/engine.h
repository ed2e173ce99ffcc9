// engine.h: bringing the engine up and down.
#pragma once

#include <string>

// The game folder the program started in; data paths are resolved in it.
extern std::string StartupDirectory;

// Starts the engine: start-up directory, random generator, input. Called once
// by InitWindow right after the window exists. False when start-up fails.
bool InitEngine();

// Stops the engine; every step skips what was never started.
void ShutdownEngine();

// Makes StartupDirectory the directory that data paths are resolved in again.
// Every operation that opens data files calls it first.
void RestoreStartupDirectory();

// The engine's hot-key handler: Esc asks to quit. Returns 1.
int OnHotKey(int index);

// The seed given on the command line, or -1 to seed with the time.
extern long long CommandLineSeed;
