// blend.cpp: alpha drawing onto surfaces of every layout.
#include "draw/blend.h"

#include <algorithm>

#include "platform/picture.h"

namespace {

// Draws on the CPU, pixel by pixel, onto surfaces of any layout. The three drawing functions share
// one path: clip to the target, mark the clipped rectangle as written, then read each pixel,
// unpack it to 8-bit channels, compute, pack and write it back. The clipped rectangle stays in
// target coordinates, so source and mask positions are found by subtracting the unclipped origin.
uint8_t* At(PlatformSurface* s, int x, int y) {
    return &s->pixels[static_cast<size_t>(y) * s->pitch +
                      static_cast<size_t>(x) * BytesPerPixel(s->layout)];
}

const uint8_t* At(const PlatformSurface* s, int x, int y) {
    return &s->pixels[static_cast<size_t>(y) * s->pitch +
                      static_cast<size_t>(x) * BytesPerPixel(s->layout)];
}

// Assembles the value low byte first. The third and fourth bytes are touched only when they belong
// to the pixel, so the last pixel of a row isn't read past its end.
uint32_t Read(const uint8_t* p, int bytes) {
    uint32_t v = p[0] | static_cast<uint32_t>(p[1]) << 8;
    if (bytes >= 3) v |= static_cast<uint32_t>(p[2]) << 16;
    if (bytes == 4) v |= static_cast<uint32_t>(p[3]) << 24;
    return v;
}

// Byte order mirrors Read. PackPixel leaves the top byte 0, so drawing on a 4-byte layout sets the
// fourth byte to 0.
void Write(uint8_t* p, int bytes, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    if (bytes >= 3) p[2] = static_cast<uint8_t>(v >> 16);
    if (bytes == 4) p[3] = static_cast<uint8_t>(v >> 24);
}

// The part of a w x h area at (x, y) inside the surface; false when none.
bool Clip(const PlatformSurface* s, int x, int y, int w, int h, PlatformRect* out) {
    *out = PlatformRect{std::max(x, 0), std::max(y, 0), std::min(x + w, s->width),
                        std::min(y + h, s->height)};
    // A width of 10 at x = -4 gives left 0 and right 6. Zero or negative sizes fail these strict
    // comparisons too.
    return out->left < out->right && out->top < out->bottom;
}

// Alpha runs from 0 to 256, not 255: 256 yields over exactly and 0 yields under. For 200 over 100
// at 128 the result is (25600 + 12800) >> 8 = 150.
uint8_t Mix(int over, int under, int alpha) {
    return static_cast<uint8_t>((over * alpha + under * (256 - alpha)) >> 8);
}

} // namespace

