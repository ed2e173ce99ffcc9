// interim_blit.cpp: the toolkit's own pixel copies (see interim_blit.h).
#include "ui/interim_blit.h"

#include <cstring>

namespace {

// Copies pixels between surfaces of equal layout, row by row through each surface's own pitch,
// without converting colours. The fast copy checks its rectangle, clips it to the destination,
// then moves whole rows or, when a colour key applies, tests each pixel through ReadRaw. The
// whole-surface copy demands equal sizes and so needs no clipping.
uint32_t ReadRaw(const uint8_t* p, int bpp) {
    switch (bpp) {
    case 2:
        return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 3:
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default:
        // The X byte of 32-bit pixels is not part of the colour.
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    }
}

} // namespace

int32_t InterimBltFast(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                       const BoxRect& r, uint32_t flags) {
    if (!dst || !src || dst->layout != src->layout) return BltInvalidParams;
    if (r.left < 0 || r.top < 0 || r.right > src->width || r.bottom > src->height ||
        r.left >= r.right || r.top >= r.bottom)
        return BltInvalidRect;
    int bpp = BytesPerPixel(src->layout);
    int64_t sx = r.left, sy = r.top, w = r.right - r.left, h = r.bottom - r.top;
    int64_t dx = x, dy = y;
    // What is cut off at the left must also be skipped in the source: x = -3 with a rectangle 10
    // wide starts 3 columns further right and copies 7 pixels to column 0.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (dx + w > dst->width) w = dst->width - dx;
    if (dy + h > dst->height) h = dst->height - dy;
    // A rectangle wholly outside dst counts as success with nothing copied.
    if (w <= 0 || h <= 0) return BltOk;
    bool keyed = (flags & BltSourceKey) && src->hasColorKey;
    // The key is cut to the bits ReadRaw returns; otherwise a key with bits set above them would
    // never match a pixel.
    uint32_t key = src->colorKey & (bpp == 2 ? 0xFFFFu : 0xFFFFFFu);
    for (int64_t row = 0; row < h; ++row) {
        const uint8_t* s = src->pixels.data() + (sy + row) * src->pitch + sx * bpp;
        uint8_t* d = dst->pixels.data() + (dy + row) * dst->pitch + dx * bpp;
        if (!keyed) {
            std::memcpy(d, s, static_cast<size_t>(w * bpp));
            continue;
        }
        for (int64_t col = 0; col < w; ++col, s += bpp, d += bpp)
            if (ReadRaw(s, bpp) != key) std::memcpy(d, s, static_cast<size_t>(bpp));
    }
    return BltOk;
}

int32_t InterimCopyWhole(PlatformSurface* dst, const PlatformSurface* src) {
    // Copying a surface onto itself is refused, since memcpy must not get overlapping memory.
    if (!dst || !src || dst == src || dst->layout != src->layout || dst->width != src->width ||
        dst->height != src->height)
        return BltInvalidParams;
    size_t rowBytes = static_cast<size_t>(src->width * BytesPerPixel(src->layout));
    for (int y = 0; y < src->height; ++y)
        std::memcpy(dst->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(dst->pitch),
                    src->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(src->pitch),
                    rowBytes);
    return BltOk;
}
