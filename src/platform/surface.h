// surface.h: software surfaces in one of the four display pixel layouts.
//
// A surface is a block of pixels in system memory with a pitch, a layout and
// an optional source colour key, in the manner of a DirectDraw off-screen
// surface. The creator owns it and destroys it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct PlatformSurface {
    int width = 0, height = 0;
    int pitch = 0; // bytes from one row to the next
    PixelLayout layout = PixelLayout::XRGB8888;
    std::vector<uint8_t> pixels; // height * pitch bytes
    bool hasColorKey = false;
    uint32_t colorKey = 0; // a pixel value in the surface's layout
    int lockCount = 0;
};

// Bytes per pixel of a layout (2, 3 or 4).
int BytesPerPixel(PixelLayout layout);

// Bits per pixel as a display reports them (16, 16, 24, 32).
int BitsPerPixel(PixelLayout layout);

// A new surface, all bytes zero (black). Null when the size is not positive
// or larger than 8192 x 8192.
PlatformSurface* CreateSurface(int width, int height, PixelLayout layout);

// Destroys a surface; null is ignored.
void DestroySurface(PlatformSurface* surface);

// The first byte of the pixels for writing, or null for a null surface. Pair
// with UnlockSurface.
uint8_t* LockSurface(PlatformSurface* surface);
void UnlockSurface(PlatformSurface* surface);
