// platform.h: what the game needs of the machine it runs on.
//
// One small interface with two backends: the real one (an SDL2 window) and the
// headless one (no window, a virtual clock, input from a script). The backend
// is chosen once by PlatformStart; nothing above platform/ knows which runs.
// Constants the game passes around keep the numbers Windows gave them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Window messages
// ---------------------------------------------------------------------------

enum : uint32_t {
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_KEYDOWN = 0x0100,
    WM_CHAR = 0x0102,
};
constexpr uint32_t VK_BACK = 0x08;

struct PlatformMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The game's window procedure; it receives every dispatched message.
using PlatformWindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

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
};

// Chooses and starts the backend. Returns false (with a line on standard
// error) when the real backend cannot start its video system.
bool PlatformStart(const PlatformOptions& options);

// Stops the backend and releases everything it holds. Safe to call twice.
void PlatformStop();

// True when the headless backend runs. Only start-up and tests ask this.
bool PlatformIsHeadless();

// ---------------------------------------------------------------------------
// The one window
// ---------------------------------------------------------------------------

// Creates the game window, hidden, with the Big5 caption. The window shows
// a 640 x 480 picture. Returns false when it cannot be created.
bool PlatformCreateWindow(const char* captionBig5, PlatformWindowProc proc);

// Shows the window created by PlatformCreateWindow.
void PlatformShowWindow();

// Destroys the window: the window procedure receives WM_DESTROY at once.
void PlatformDestroyWindow();

// True while the window exists.
bool PlatformWindowExists();

// The window caption as Big5 bytes ("" without a window).
std::string PlatformWindowCaption();

// What Windows' default window procedure does: WM_CLOSE destroys the window.
intptr_t PlatformDefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The desktop's size in pixels and its colour depth in bits (15 for a
// 16-bit desktop in 5-5-5).
void PlatformDesktopMode(int* width, int* height, int* bits);

// Asks for a picture of width x height x bits on the whole screen
// (DirectDraw's SetDisplayMode). The real backend never changes the desktop's
// resolution: it accepts 16, 24 and 32 bits and scales the picture instead.
// Returns false when refused.
bool PlatformSetDisplayMode(int width, int height, int bits);

// Changes the desktop's own resolution and depth (ChangeDisplaySettings).
// The real backend refuses (a modern port leaves the desktop alone); the
// headless one changes its pretended desktop when its options allow it.
bool PlatformChangeDesktopMode(int width, int height, int bits);

// Where the window goes. Centred: a framed window (caption, system menu)
// whose 640 x 480 client area has its top-left corner at (x, y) of the
// desktop; the real backend keeps its scaled size and centres it. Borderless:
// a topmost window over the whole screen. FullScreen: exclusive full screen.
// Both of the last two fill the screen on a modern desktop.
enum class WindowPlacement { Centred, Borderless, FullScreen };
void PlatformPlaceWindow(WindowPlacement placement, int x, int y);

// The top-left corner of the window's client area in desktop coordinates
// (GetClientRect and ClientToScreen).
void PlatformClientOrigin(int* x, int* y);

// The port's own window options, as Alt+Enter and the configurator's
// window scale give them, changed while the game runs: the window's size as
// a whole multiple (1, 2 or 3) of the picture or, for 0, the largest that
// fits in three quarters of the desktop, kept about the window's centre (a
// window in full screen takes it when it leaves full screen); full screen
// on or off. The headless backend only remembers them.
void PlatformSetWindowScale(int scale);
void PlatformSetFullScreen(bool on);
bool PlatformFullScreen();

// Whether the screen saver may start, and switching it (the game keeps it off
// while it runs).
bool PlatformScreenSaverActive();
void PlatformSetScreenSaverActive(bool active);

// ---------------------------------------------------------------------------
// Message queue
// ---------------------------------------------------------------------------

// Appends a message to the queue of the window.
void PlatformPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Appends WM_QUIT carrying the exit code.
void PlatformPostQuit(int exitCode);

// Gathers the window system's events into the queue and tells whether a
// message is waiting. Never blocks.
bool PlatformPeekMessage();

// Whether a message is waiting, without gathering the window system's
// events: for a check made again within the same frame.
bool PlatformMessageWaiting();

// Takes the oldest message, waiting for one when the queue is empty. Returns
// false when the message taken is WM_QUIT (its exit code is in wParam).
bool PlatformGetMessage(PlatformMessage* out);

// Calls the window procedure with the message and returns its result.
intptr_t PlatformDispatchMessage(const PlatformMessage& message);

// ---------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------

// Milliseconds on a monotonic clock (wraps after 49 days, as timeGetTime).
uint32_t PlatformTimeMs();

// Returns once PlatformTimeMs() has reached deadline (unsigned comparison of
// the difference). The real backend sleeps for most of the wait instead of
// spinning; the headless one moves its virtual clock forward.
void PlatformWaitUntil(uint32_t deadline);

// Sleeps about ms milliseconds (the virtual clock moves on headless).
void PlatformSleep(uint32_t ms);

// Called once per frame before the frame is paced. The headless clock moves
// forward by the scripted frame length here; the real clock ignores it.
void PlatformFrameBoundary();

// The headless frame length in milliseconds (default 15). Ignored by the
// real backend, whose frames last as long as they take.
void PlatformSetFrameLength(uint32_t ms);

struct PlatformLocalTime {
    int year, month, day, hour, minute, second, weekday;
};
PlatformLocalTime PlatformGetLocalTime();

// Seconds since 1970, for seeding the random generator.
uint32_t PlatformUnixTime();

// ---------------------------------------------------------------------------
// Input, sampled once per frame
// ---------------------------------------------------------------------------

