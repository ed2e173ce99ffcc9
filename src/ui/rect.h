// rect.h: the rectangle the toolkit's operations take.
#pragma once

#include <cstdint>

// Four int32 values: left, top, right, bottom (right and bottom exclusive).
struct BoxRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
