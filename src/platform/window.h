// window.h: the one window and the desktop it is on.
//
// The game has one window, which always shows a 640 x 480 picture (see
// picture.h); the real backend scales it to the window's size. The desktop's
// mode and the screen saver are asked and switched here too, with the
// meanings DirectDraw and Windows gave them.
#pragma once

#include <string>

#include "platform/messages.h"

// Creates the game window, hidden, with the Big5 caption; proc receives its
// messages. Returns false when it cannot be created or one exists already.
bool PlatformCreateWindow(const char* captionBig5, PlatformWindowProc proc);

// Shows the window created by PlatformCreateWindow.
void PlatformShowWindow();

// Destroys the window: the window procedure receives WM_DESTROY at once.
void PlatformDestroyWindow();

// True while the window exists.
bool PlatformWindowExists();

// The window caption as Big5 bytes ("" without a window).
std::string PlatformWindowCaption();

// What Windows' default window procedure does: WM_CLOSE destroys the window;
// every other message is ignored. Returns 0.
intptr_t PlatformDefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The desktop's size in pixels and its colour depth in bits (15 for a
// 16-bit desktop in 5-5-5).
void PlatformDesktopMode(int* width, int* height, int* bits);

// Asks for a picture of width x height x bits on the whole screen
// (DirectDraw's SetDisplayMode). The real backend never changes the desktop's
// resolution: it accepts 16, 24 and 32 bits and scales the picture instead.
// Returns false when refused.
bool PlatformSetDisplayMode(int width, int height, int bits);

// Changes the desktop's own resolution and depth (ChangeDisplaySettings).
// The real backend refuses (a modern port leaves the desktop alone); the
// headless one changes its pretended desktop when its options allow it.
bool PlatformChangeDesktopMode(int width, int height, int bits);

// Where the window goes. Centred: a framed window (caption, system menu)
// whose 640 x 480 client area has its top-left corner at (x, y) of the
// desktop. Borderless: a topmost window over the whole screen. FullScreen:
// exclusive full screen. Both of the last two fill the screen on a modern
// desktop.
enum class WindowPlacement { Centred, Borderless, FullScreen };

// Places the window (see WindowPlacement). The real backend keeps a centred
// window's scaled size, and puts the game's window where it was at the end
// of the last run when that is known and still on a display.
void PlatformPlaceWindow(WindowPlacement placement, int x, int y);

// The top-left corner of the window's client area in desktop coordinates
// (GetClientRect and ClientToScreen).
void PlatformClientOrigin(int* x, int* y);

// Sizes the window while the game runs, as the configurator's window scale
// does at its start: a whole multiple (1, 2 or 3) of the picture or, for 0
// (or any other value), the largest that fits in three quarters of the
// desktop, kept about the window's centre. A window in full screen takes
// the size when it leaves full screen. The headless backend has no window
// to size.
void PlatformSetWindowScale(int scale);

// Full screen on or off while the game runs, as Alt+Enter switches it, and
// whether the window is full screen (the headless backend only remembers
// it).
void PlatformSetFullScreen(bool on);
bool PlatformFullScreen();

// Whether the screen saver may start.
bool PlatformScreenSaverActive();

// Lets the screen saver start, or keeps it off (the game keeps it off while
// it runs).
void PlatformSetScreenSaverActive(bool active);
