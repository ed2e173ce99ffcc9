// shots.h: what the flows on the demo compare their shots by: a shot's
// pixels, and the pixels two shots differ in inside and outside the areas
// where each draws its own text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/png.h"

namespace demo_flow {

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

inline Shot ReadShot(const std::string& path) {
    Shot s;
    std::string error;
    EXPECT_TRUE(ReadPngRgba(path, 640, &s.width, &s.height, &s.rgba, &error)) << path << error;
    return s;
}

// Where a shot's text is drawn: rectangles, with two pixels around them for
// the glyphs' own overhang (a serif left of its pen, an accent above its
// line).
struct TextAreas {
    const char* shot;
    std::vector<std::array<int, 4>> rects; // left, top, right, bottom
    bool Inside(int x, int y) const {
        for (const auto& r : rects)
            if (x >= r[0] - 2 && x < r[2] + 2 && y >= r[1] - 2 && y < r[3] + 2) return true;
        return false;
    }
};

// Pixels that differ inside and outside the text areas, and the bounds of
// those outside (for the message).
inline void CountDifferences(const Shot& a, const Shot& b, const TextAreas& areas, int* inside,
                             int* outside, std::string* where) {
    *inside = *outside = 0;
    int left = 640, top = 480, right = -1, bottom = -1;
    for (int y = 0; y < 480 && a.rgba.size() == b.rgba.size() && !a.rgba.empty(); ++y)
        for (int x = 0; x < 640; ++x) {
            size_t at = static_cast<size_t>(y * 640 + x) * 4;
            if (std::equal(&a.rgba[at], &a.rgba[at] + 3, &b.rgba[at])) continue;
            bool in = areas.Inside(x, y);
            ++*(in ? inside : outside);
            if (in) continue;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    *where = std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) +
             "," + std::to_string(bottom);
}

} // namespace demo_flow
