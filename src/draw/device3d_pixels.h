// device3d_pixels.h: what the software 3D device's rasterisers share: colours
// as four floats, the channel tables and the target reads and writes in the
// four layouts. Inside the platform only.
#pragma once

#include <cmath>
#include <cstdint>

#include "draw/surface.h"
#include "platform/picture.h"

namespace device3d_pixels {

struct Color {
    float r, g, b, a;
};

// Channel values of n bits as 0..1, divided once here rather than per pixel;
// the quotients are the same ones the divisions give.
struct ChannelTables {
    float byte[256];
    float five[32];   // 5 bits of a target
    float six[64];    // 6 bits of a target
    float texel[32];  // 5 bits of a texel widened to 8 first
    float dither[16]; // the dither threshold as a fraction of one step
    ChannelTables() {
        for (int i = 0; i < 256; ++i)
            byte[i] = i / 255.0f;
        for (int i = 0; i < 32; ++i) {
            five[i] = i / 31.0f;
            texel[i] = static_cast<float>((i << 3) | (i >> 2)) / 255.0f;
        }
        for (int i = 0; i < 64; ++i)
            six[i] = i / 63.0f;
        for (int i = 0; i < 16; ++i)
            dither[i] = (i + 0.5f) / 16.0f;
    }
};
extern const ChannelTables Tables;

inline Color FromArgb(uint32_t v) {
    return Color{Tables.byte[(v >> 16) & 255], Tables.byte[(v >> 8) & 255], Tables.byte[v & 255],
                 Tables.byte[(v >> 24) & 255]};
}

// floor() without the library call: exact wherever the value converts to int
// exactly, and the library's answer elsewhere.
inline float Floor(float v) {
    if (!(v > -1073741824.0f && v < 1073741824.0f)) return std::floor(v);
    int i = static_cast<int>(v);
    return static_cast<float>(i - (static_cast<float>(i) > v ? 1 : 0));
}

inline float Saturate(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

// 4 x 4 ordered dither thresholds, 0..15.
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

[[gnu::always_inline]] inline Color ReadTarget(const PlatformSurface* s, int x, int y) {
    const uint8_t* p = &s->pixels[static_cast<size_t>(y) * s->pitch];
    switch (s->layout) {
    case PixelLayout::RGB565: {
        uint32_t v = p[x * 2] | (p[x * 2 + 1] << 8);
        return Color{Tables.five[(v >> 11) & 31], Tables.six[(v >> 5) & 63], Tables.five[v & 31],
                     1.0f};
    }
    case PixelLayout::RGB555: {
        uint32_t v = p[x * 2] | (p[x * 2 + 1] << 8);
        return Color{Tables.five[(v >> 10) & 31], Tables.five[(v >> 5) & 31], Tables.five[v & 31],
                     1.0f};
    }
    case PixelLayout::BGR24:
        return Color{Tables.byte[p[x * 3 + 2]], Tables.byte[p[x * 3 + 1]], Tables.byte[p[x * 3]],
                     1.0f};
    case PixelLayout::XRGB8888:
        return Color{Tables.byte[p[x * 4 + 2]], Tables.byte[p[x * 4 + 1]], Tables.byte[p[x * 4]],
                     1.0f};
    }
    return Color{0, 0, 0, 1};
}

// A channel of 0..1 as a value of maxValue (31 or 63): without dithering the
// low bits of the 8-bit value are cut, as the hardware of the time did.
inline int Quantise(float v, int maxValue, bool dither, int threshold) {
    if (!dither) return static_cast<int>(v * 255.0f + 0.5f) >> (maxValue == 63 ? 2 : 3);
    int q = static_cast<int>(v * maxValue + Tables.dither[threshold]);
    return q > maxValue ? maxValue : q;
}

[[gnu::always_inline]] inline void WriteTarget(PlatformSurface* s, int x, int y, const Color& c,
                                               bool dither) {
    uint8_t* p = &s->pixels[static_cast<size_t>(y) * s->pitch];
    int t = Bayer[y & 3][x & 3];
    auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    switch (s->layout) {
    case PixelLayout::RGB565: {
        uint32_t v = (Quantise(c.r, 31, dither, t) << 11) | (Quantise(c.g, 63, dither, t) << 5) |
                     Quantise(c.b, 31, dither, t);
        p[x * 2] = static_cast<uint8_t>(v);
        p[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    case PixelLayout::RGB555: {
        uint32_t v = (Quantise(c.r, 31, dither, t) << 10) | (Quantise(c.g, 31, dither, t) << 5) |
                     Quantise(c.b, 31, dither, t);
        p[x * 2] = static_cast<uint8_t>(v);
        p[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    case PixelLayout::BGR24:
        p[x * 3] = byte(c.b);
        p[x * 3 + 1] = byte(c.g);
        p[x * 3 + 2] = byte(c.r);
        break;
    case PixelLayout::XRGB8888:
        p[x * 4] = byte(c.b);
        p[x * 4 + 1] = byte(c.g);
        p[x * 4 + 2] = byte(c.r);
        p[x * 4 + 3] = 0;
        break;
    }
}

} // namespace device3d_pixels
