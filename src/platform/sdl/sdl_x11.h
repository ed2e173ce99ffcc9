// sdl_x11.h: what SDL does not tell of an X session (used by sdl_backend.cpp).
#pragma once

#include <SDL.h>

// True when a window manager will make the window full screen when SDL asks
// it to (always, outside X11). False on an X server without a window manager
// or with one that does not know _NET_WM_STATE_FULLSCREEN.
bool WindowManagerDoesFullScreen(SDL_Window* window);

// Keeps Xlib from ending the program when another program destroys the
// window: errors about it are ignored from now on (the window's own calls
// fail quietly until it is replaced). Called for each new window.
void WatchWindowDestruction(SDL_Window* window);

// True when e (an SDL_SYSWMEVENT) tells that window was destroyed.
bool WindowWasDestroyed(const SDL_Event& e, SDL_Window* window);

// Called before SDL destroys a window that another program destroyed: keeps
// SDL from waiting for the server's word on it.
void BeforeDestroyingVanishedWindow(SDL_Window* window);
