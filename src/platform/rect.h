// rect.h: a rectangle of pixels, and its emptiness, union and clipping.
#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle in pixels, right and bottom exclusive (a Windows RECT).
struct PlatformRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// True when the rectangle holds no pixel.
inline bool RectIsEmpty(const PlatformRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline PlatformRect RectUnion(const PlatformRect& a, const PlatformRect& b) {
    if (RectIsEmpty(a)) return b;
    if (RectIsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The part of r inside a width x height picture, which may be empty.
inline PlatformRect RectClip(const PlatformRect& r, int width, int height) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
            std::min(r.bottom, height)};
}