struct PlatformInput {
    int32_t mouseX = 0, mouseY = 0; // picture coordinates (0..639, 0..479 inside)
    bool mouseLeft = false, mouseRight = false;
    bool keyboardLost = false; // focus left the window since the last read
    int32_t wheel = 0;         // wheel notches since the last read, up (away) > 0
    uint8_t keys[256] = {};    // by DirectInput key code, 0x80 = down
};

// Reads the input of this frame. While a script drives the game, the scripted
// state below is returned instead of the devices'.
void PlatformReadInput(PlatformInput* out);

// Scripted input: from the first call on, the devices are ignored.
void PlatformScriptMouse(int x, int y);
void PlatformScriptButton(int button, bool down); // 0 left, 1 right
void PlatformScriptKey(int dikCode, bool down);
// Turns the wheel by notches (up > 0), seen by the next read only.
void PlatformScriptWheel(int notches);
// A message as if the window system had sent it (typed text, Backspace, the
// close box): queued like PlatformPostMessage, and seen by the observer.
void PlatformScriptEvent(uint32_t message, uintptr_t wParam, intptr_t lParam);
// The window loses the keyboard once: the next read reports keyboardLost.
void PlatformScriptKeyboardLost();

// ---------------------------------------------------------------------------
// Text input through the desktop's input method
// ---------------------------------------------------------------------------

// Switches text input on while a text-entry line has focus, and off: while
// off, keys are only keys and no input method takes them, so hot keys always
// work. (x, y, w, h) is where the caret of the line is, in picture
// coordinates: the input method shows its candidates beside it. Called every
// frame of the line; only a change reaches the window system.
void PlatformTextInput(bool on, int x, int y, int w, int h);

// True while text input is on.
bool PlatformTextInputOn();

// The text the input method is composing and has not committed yet, as Big5
// ("" when none, and always while text input is off).
const std::string& PlatformComposition();

// As if the input method were composing this UTF-8 text ("" ends it): for
// scripts and tests. Ignored while text input is off.
void PlatformScriptComposition(const char* utf8);

// ---------------------------------------------------------------------------
// Watching a session (for recording it as a script)
// ---------------------------------------------------------------------------

struct PlatformObserver {
    // The input read for a frame (devices or script).
    void (*input)(const PlatformInput& sample);
    // A message from the window system (typed text, Backspace, the close box).
    void (*event)(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // A message is taken from the queue: the frame before it has ended.
    void (*dispatch)();
    // How an OK/Cancel message box was answered (IDOK or IDCANCEL).
    void (*answer)(int answer);
};

// Installs the observer (null removes it). The record must outlive its use.
void PlatformSetObserver(const PlatformObserver* observer);

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

enum { MB_OK = 0x0, MB_OKCANCEL = 0x1 };
enum { IDOK = 1, IDCANCEL = 2 };

// Shows a modal message box (Big5 text and caption) and returns IDOK or
// IDCANCEL. Every box is also written to standard error as
// "message: CAPTION: TEXT" and kept in the message log. Once
// PlatformScriptAnswer was called, boxes are answered without being shown.
int PlatformMessageBox(const char* textBig5, const char* captionBig5, int buttons);

// From now on message boxes are answered with IDOK or IDCANCEL.
void PlatformScriptAnswer(int answer);

struct PlatformMessageRecord {
    std::string caption; // Big5
    std::string text;    // Big5
};
const std::vector<PlatformMessageRecord>& PlatformMessageLog();

// ---------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------

enum class PixelLayout { RGB565, RGB555, BGR24, XRGB8888 };

// A rectangle in pixels, right and bottom exclusive (a Windows RECT).
struct PlatformRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PictureView {
    const uint8_t* pixels = nullptr;
    int width = 640, height = 480;
    int pitch = 0; // bytes from one row to the next
    PixelLayout layout = PixelLayout::XRGB8888;
};

// Shows a picture in the window, scaled to the window's size keeping 4:3.
// A copy is kept as the last presented picture. The window is given the
// picture only when it differs from the last one or the window needs it
// again (exposed, resized, switched to or from full screen), and never while
// it is minimised or hidden; the frames run all the same.
void PlatformPresent(const PictureView& picture);

struct PlatformSurface;

// Presents a surface's picture as PlatformPresent does. When the last
// picture presented was this surface's, only what was marked written on it
// since (see MarkSurfaceWritten) is compared with it.
void PlatformPresentSurface(PlatformSurface* surface);

// How many pictures the window has been given so far.
uint64_t PlatformPicturesShown();

// The part of the picture the window was given last time (left, top, right,
// bottom in picture pixels): where it differed from the picture before, or
// the whole picture when the window needed all of it.
PlatformRect PlatformLastShownArea();

// The last picture presented, shown or not, as 640 x 480 RGBA bytes (black
// before the first).
std::vector<uint8_t> PlatformLastPictureRgba();

// A picture as 640 x 480 RGBA bytes (cut or padded with black).
std::vector<uint8_t> PlatformPictureRgba(const PictureView& picture);

// ---------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------

// True when no other copy of the game runs for this user and desktop. The
// lock is held until the process ends. lockName keys the headless backend,
// which has no desktop of its own.
bool PlatformAcquireInstanceLock(const std::string& lockName);

// Starts one of our programs that lie beside the game binary, detached and
// not waited for. Returns false when it could not be started. The headless
// backend starts nothing: it writes "start: NAME ARGS" to standard error.
bool PlatformStartProgram(const char* programName, const std::vector<std::string>& args);

// The directory holding the running binary.
std::string PlatformProgramDirectory();
