// display_fixture.h: a headless display in a chosen desktop format, with the
// work surfaces made, for the display tests.
#pragma once

#include <gtest/gtest.h>

#include "display/display.h"
#include "display/surfaces.h"
#include "platform/start.h"

// Starts the headless platform on a desktop of the given depth (32, 24, 16
// or 15 for 5-5-5) and sets the display up in a window of that format.
inline void StartDisplay(int desktopBits) {
    PlatformStop();
    PlatformOptions o;
    o.headless = true;
    o.desktopBits = desktopBits;
    ASSERT_TRUE(PlatformStart(o));
    ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    InitDisplaySurfaces();
}

inline void StopDisplay() {
    ReleaseDisplaySurfaces();
    ShutdownDisplay();
    PlatformStop();
}

// A record of w x h pixels all of one B, G, R, A colour.
inline ImageRecord SolidRecord(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    ImageRecord rec;
    rec.Width = w;
    rec.Height = h;
    rec.DataSize = static_cast<uint32_t>(w * h * 4);
    rec.Pixels.resize(rec.DataSize);
    for (size_t i = 0; i < rec.Pixels.size(); i += 4) {
        rec.Pixels[i] = b;
        rec.Pixels[i + 1] = g;
        rec.Pixels[i + 2] = r;
        rec.Pixels[i + 3] = a;
    }
    return rec;
}
