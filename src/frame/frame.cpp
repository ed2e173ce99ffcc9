// frame.cpp: the current screen procedure and frame pacing.
#include "frame/frame.h"

#include "platform/clock.h"

ScreenProc CurrentScreenProc = EmptyScreenProc;
uint32_t FrameTime = 15;
uint32_t FrameCount = 0;

namespace {

uint32_t MinimumFrame = 15;
uint32_t MaximumFrame = 40;
uint32_t LastFrameEnd = 0;

} // namespace

int EmptyScreenProc() {
    return 0;
}

void SetScreen(ScreenProc proc) {
    CurrentScreenProc = proc ? proc : EmptyScreenProc;
}

void SetFramePacing(uint32_t minimumMs, uint32_t maximumMs) {
    MinimumFrame = minimumMs;
    MaximumFrame = maximumMs;
    LastFrameEnd = PlatformTimeMs();
}

uint32_t PaceFrame() {
    // At least MinimumFrame since the end of the last frame. The wait sleeps
    // rather than spins (PlatformWaitUntil).
    PlatformFrameBoundary();
    uint32_t now, elapsed;
    for (;;) {
        now = PlatformTimeMs();
        elapsed = now - LastFrameEnd;
        FrameTime = elapsed;
        if (elapsed >= MinimumFrame) break;
        PlatformWaitUntil(LastFrameEnd + MinimumFrame);
    }
    LastFrameEnd = now;
    if (elapsed > MaximumFrame) FrameTime = MaximumFrame;
    return elapsed;
}
