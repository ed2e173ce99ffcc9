// sdl_window_memory.h: the game window's size, place and full-screen state
// kept between runs (PlatformOptions::window and keepWindow), and the window
// scale chosen in the configurator.
#pragma once

#include <SDL.h>

#include "platform/start.h"

// Takes what the options remember of the game window from the last run.
void StartWindowMemory(const PlatformOptions& options);

// The size a new window is created with: the remembered size, else the
// chosen scale (1, 2 or 3 times 640 x 480), else "fit", the largest whole
// multiple that fits in three quarters of the desktop. remember is false for
// windows other than the game's. Returns true when the size is the
// remembered one (window coordinates, not pixels).
bool WindowStartSize(bool remember, int* width, int* height);

// The window's size for a scale: 1, 2 or 3 times 640 x 480, or for any other
// value the largest whole multiple that fits in three quarters of the
// desktop.
void ScaledWindowSize(int scale, int* width, int* height);

// Places a windowed game window where it was at the end of the last run
// (when that still lies on a display) and gives in *fullScreen whether it
// was full screen then, for the backend to switch. Returns false when
// nothing was remembered, and the caller centres the window.
bool RestoreWindowPlacement(SDL_Window* window, bool* fullScreen);

// Called once the window is shown: a window manager has framed it now, and
// a remembered place asked for before that is asked for again, so that the
// window and not its frame stands there (not in full screen, which keeps
// the place for when it ends).
void SettleWindowPlacement(SDL_Window* window, bool fullScreen);

// Gives the window's size, place and full-screen state (as the backend
// knows it) to the options' keepWindow, for the next run. A window in full
// screen keeps the windowed size it had before.
void RememberWindowPlacement(SDL_Window* window, bool fullScreen);

// Records the windowed size and place while the window is not full screen
// (called on each move and resize).
void NoteWindowPlacement(SDL_Window* window, bool fullScreen);
