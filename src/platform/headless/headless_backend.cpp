// headless_backend.cpp: no window, no devices, a virtual clock.
//
// Every frame lasts exactly the scripted frame length; waits move the clock
// forward instead of sleeping, so a run is the same on any machine.
#include <cstdio>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"
#include "platform/window.h"

namespace {

uint32_t Now = 0;
uint32_t FrameLength = 15;

// The pretended desktop and window.
int DesktopWidth = 1920, DesktopHeight = 1080, DesktopBits = 32;
int ClientX = 0, ClientY = 0;
bool ScreenSaver = true;

bool Start(const PlatformOptions& o) {
    Now = 0;
    FrameLength = 15;
    DesktopWidth = o.desktopWidth;
    DesktopHeight = o.desktopHeight;
    DesktopBits = o.desktopBits;
    ClientX = ClientY = 0;
    ScreenSaver = o.screenSaverActive;
    return true;
}

void Stop() {}
bool CreateWindow(const char*) {
    return true;
}
void ShowWindow() {}
void DestroyWindow() {}

void DesktopMode(int* width, int* height, int* bits) {
    *width = DesktopWidth;
    *height = DesktopHeight;
    *bits = DesktopBits;
}

int DepthOf(int bits) {
    return bits == 15 ? 16 : bits;
}

// Refused when the options say so, unless the desktop already is that mode
// (after ChangeDesktopMode, as on the machines where only that worked).
bool SetDisplayMode(int width, int height, int bits) {
    if (bits != 16 && bits != 24 && bits != 32) return false;
    if (!PlatformStartOptions().displayModeFails) return true;
    return width == DesktopWidth && height == DesktopHeight && bits == DepthOf(DesktopBits);
}

bool ChangeDesktopMode(int width, int height, int bits) {
    if (!PlatformStartOptions().desktopChangeWorks) return false;
    DesktopWidth = width;
    DesktopHeight = height;
    DesktopBits = bits;
    return true;
}

void PlaceWindow(WindowPlacement placement, int x, int y) {
    ClientX = placement == WindowPlacement::Centred ? x : 0;
    ClientY = placement == WindowPlacement::Centred ? y : 0;
}

void ClientOrigin(int* x, int* y) {
    *x = ClientX;
    *y = ClientY;
}

bool ScreenSaverActive() {
    return ScreenSaver;
}

void SetScreenSaverActive(bool active) {
    ScreenSaver = active;
}

void PumpEvents() {}
void WaitForEvent(int) {}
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

void TextInput(bool, int, int, int, int) {}

// Without a script every box takes its first button.
int MessageBox(const char*, const char*, int) {
    return IDOK;
}

// The pretended window is always in view.
bool WindowSeen() {
    return true;
}

void Present(const PictureView&, const PlatformRect&) {}

// Headless runs have no desktop; one copy per game folder is what keeps two
// runs from sharing saves.
std::string DesktopIdentity() {
    return "headless:" + GameDirectory();
}

bool FullScreen = false;

void SetWindowScale(int) {}

void SetFullScreen(bool on) {
    FullScreen = on;
}

bool IsFullScreen() {
    return FullScreen;
}

} // namespace

const PlatformBackend HeadlessBackend = {
    .start = Start,
    .stop = Stop,
    .createWindow = CreateWindow,
    .showWindow = ShowWindow,
    .destroyWindow = DestroyWindow,
    .desktopMode = DesktopMode,
    .setDisplayMode = SetDisplayMode,
    .changeDesktopMode = ChangeDesktopMode,
    .placeWindow = PlaceWindow,
    .clientOrigin = ClientOrigin,
    .screenSaverActive = ScreenSaverActive,
    .setScreenSaverActive = SetScreenSaverActive,
    .pumpEvents = PumpEvents,
    .waitForEvent = WaitForEvent,
    .timeMs = TimeMs,
    .waitUntil = WaitUntil,
    .frameBoundary = FrameBoundary,
    .setFrameLength = SetFrameLength,
    .readDevices = ReadDevices,
    .textInput = TextInput,
    .messageBox = MessageBox,
    .windowSeen = WindowSeen,
    .present = Present,
    .desktopIdentity = DesktopIdentity,
    .setWindowScale = SetWindowScale,
    .setFullScreen = SetFullScreen,
    .fullScreen = IsFullScreen,
};
