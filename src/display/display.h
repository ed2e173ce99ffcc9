// display.h: the 640 x 480 picture. Every screen draws into BackBuffer and
// ends its frame with PresentFrame.
#pragma once

#include <cstdint>

#include "platform/surface.h"

// 1 full screen, 2 a borderless full-screen window, other values a window.
extern int DisplayMode;
// Always 640 and 480.
extern int ScreenWidth, ScreenHeight;
// The surface every screen draws into, in the display's pixel layout.
extern PlatformSurface* BackBuffer;
// The display's pixel layout, fixed once SetupDisplay succeeded.
extern PixelLayout DisplayLayout;

// Sets the display up in a mode (driverGuid: 16 bytes or null for the default
// driver; deviceDesc: the configured 236-byte 3D device description or null).
// Called by InitEngine. Returns 1 on success, 0 on failure.
int SetupDisplay(const uint8_t* driverGuid, int displayMode, const uint8_t* deviceDesc);

// Gives the desktop back and releases everything SetupDisplay made.
void ShutdownDisplay();

// Clears BackBuffer to black. Screens call it before drawing a frame.
void ClearBackBuffer();

// Shows BackBuffer. Every screen calls it at the end of its frame.
extern void (*PresentFrame)();

// The window procedure's WM_PAINT handler: presents BackBuffer again.
void RepaintWindow();

// The window procedure's WM_MOVE and WM_SIZE handler.
void UpdateWindowRect();
