// frame.h: the frame's own state, which every floor may use: the screen
// procedure the main loop calls each frame, the length of the last frame and
// the pacing that sets it. The loop itself (app/mainloop.h) calls PaceFrame
// and the current screen procedure once per frame.
#pragma once

#include <cstdint>

// The game's name: the window's caption, the caption of the game's message
// boxes and the name of the one-copy lock.
constexpr const char* GameCaption = "Yunmira";

// A screen procedure: called once per frame while it is current. The step
// and draw procedures a screen runs inside its frame (a menu's page, the
// story's dialogue) have the same shape. The result is ignored.
using ScreenProc = int (*)();

// The screen procedure the loop calls each frame; never null.
extern ScreenProc CurrentScreenProc;

// Length of the last frame in milliseconds, 15 to 40.
extern uint32_t FrameTime;

// Frames run so far; the main loop counts them.
extern uint32_t FrameCount;

// Installed when no screen is: frames do nothing but poll input.
int EmptyScreenProc();

// Makes proc the current screen procedure from the next frame on; null
// installs EmptyScreenProc. The caller finishes its own frame normally.
void SetScreen(ScreenProc proc);

// Stores the frame length limits and takes now as the end of the last frame.
// Called by InitInput with (15, 40).
void SetFramePacing(uint32_t minimumMs, uint32_t maximumMs);

// Waits until at least the minimum frame length has passed since the end of
// the last frame, takes now as the new end and sets FrameTime (capped at the
// maximum). Returns the time that really passed, uncapped. Called by
// PollFrame once per frame.
uint32_t PaceFrame();
