// display.h: the 640 x 480 picture. Every screen draws into BackBuffer and
// ends its frame with PresentFrame; the 3D device draws the map's figures
// into the same BackBuffer.
//
// The visible surface is the game window itself (the platform shows each
// presented picture scaled to it); the DirectDraw object, the Direct3D
// object and the window clipper have no counterpart on this machine.
#pragma once

#include <cstdint>

#include "draw/device3d.h"
#include "draw/surface.h"
#include "platform/picture.h"
#include "platform/rect.h"

// 1 full screen, 2 a borderless full-screen window, other values a window.
extern int DisplayMode;
// Always 640 and 480.
extern int ScreenWidth, ScreenHeight;
// The surface every screen draws into, in the display's pixel layout.
extern PlatformSurface* BackBuffer;
// The display's pixel layout, fixed once SetupDisplay succeeded.
extern PixelLayout DisplayLayout;
// The display's pixel format (bit count and masks), read at the end of
// SetupDisplay; the surface operations choose their variant by it.
extern PlatformSurfaceDesc DisplayPixelFormat;

// The 3D device on BackBuffer, or null when none could be made.
extern PlatformDevice3D* Device3D;
// The 236-byte description of the device made: the caller's when the device
// came from it, else only its identifier (offset 196) is filled in.
constexpr int DeviceDescriptionSize = 236;
constexpr int DeviceDescriptionGuidOffset = 196;
extern uint8_t DeviceDescription[DeviceDescriptionSize];
// The depth buffer attached to BackBuffer, or null.
extern ZBuffer3D* ZBuffer;
// D3DCLEAR_TARGET once the device exists, | D3DCLEAR_ZBUFFER with a z-buffer.
extern uint32_t ClearFlags3D;

// The desktop mode saved when mode 2 had to change the desktop (width 0 =
// nothing saved); ShutdownDisplay changes it back.
extern int SavedDesktopWidth, SavedDesktopHeight, SavedDesktopBits;
// Whether the screen saver was active before SetupDisplay switched it off.
extern int SavedScreenSaverActive;

// The client area's top-left corner in desktop coordinates and that corner
// + (640, 480): where the windowed present puts the picture.
extern PlatformRect WindowRect;

// The picture behind the menus (made by the screen snapshot); released here,
// in its place among the display's objects, at shutdown.
extern PlatformSurface* MenuSnapshot;

// Sets the display up in a mode (driverGuid: 16 bytes or null for the default
// driver; there is one display driver here, so any is accepted; deviceDesc:
// the configured 236-byte 3D device description or null). Called by
// InitEngine. Returns 1 on success, 0 on failure.
int SetupDisplay(const uint8_t* driverGuid, int displayMode, const uint8_t* deviceDesc);

// Gives the desktop back (its mode, the screen saver) and releases every
// object SetupDisplay made: z-buffer, device, snapshot, BackBuffer. Called by
// ShutdownEngine, after ReleaseDisplaySurfaces. Safe without a set-up.
void ShutdownDisplay();

// Clears BackBuffer to black (and the z-buffer to 1.0) through Device3D, or
// directly when there is no device. Screens call it before drawing a frame.
void ClearBackBuffer();

// ClearBackBuffer for a frame whose drawing begins by copying `background`
// (null: none) whole to BackBuffer's corner. A background of BackBuffer's own
// size and layout replaces every pixel, so only the z-buffer is cleared.
void ClearBackBufferBehind(const PlatformSurface* background);

// Shows BackBuffer. Every screen calls it at the end of its frame.
extern void (*PresentFrame)();

// Called with true just before each picture is shown, to draw over
// BackBuffer, and with false just after, to take that away again so that no
// screen finds it in BackBuffer; null (the default) lays nothing over the
// game's picture. The port's notices and screenshots use it.
extern void (*PresentOverlay)(bool before);

// The window procedure's WM_PAINT handler: presents BackBuffer again.
void RepaintWindow();

// The window procedure's WM_MOVE and WM_SIZE handler: recomputes WindowRect.
void UpdateWindowRect();
