// sdl_window_memory.cpp: the game window's size, place and full-screen state
// between runs.
#include "platform/sdl/sdl_window_memory.h"

#include <algorithm>

namespace {

constexpr int PictureWidth = 640, PictureHeight = 480;

// What is known of the window from the last run and this one.
PlatformWindowMemory Memory;
void (*Keep)(const PlatformWindowMemory& memory) = nullptr;
int Scale = 0;
bool Remembering = false;
// Only a window the game placed as a window keeps its full-screen state: a
// full-screen display mode of the configurator is not Alt+Enter's choice.
bool PlacedWindowed = false;
// The last windowed size and place (window coordinates); w 0 = not known.
int LastW = 0, LastH = 0, LastX = 0, LastY = 0;
// The remembered place asked for before the window was shown: a window
// manager frames the window only when it is shown, and a place asked for
// before that puts the frame, not the window, there.
bool PlacePending = false;
int WantedX = 0, WantedY = 0;

bool ReadRemembered(int* w, int* h, int* x, int* y) {
    *w = Memory.width, *h = Memory.height, *x = Memory.x, *y = Memory.y;
    return Memory.placeKnown && *w >= 320 && *h >= 240 && *w <= 16384 && *h <= 16384;
}

// True when the rectangle's top-left corner region lies on some display.
bool OnSomeDisplay(int x, int y, int w, int h) {
    SDL_Rect window{x, y, std::min(w, 100), std::min(h, 50)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, cut;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &cut) &&
            cut.w * cut.h * 2 >= window.w * window.h)
            return true;
    }
    return false;
}

} // namespace

void StartWindowMemory(const PlatformOptions& options) {
    Memory = options.window;
    Keep = options.keepWindow;
    Scale = options.windowScale;
}

bool WindowStartSize(bool remember, int* width, int* height) {
    Remembering = remember;
    PlacedWindowed = false;
    PlacePending = false;
    LastW = 0;
    int w = PictureWidth, h = PictureHeight, x = 0, y = 0;
    if (remember && ReadRemembered(&w, &h, &x, &y)) {
        *width = w;
        *height = h;
        return true;
    }
    ScaledWindowSize(remember ? Scale : 0, width, height);
    return false;
}

void ScaledWindowSize(int scale, int* width, int* height) {
    SDL_DisplayMode desktop;
    if (scale < 1 || scale > 3) {
        scale = 1;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
            // The largest whole factor that fits in three quarters of the desktop.
            scale = std::max(
                1, std::min(desktop.w * 3 / 4 / PictureWidth, desktop.h * 3 / 4 / PictureHeight));
    }
    *width = PictureWidth * scale;
    *height = PictureHeight * scale;
}

bool RestoreWindowPlacement(SDL_Window* window, bool* fullScreen) {
    *fullScreen = false;
    if (!Remembering || !window) return false;
    PlacedWindowed = true;
    int w, h, x, y;
    bool placed = false;
    if (ReadRemembered(&w, &h, &x, &y) && OnSomeDisplay(x, y, w, h)) {
        SDL_SetWindowPosition(window, x, y);
        placed = true;
        PlacePending = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0;
        WantedX = x;
        WantedY = y;
    }
    NoteWindowPlacement(window, false);
    *fullScreen = Memory.fullScreenKnown && Memory.fullScreen;
    return placed || *fullScreen;
}

void SettleWindowPlacement(SDL_Window* window, bool fullScreen) {
    bool pending = PlacePending;
    PlacePending = false;
    if (!pending || !window || fullScreen) return;
    // The frame's size arrives as an event; once SDL has it, a place asked
    // for is the window's own.
    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x != WantedX || y != WantedY) SDL_SetWindowPosition(window, WantedX, WantedY);
    NoteWindowPlacement(window, false);
}

void NoteWindowPlacement(SDL_Window* window, bool fullScreen) {
    if (!Remembering || !window || fullScreen) return;
    if (SDL_GetWindowFlags(window) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowSize(window, &LastW, &LastH);
    SDL_GetWindowPosition(window, &LastX, &LastY);
}

void RememberWindowPlacement(SDL_Window* window, bool fullScreen) {
    if (!Remembering || !window) return;
    NoteWindowPlacement(window, fullScreen);
    if (PlacedWindowed) {
        Memory.fullScreenKnown = true;
        Memory.fullScreen = fullScreen;
    }
    if (LastW > 0) {
        Memory.placeKnown = true;
        Memory.width = LastW, Memory.height = LastH, Memory.x = LastX, Memory.y = LastY;
    }
    if (Keep) Keep(Memory);
}
