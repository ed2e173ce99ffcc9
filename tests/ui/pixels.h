// pixels.h: reading and filling 32-bit test surfaces.
#pragma once

#include <cstdint>

#include "draw/surface.h"

// Reads, fills and counts pixels at four bytes each, blue first, so values are 0xRRGGBB; the
// fourth byte is written as 0 and not read back. Nothing is clipped, so coordinates must lie
// inside the surface.
inline uint32_t PixelAt(const PlatformSurface* s, int x, int y) {
    const uint8_t* p = s->pixels.data() + y * s->pitch + x * 4;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

// x1 and y1 are exclusive: (0, 0, 1, 1) sets one pixel.
inline void FillRect(PlatformSurface* s, int x0, int y0, int x1, int y1, uint32_t value) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = s->pixels.data() + y * s->pitch + x * 4;
            p[0] = value & 0xFF;
            p[1] = value >> 8 & 0xFF;
            p[2] = value >> 16 & 0xFF;
            p[3] = 0;
        }
}

inline void Fill(PlatformSurface* s, uint32_t value) {
    FillRect(s, 0, 0, s->width, s->height, value);
}

// Pixels of a rectangle that are not value.
inline int CountOther(const PlatformSurface* s, int x0, int y0, int x1, int y1, uint32_t value) {
    // Compares colour only, through PixelAt.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (PixelAt(s, x, y) != value) ++n;
    return n;
}
