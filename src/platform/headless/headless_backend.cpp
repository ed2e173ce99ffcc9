// headless_backend.cpp: no window, no devices, a virtual clock.
//
// Every frame lasts exactly the scripted frame length; waits move the clock
// forward instead of sleeping, so a run is the same on any machine.
#include <cstdio>

#include "platform/backend.h"
#include "platform/files.h"

namespace {

uint32_t Now = 0;
uint32_t FrameLength = 15;

bool Start(const PlatformOptions&) {
    Now = 0;
    FrameLength = 15;
    return true;
}

void Stop() {}
bool CreateWindow(const char*) {
    return true;
}
void ShowWindow() {}
void DestroyWindow() {}

void DesktopMode(int* width, int* height, int* bits) {
    const PlatformOptions& o = PlatformStartOptions();
    *width = o.desktopWidth;
    *height = o.desktopHeight;
    *bits = o.desktopBits;
}

void PumpEvents() {}
void WaitForEvent() {}
uint32_t TimeMs() {
    return Now;
}

void WaitUntil(uint32_t deadline) {
    if (static_cast<int32_t>(deadline - Now) > 0) Now = deadline;
}

void FrameBoundary() {
    Now += FrameLength;
}
void SetFrameLength(uint32_t ms) {
    FrameLength = ms;
}
void ReadDevices(PlatformInput* out) {
    *out = PlatformInput{};
}

// Without a script every box takes its first button.
int MessageBox(const char*, const char*, int) {
    return IDOK;
}

void Present(const PictureView&) {}

// Headless runs have no desktop; one copy per game folder is what keeps two
// runs from sharing saves.
std::string DesktopIdentity() {
    return "headless:" + GameDirectory();
}

} // namespace

const PlatformBackend HeadlessBackend = {
    Start,       Stop,         CreateWindow, ShowWindow,      DestroyWindow, DesktopMode,
    PumpEvents,  WaitForEvent, TimeMs,       WaitUntil,       FrameBoundary, SetFrameLength,
    ReadDevices, MessageBox,   Present,      DesktopIdentity,
};
