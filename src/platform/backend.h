// backend.h: the record of procedures each backend provides (internal to
// platform/). The shared parts (queue, window procedure, message log, scripted
// input) live in platform.cpp and the last picture in picture.cpp; they call
// through this record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"
#include "platform/window.h"

// One backend's procedures, roughly in the order a run calls them. Every
// member is set: the shared parts call them without checking.
struct PlatformBackend {
    // Starts the backend's machinery (the video system; the headless
    // desktop and clock) with the options of PlatformStart. False when it
    // cannot start, after a line on standard error.
    bool (*start)(const PlatformOptions& options);
    // Stops what start started. The window is gone by then.
    void (*stop)();
    // Makes the hidden 640 x 480 window with a UTF-8 caption. False when it
    // cannot be made.
    bool (*createWindow)(const char* captionUtf8);
    // Shows the window and brings it to the front.
    void (*showWindow)();
    // Destroys the window and what draws into it, keeping its place for
    // the next run when it is the game's.
    void (*destroyWindow)();
    // The desktop's size and depth in bits (15 for 5-5-5).
    void (*desktopMode)(int* width, int* height, int* bits);
    // Whether a full-screen picture of this size and depth is accepted.
    bool (*setDisplayMode)(int width, int height, int bits);
    // Changes the desktop's own resolution; false when refused.
    bool (*changeDesktopMode)(int width, int height, int bits);
    // Places the window centred at (x, y), or over the whole screen.
    void (*placeWindow)(WindowPlacement placement, int x, int y);
    // The client area's top-left corner in desktop coordinates.
    void (*clientOrigin)(int* x, int* y);
    // Whether the screen saver may start.
    bool (*screenSaverActive)();
    // Lets the screen saver start, or keeps it off.
    void (*setScreenSaverActive)(bool active);
    // Moves pending window-system events into the queue (PlatformQueueEvent).
    void (*pumpEvents)();
    // Blocks until the window system has an event or timeoutMs have passed,
    // or returns at once.
    void (*waitForEvent)(int timeoutMs);
    // Milliseconds on the backend's monotonic clock.
    uint32_t (*timeMs)();
    // Returns once timeMs() has reached the deadline.
    void (*waitUntil)(uint32_t deadline);
    // A frame is about to be paced (the headless clock moves here).
    void (*frameBoundary)();
    // The headless frame length in milliseconds; the real clock ignores it.
    void (*setFrameLength)(uint32_t ms);
    // The keyboard, mouse and wheel of this frame, from the devices.
    void (*readDevices)(PlatformInput* out);
    // Text input on or off; the caret's rectangle in picture coordinates.
    void (*textInput)(bool on, int x, int y, int w, int h);
    // Shows a modal box (UTF-8 text and caption, MB_OK or MB_OKCANCEL) and
    // returns IDOK or IDCANCEL.
    int (*messageBox)(const char* textUtf8, const char* captionUtf8, int buttons);
    // False while the window cannot be seen (minimised or hidden).
    bool (*windowSeen)();
    // Shows the picture in the window. `area` (in picture pixels) is where
    // the picture differs from the one given before; outside it the window
    // may keep what it shows.
    void (*present)(const PictureView& picture, const PlatformRect& area);
    // Text used to keep one copy per desktop ("" when none applies).
    std::string (*desktopIdentity)();
    // The window's size as a whole scale of the picture (0: the largest
    // that fits), taken when it leaves full screen if it is full screen.
    void (*setWindowScale)(int scale);
    // Full screen on or off, and whether it is.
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

// The backend PlatformStart chose (the headless one before it).
const PlatformBackend& PlatformRunningBackend();

// For the shared parts: what the window showed is gone (it was made, exposed
// or resized), and it is given the whole picture next time.
void PlatformPictureLost();

// Shared by both backends: a monotonic millisecond clock and a precise sleep.
uint64_t HostMonotonicNs();
void HostSleepUntilNs(uint64_t deadlineNs);
