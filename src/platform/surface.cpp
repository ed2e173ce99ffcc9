// surface.cpp: creating and locking software surfaces.
#include "platform/surface.h"

// Sizes, creates and frees blocks of pixels: CreateSurface derives the pitch from BytesPerPixel
// and zero-fills the rows, and a lock only counts itself and hands out their address.
int BytesPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGB565:
    case PixelLayout::RGB555:
        return 2;
    case PixelLayout::BGR24:
        return 3;
    case PixelLayout::XRGB8888:
        return 4;
    }
    return 4;
}

int BitsPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGB565:
    case PixelLayout::RGB555:
        return 16;
    case PixelLayout::BGR24:
        return 24;
    case PixelLayout::XRGB8888:
        return 32;
    }
    return 32;
}

PlatformSurface* CreateSurface(int width, int height, PixelLayout layout) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    auto* s = new PlatformSurface;
    s->width = width;
    s->height = height;
    s->layout = layout;
    // Rows start on 4-byte boundaries, as DirectDraw's did.
    s->pitch = (width * BytesPerPixel(layout) + 3) & ~3;
    // The pitch, not the width, sets the size: 3 pixels of BGR24 take 9 bytes, padded to a pitch
    // of 12, so 2 rows take 24.
    s->pixels.assign(static_cast<size_t>(s->pitch) * static_cast<size_t>(height), 0);
    return s;
}

void DestroySurface(PlatformSurface* surface) {
    delete surface;
}

uint8_t* LockSurface(PlatformSurface* surface) {
    if (!surface) return nullptr;
    // Locks nest: a second one before the unlock succeeds too.
    ++surface->lockCount;
    return surface->pixels.data();
}

void UnlockSurface(PlatformSurface* surface) {
    // An unlock without a lock leaves the count at 0, never negative.
    if (surface && surface->lockCount > 0) --surface->lockCount;
}
