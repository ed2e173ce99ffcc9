// screen_images.cpp: the shared slots, their release, and drawing the hour
// sign.
#include "game/screen_images.h"

#include <algorithm>
#include <cstring>

#include "game/game_state.h"

// Holds the picture surfaces that screens share and destroys them as whole groups. The hour signs
// are left out of both EmptyScreenImageSlots and ReleaseScreenImages, so they survive a change of
// screen and go only through ReleaseHourSigns.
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
        // Called for empty slots too. Clearing the slot afterwards keeps a later release from
        // destroying the same surface again.
        DestroySurface(s);
        s = nullptr;
    }
}

template <size_t N> void EmptyGroup(PlatformSurface* (&slots)[N]) {
    // Only forgets the pointers: used on slots that still own surfaces, it would leak them.
    std::fill(slots, slots + N, nullptr);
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
    // Widened first so that subtracting 5 from a very low hour cannot overflow. Hour 13 gives 8 /
    // 2 = 4; hour 25 gives 10, which is past the last sign.
    int64_t index = (int64_t{hour} - 5) / 2; // C++ division truncates toward zero
    return index >= 0 && index <= 9 ? static_cast<int>(index) : -1;
}

void DrawHourSign(PlatformSurface* surface, int x, int y) {
    int index = HourSignIndex(GameState.Hour);
    if (index < 0 || !HourSigns[index]) return;
    BlitSurfaceFast(surface, x, y, HourSigns[index], nullptr,
                    DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}
