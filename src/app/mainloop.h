// mainloop.h: the program's spine. The message loop runs one frame whenever
// the window's queue is empty: PollFrame samples input and paces the frame,
// then the current screen procedure runs once.
//
// The frame's own state (the current screen procedure, SetScreen, FrameTime,
// the pacing) is in frame/frame.h, which every floor may include.
#pragma once

#include <cstdint>

#include "frame/frame.h"

// True when start-up failed (the program then exits with code 1).
extern bool StartupFailed;

// Per frame, before the screen procedure: keyboard, mouse, hot keys, pacing.
void PollFrame();

// One frame, run when the window's queue is empty: PollFrame, the comforts'
// keys, the current screen procedure, the play time and a waiting slot
// picture, and FrameCount counted on.
void RunFrame();

// The game window's procedure.
intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// True when the window may close: asks "Quit?" unless noQuestion is not 0.
bool ConfirmQuit(uintptr_t noQuestion);

// Creates the window and starts engine and game; false when any step fails.
bool InitWindow();

// Loads the game data and installs the first screen.
void InitGame();

// Releases the game data; every step skips what does not exist.
void ShutdownGame();

// A procedure run whenever the queue is empty, before a frame. It returns
// false when no frame should run yet (for example because it has posted
// messages that must be handled first). The headless script uses it.
using FrameHook = bool (*)();
void SetFrameHook(FrameHook hook);

// The entry point: single-instance test, window, message loop. Returns the
// exit code.
int RunGame();
