// start.h: choosing and starting the platform's backend.
//
// The platform has two backends: the real one (an SDL2 window, the sound
// card, the joysticks) and the headless one (no window, a virtual clock,
// input from a script). The backend is chosen once by PlatformStart; nothing
// above platform/ knows which runs.
#pragma once

struct PlatformMessageBoxPicture;

struct PlatformOptions {
    bool headless = false;
    // The desktop the headless backend pretends to have.
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    int desktopBits = 32; // 15 stands for a 16-bit desktop in 5-5-5
    // The headless display: whether a mode change that the desktop does not
    // already have is refused (SetDisplayMode), whether the desktop's own
    // resolution may be changed (ChangeDisplaySettings), and whether the
    // screen saver is on at start.
    bool displayModeFails = false;
    bool desktopChangeWorks = false;
    bool screenSaverActive = true;
    // The 3D device removes hidden surfaces itself and needs no z-buffer.
    bool deviceNeedsNoZBuffer = false;
    // The real window: the game's keeps its size, place and full-screen
    // state in the per-game folder between runs, and a gamepad may move its
    // pointer (port_settings.h); the configurator's window does neither.
    bool gameWindow = false;
    // What draws a message box inside the window (null: the system's box is
    // shown instead).
    const PlatformMessageBoxPicture* messageBoxPicture = nullptr;
};

// Chooses and starts the backend. Returns false (with a line on standard
// error) when the real backend cannot start its video system.
bool PlatformStart(const PlatformOptions& options);

// Stops the backend and releases everything it holds, destroying the window
// first when it still exists. Safe to call twice.
void PlatformStop();

// True when the headless backend runs. Only start-up and tests ask this.
bool PlatformIsHeadless();

// The options given to PlatformStart (the defaults before it).
const PlatformOptions& PlatformStartOptions();
