// sdl_x11.h: what SDL does not tell of an X session (used by sdl_backend.cpp).
#pragma once

#include <SDL.h>

// True when a window manager will make the window full screen when SDL asks
// it to (always, outside X11). False on an X server without a window manager
// or with one that does not know _NET_WM_STATE_FULLSCREEN.
bool WindowManagerDoesFullScreen(SDL_Window* window);
