// screen_images.cpp: the shared slots, their release, and drawing the hour
// sign.
#include "game/screen_images.h"

#include <algorithm>
#include <cstring>

#include "game/game_state.h"

PlatformSurface* ScreenImages[32];
PlatformSurface* ScreenBackground;
PlatformSurface* PanelImages[8];
PlatformSurface* DialogButtonImages[2];
PlatformSurface* DayCounterImages[2];
PlatformSurface* StoryButtonImages[4];
PlatformSurface* HourSigns[10];

namespace {

template <size_t N> void ReleaseGroup(PlatformSurface* (&slots)[N]) {
    for (PlatformSurface*& s : slots) {
        DestroySurface(s);
        s = nullptr;
    }
}

template <size_t N> void EmptyGroup(PlatformSurface* (&slots)[N]) {
    std::fill(slots, slots + N, nullptr);
}

uint32_t PixelAt(const PlatformSurface* s, int x, int y, int bpp) {
    const uint8_t* p =
        s->pixels.data() + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * bpp;
    uint32_t v = 0;
    std::memcpy(&v, p, bpp);
    return v;
}

// A BltFast of the whole source with its source colour key, clipped to the
// target: pixels equal to the key are left out. Both surfaces share the
// display's layout.
void BlitKeyed(PlatformSurface* target, int x, int y, const PlatformSurface* source) {
    if (!target || !source || target->layout != source->layout) return;
    int bpp = BytesPerPixel(source->layout);
    int x0 = std::max(0, -x), y0 = std::max(0, -y);
    int x1 = std::min(source->width, target->width - x);
    int y1 = std::min(source->height, target->height - y);
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
            uint32_t v = PixelAt(source, sx, sy, bpp);
            if (source->hasColorKey && v == source->colorKey) continue;
            uint8_t* d = target->pixels.data() + static_cast<size_t>(y + sy) * target->pitch +
                         static_cast<size_t>(x + sx) * bpp;
            std::memcpy(d, &v, bpp);
        }
}

} // namespace

void EmptyScreenImageSlots() {
    EmptyGroup(ScreenImages);
    EmptyGroup(PanelImages);
    EmptyGroup(DialogButtonImages);
    EmptyGroup(DayCounterImages);
    EmptyGroup(StoryButtonImages);
    ScreenBackground = nullptr;
}

void ReleaseScreenImages() {
    ReleaseGroup(ScreenImages);
    ReleaseGroup(PanelImages);
    ReleaseGroup(DialogButtonImages);
    ReleaseGroup(DayCounterImages);
    ReleaseGroup(StoryButtonImages);
    DestroySurface(ScreenBackground);
    ScreenBackground = nullptr;
}

void ReleaseHourSigns() {
    ReleaseGroup(HourSigns);
}

int HourSignIndex(int hour) {
    int index = (hour - 5) / 2; // C++ division truncates toward zero
    return index >= 0 && index <= 9 ? index : -1;
}

void DrawHourSign(PlatformSurface* surface, int x, int y) {
    int index = HourSignIndex(GameState.Hour);
    if (index < 0 || !HourSigns[index]) return;
    BlitKeyed(surface, x, y, HourSigns[index]);
}
