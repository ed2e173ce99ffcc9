// start.h: choosing and starting the platform's backend.
//
// The platform has two backends: the real one (an SDL2 window, the sound
// card, the joysticks) and the headless one (no window, a virtual clock,
// input from a script). The backend is chosen once by PlatformStart; nothing
// above platform/ knows which runs.
#pragma once

struct PlatformMessageBoxPicture;

// The game window's size and place (window coordinates) and whether it was
// full screen, kept from one run to the next by the settings' owner.
struct PlatformWindowMemory {
    bool placeKnown = false; // width, height, x and y hold a windowed place
    int width = 0, height = 0, x = 0, y = 0;
    bool fullScreenKnown = false; // fullScreen holds the state of a placed window
    bool fullScreen = false;
};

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
    // gameWindow: the real window is the game's. It starts where `window`
    // says it was at the end of the last run, else at `windowScale` times
    // 640 x 480 (1, 2 or 3; 0 fits it to the desktop); a gamepad moves its
    // pointer when gamepadMouse is on; keepWindow (when set) is given its
    // size, place and state when it goes. The configurator's window does
    // none of these.
    bool gameWindow = false;
    int windowScale = 0;
    bool gamepadMouse = false;
    PlatformWindowMemory window;
    void (*keepWindow)(const PlatformWindowMemory& memory) = nullptr;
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
