// surfaces.cpp: surface creation, clearing, the colour key and the work
// surfaces.
#include "display/surfaces.h"

#include <cstring>

#include "display/blend_ops.h"
#include "display/display.h"
#include "draw/blend.h"
#include "platform/picture.h"

// Creates off-screen surfaces in the display's layout by trying capability sets in order of
// preference, and manages the lifetime of the two shared work surfaces. Clearing and colour keying
// go through a lock and give up quietly when it fails. InitDisplaySurfaces needs DisplayLayout and
// DisplayPixelFormat to be set already.
PlatformSurface* SceneSurface = nullptr;
PlatformSurface* ComposeSurface = nullptr;

namespace {

// Returns at the first success, so later sets are mere fallbacks and at most one surface is
// created.
PlatformSurface* FirstThatWorks(int width, int height, std::initializer_list<uint32_t> caps) {
    for (uint32_t c : caps)
        if (PlatformSurface* s = CreateSurfaceWithCaps(width, height, DisplayLayout, c)) return s;
    return nullptr;
}

} // namespace

PlatformSurface* CreateImageSurface(int width, int height, uint32_t extraCaps) {
    PlatformSurface* s = FirstThatWorks(width, height,
                                        {extraCaps | DDSCAPS_OFFSCREENPLAIN, DDSCAPS_OFFSCREENPLAIN,
                                         DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY});
    ClearSurface(s);
    return s;
}

PlatformSurface* CreatePlainSurface(int width, int height) {
    PlatformSurface* s = FirstThatWorks(
        width, height, {DDSCAPS_OFFSCREENPLAIN, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY});
    ClearSurface(s);
    return s;
}

PlatformSurface* CreateScreenSurface() {
    return FirstThatWorks(640, 480, {DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY});
}

void ClearSurface(PlatformSurface* surface) {
    uint8_t* p = LockSurface(surface);
    if (!p) return;
    // Height times pitch also covers the padding at the end of rows.
    std::memset(p, 0, static_cast<size_t>(surface->height) * surface->pitch);
    UnlockSurface(surface);
}

uint32_t PixelValue(const PlatformSurface* s, int r, int g, int b) {
    return PackPixel(s->layout, r, g, b);
}

uint32_t SetSourceColorKey(PlatformSurface* surface) {
    const uint8_t* p = LockSurface(surface);
    // On a failed lock the surface keeps whatever key it had.
    if (!p) return 0;
    // Every row holds at least 4 bytes (rows are padded to 4), so the word
    // can be read whatever the width.
    uint32_t key = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    int bits = BitsPerPixel(surface->layout);
    // The mask drops bytes beyond the first pixel: at 24 bits it is 0xFFFFFF. A 32-bit value skips
    // it, since shifting a 32-bit number by 32 is undefined.
    if (bits < 32) key &= (1u << bits) - 1u;
    UnlockSurface(surface);
    SetSurfaceColorKey(surface, true, key);
    return key;
}

void InitDisplaySurfaces() {
    // Releasing first lets this run again without leaking the old surfaces; it also frees every
    // loaded ImageRecord.
    ReleaseDisplaySurfaces();
    SceneSurface = CreateScreenSurface();
    ComposeSurface = CreateImageSurface(ScreenWidth, ScreenHeight, DDSCAPS_SYSTEMMEMORY);
    ChoosePixelFormatOps(DisplayPixelFormat.bitCount, DisplayPixelFormat.redMask);
}

void ReleaseDisplaySurfaces() {
    ReleasePixelFormatOps();
    DestroySurface(ComposeSurface);
    // Cleared so that a second release, such as the one at the start of InitDisplaySurfaces, can't
    // destroy the same surface twice.
    ComposeSurface = nullptr;
    DestroySurface(SceneSurface);
    SceneSurface = nullptr;
    FreeAllImageRecords();
}