// Scales 5- and 6-bit channels so that their maximum becomes 255: a 5-bit 16 gives 16 * 255 / 31 =
// 131. PackPixel's shift takes 131 back to 16, and this holds for every channel value, so an
// unchanged colour survives the round trip.
void UnpackPixel(PixelLayout layout, uint32_t v, uint8_t rgb[3]) {
    switch (layout) {
    case PixelLayout::RGB565:
        rgb[0] = static_cast<uint8_t>((v >> 11 & 31) * 255 / 31);
        rgb[1] = static_cast<uint8_t>((v >> 5 & 63) * 255 / 63);
        rgb[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
        return;
    case PixelLayout::RGB555:
        rgb[0] = static_cast<uint8_t>((v >> 10 & 31) * 255 / 31);
        rgb[1] = static_cast<uint8_t>((v >> 5 & 31) * 255 / 31);
        rgb[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
        return;
    default:
        rgb[0] = static_cast<uint8_t>(v >> 16);
        rgb[1] = static_cast<uint8_t>(v >> 8);
        rgb[2] = static_cast<uint8_t>(v);
    }
}

// Channels must be 0..255; nothing is masked, so a larger value would spill into its neighbour. In
// RGB565, (255, 128, 8) becomes 31, 32 and 1, packed as 0xFC01.
uint32_t PackPixel(PixelLayout layout, int r, int g, int b) {
    switch (layout) {
    case PixelLayout::RGB565:
        return static_cast<uint32_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    case PixelLayout::RGB555:
        return static_cast<uint32_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    default:
        return static_cast<uint32_t>(r << 16 | g << 8 | b);
    }
}

void BlendPixels(PlatformSurface* dst, int x, int y, const uint8_t* bgra, int width, int height,
                 int stride) {
    PlatformRect r;
    if (!dst || !bgra || !Clip(dst, x, y, width, height, &r)) return;
    MarkSurfaceWritten(dst, r);
    int bytes = BytesPerPixel(dst->layout);
    for (int py = r.top; py < r.bottom; ++py) {
        // Skips the source rows and columns that were clipped off: with x = -4 and left 0, each
        // row starts 16 bytes in. The stride counts bytes, not pixels.
        const uint8_t* s =
            bgra + static_cast<size_t>(py - y) * stride + static_cast<size_t>(r.left - x) * 4;
        uint8_t* d = At(dst, r.left, py);
        for (int px = r.left; px < r.right; ++px, s += 4, d += bytes) {
            int a = s[3];
            if (a == 0) continue;
            uint8_t under[3];
            UnpackPixel(dst->layout, Read(d, bytes), under);
            // Full opacity must become 256, because Mix divides by 256: with 255, white over black
            // would come out as 254.
            int alpha = a == 255 ? 256 : a;
            // The source stores blue first, so s[2] is the red that pairs with under[0].
            Write(d, bytes,
                  PackPixel(dst->layout, Mix(s[2], under[0], alpha), Mix(s[1], under[1], alpha),
                            Mix(s[0], under[2], alpha)));
        }
    }
}

// One alpha serves the whole surface. Equal layouts are required because a single pixel size steps
// through both.
void BlendSurfaceFaint(PlatformSurface* dst, int x, int y, const PlatformSurface* src, int alpha) {
    PlatformRect r;
    if (!dst || !src || src->layout != dst->layout || !Clip(dst, x, y, src->width, src->height, &r))
        return;
    // Outside this range one of Mix's two weights would be negative.
    alpha = std::clamp(alpha, 0, 256);
    MarkSurfaceWritten(dst, r);
    int bytes = BytesPerPixel(dst->layout);
    for (int py = r.top; py < r.bottom; ++py) {
        const uint8_t* s = At(src, r.left - x, py - y);
        uint8_t* d = At(dst, r.left, py);
        for (int px = r.left; px < r.right; ++px, s += bytes, d += bytes) {
            uint32_t v = Read(s, bytes);
            // The key is compared with the raw pixel value, before unpacking, so on a 4-byte
            // layout the top byte must match as well.
            if (src->hasColorKey && v == src->colorKey) continue;
            uint8_t over[3], under[3];
            UnpackPixel(src->layout, v, over);
            UnpackPixel(dst->layout, Read(d, bytes), under);
            Write(d, bytes,
                  PackPixel(dst->layout, Mix(over[0], under[0], alpha),
                            Mix(over[1], under[1], alpha), Mix(over[2], under[2], alpha)));
        }
    }
}

void ShadeArea(PlatformSurface* dst, const PlatformRect& area, const PlatformSurface* mask,
               int keep) {
    PlatformRect r;
    if (!dst || (mask && mask->layout != dst->layout) ||
        !Clip(dst, area.left, area.top, area.right - area.left, area.bottom - area.top, &r))
        return;
    if (mask) {
        // The mask is anchored at the area's unclipped corner and isn't repeated; pixels beyond
        // its edges stay unshaded. This can empty the rectangle, hence the second check.
        r.right = std::min(r.right, area.left + mask->width);
        r.bottom = std::min(r.bottom, area.top + mask->height);
        if (r.left >= r.right || r.top >= r.bottom) return;
    }
    keep = std::clamp(keep, 0, 256);
    MarkSurfaceWritten(dst, r);
    int bytes = BytesPerPixel(dst->layout);
    for (int py = r.top; py < r.bottom; ++py) {
        uint8_t* d = At(dst, r.left, py);
        for (int px = r.left; px < r.right; ++px, d += bytes) {
            if (mask) {
                uint32_t m = Read(At(mask, px - area.left, py - area.top), bytes);
                // Key-coloured mask pixels leave the target as it is; the mask's other colours
                // don't affect the shade.
                if (mask->hasColorKey && m == mask->colorKey) continue;
            }
            uint8_t c[3];
            UnpackPixel(dst->layout, Read(d, bytes), c);
            // Halfway to grey, then darker.
            int grey = (c[0] * 77 + c[1] * 150 + c[2] * 29) >> 8;
            // The grey weights add up to 256, so grey stays within 255. For (200, 100, 0) grey is
            // 118; with keep 128 the halfway values 159, 109 and 59 become 79, 54 and 29. Even
            // keep 256 still removes half the colour.
            int out[3];
            for (int i = 0; i < 3; ++i)
                out[i] = ((c[i] + grey) / 2) * keep >> 8;
            Write(d, bytes, PackPixel(dst->layout, out[0], out[1], out[2]));
        }
    }
}
