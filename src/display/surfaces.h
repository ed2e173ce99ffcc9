// surfaces.h: off-screen surfaces in the display's format, the two work
// surfaces, and the pixel operations that turn 32-bit images into display
// pixels: CopyRecordToSurface (opaque) and BlendRecord (alpha onto
// ComposeSurface). The variant for the display's format is chosen once, so
// callers never look at the format.
#pragma once

#include <cstdint>

#include "display/image_archive.h"
#include "draw/surface.h"
#include "platform/rect.h"

// An off-screen surface in the display's format; its creator destroys it.
using Surface = PlatformSurface;

// The composed picture of the current screen, 640 x 480, system memory.
extern PlatformSurface* SceneSurface;
// The only target of BlendRecord, ScreenWidth x ScreenHeight.
extern PlatformSurface* ComposeSurface;
// 256 rows of 256: [a][n] = a * n / 256, shifted right by 3 on 16-bit
// displays (5-bit results). Null until InitDisplaySurfaces.
extern int32_t* BlendTable;

// The chosen pair of pixel operations. Both clip the image to the target
// (x and y may be negative), take the whole image when sourceRect is null,
// and return DD_OK or the error of the target's lock. Before
// InitDisplaySurfaces (or on a display without a variant) they draw nothing
// and return DDERR_GENERIC.
using BlendRecordProc = int32_t (*)(int x, int y, const ImageRecord* record,
                                    const PlatformRect* sourceRect);
using CopyRecordProc = int32_t (*)(PlatformSurface* surface, int x, int y,
                                   const ImageRecord* record, const PlatformRect* sourceRect);
extern BlendRecordProc BlendRecord;
extern CopyRecordProc CopyRecordToSurface;

// After SetupDisplay: the work surfaces, BlendTable and the operations.
// Called by InitGame before any screen loads images.
void InitDisplaySurfaces();

// Frees BlendTable, the work surfaces and every ImageRecord. Called by
// ShutdownGame before ShutdownDisplay.
void ReleaseDisplaySurfaces();

// A cleared surface: extraCaps | DDSCAPS_OFFSCREENPLAIN first, then plain,
// then plain in system memory. Null when every attempt fails.
PlatformSurface* CreateImageSurface(int width, int height, uint32_t extraCaps);

// A cleared plain surface (the item table keeps its pictures in these).
PlatformSurface* CreatePlainSurface(int width, int height);

// A 640 x 480 system-memory surface, not cleared (SceneSurface, the menu
// snapshot).
PlatformSurface* CreateScreenSurface();

// Sets every byte of the surface to 0 (black in every format).
void ClearSurface(PlatformSurface* surface);

// Makes the top-left pixel value (the whole 32-bit word on 32-bit displays,
// alpha byte included) the surface's source colour key and returns it.
uint32_t SetSourceColorKey(PlatformSurface* surface);

// A colour (0..255 each) as a pixel value of the surface's layout, for fills.
uint32_t PixelValue(const PlatformSurface* surface, int r, int g, int b);
