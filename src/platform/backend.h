// backend.h: the record of procedures each backend provides (internal to
// platform/). The shared parts (queue, window procedure, message log, scripted
// input, the last picture) live in platform.cpp and call through this record.
#pragma once

#include "platform/platform.h"

struct PlatformBackend {
    bool (*start)(const PlatformOptions& options);
    void (*stop)();
    bool (*createWindow)(const char* captionUtf8);
    void (*showWindow)();
    void (*destroyWindow)();
    void (*desktopMode)(int* width, int* height, int* bits);
    bool (*setDisplayMode)(int width, int height, int bits);
    bool (*changeDesktopMode)(int width, int height, int bits);
    void (*placeWindow)(WindowPlacement placement, int x, int y);
    void (*clientOrigin)(int* x, int* y);
    bool (*screenSaverActive)();
    void (*setScreenSaverActive)(bool active);
    // Moves pending window-system events into the queue (PlatformQueueEvent).
    void (*pumpEvents)();
    // Blocks until the window system has an event or timeoutMs have passed,
    // or returns at once.
    void (*waitForEvent)(int timeoutMs);
    uint32_t (*timeMs)();
    void (*waitUntil)(uint32_t deadline);
    void (*frameBoundary)();
    void (*setFrameLength)(uint32_t ms);
    void (*readDevices)(PlatformInput* out);
    // Text input on or off; the caret's rectangle in picture coordinates.
    void (*textInput)(bool on, int x, int y, int w, int h);
    int (*messageBox)(const char* textUtf8, const char* captionUtf8, int buttons);
    // False while the window cannot be seen (minimised or hidden).
    bool (*windowSeen)();
    // `area` (in picture pixels) is where the picture differs from the one
    // given before; outside it the window may keep what it shows.
    void (*present)(const PictureView& picture, const PlatformRect& area);
    // Text used to keep one copy per desktop ("" when none applies).
    std::string (*desktopIdentity)();
    // The window's size by a scale (0 fit), full screen, and whether it is.
    void (*setWindowScale)(int scale);
    void (*setFullScreen)(bool on);
    bool (*fullScreen)();
};

extern const PlatformBackend SdlBackend;
extern const PlatformBackend HeadlessBackend;

// For the backends: appends a window-system event to the message queue.
void PlatformQueueEvent(uint32_t message, uintptr_t wParam, intptr_t lParam);

// For the backends: the input method's text being composed (UTF-8, "" when
// none or when it was committed).
void PlatformSetComposition(const char* utf8);

// The running backend's desktop identity (for the instance lock).
std::string PlatformDesktopIdentity();

// For the backends: the options given to PlatformStart.
const PlatformOptions& PlatformStartOptions();

// Shared by both backends: a monotonic millisecond clock and a precise sleep.
uint64_t HostMonotonicNs();
void HostSleepUntilNs(uint64_t deadlineNs);
