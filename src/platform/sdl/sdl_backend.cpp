// sdl_backend.cpp: the real window through SDL2.
//
// The game always sees a 640 x 480 client area. The window shows it scaled
// to its own size, keeping 4:3 with black bars: sharp (nearest) at whole
// multiples, smooth (linear) otherwise, as a desktop's display scaling shows
// old programs. Sizes are physical pixels, so HiDPI desktops get a sharp
// picture too.
#include <SDL.h>
#ifdef __linux__
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/big5.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/sdl/sdl_gamepad_mouse.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window_memory.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/start.h"
#include "platform/text_input.h"
#include "platform/window.h"

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
// Streaming textures of the picture: 32-bit, 5-6-5, 5-5-5 and 24-bit.
SDL_Texture* Texture = nullptr;
SDL_Texture* Texture16 = nullptr;
SDL_Texture* Texture555 = nullptr;
SDL_Texture* Texture24 = nullptr;
bool ScaleNearest = false; // the scale mode set on the textures
// SDL's own renderer draws into the window's pixels, which keep what was
// drawn from one present to the next: a change is drawn alone there.
bool KeepsWhatWasDrawn = false;
// The texture that holds the picture the window was given last (null when
// none does) and the rectangle of the output it was drawn to.
SDL_Texture* ShownTexture = nullptr;
SDL_Rect ShownRect{};
// 16-bit pictures: 0 while both ways are measured, 1 through the table into
// the 32-bit texture, -1 as 16-bit textures.
int WidenChoice = 0;
int MeasuredFrames = 0;
uint64_t MeasuredNs[2] = {}; // 16-bit texture, table
constexpr int MeasureFramesEach = 8;
bool KeyboardLost = false;
// A press since the last read: a tap shorter than a frame (a touchpad's
// tap-to-click) still reads as down for one frame.
bool PressedSinceRead[2] = {};
// The same for keys: a tap whose press and release both arrive between two
// reads (a quick key, a remote desktop, a tool's synthetic key) still reads
// as down for one frame.
bool KeyPressedSinceRead[SDL_NUM_SCANCODES] = {};
int32_t WheelSinceRead = 0; // notches, up > 0
uint64_t ClockBaseNs = 0;
// Full screen without a window manager's help: a borderless window over the
// whole display, and the place of the framed window it was.
bool CoversScreen = false;
SDL_Rect FramedPlace;
// Keys still held from answering a message box in the window: the game does
// not see them until they are released (the system's box takes its keys
// in a window of its own).
bool KeyOfTheBox[SDL_NUM_SCANCODES] = {};
// Where the caret of the entry line is, in picture coordinates.
int InputRect[4] = {};

// The rectangle of the output (in pixels) that the picture fills.
SDL_Rect PictureRect() {
    int ow = PictureWidth, oh = PictureHeight;
    if (Renderer) SDL_GetRendererOutputSize(Renderer, &ow, &oh);
    SDL_Rect r;
    if (static_cast<long>(ow) * 3 >= static_cast<long>(oh) * 4) {
        r.h = oh;
        r.w = oh * 4 / 3;
    } else {
        r.w = ow;
        r.h = ow * 3 / 4;
    }
    if (r.w < 1) r.w = 1;
    if (r.h < 1) r.h = 1;
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// Output pixels per window coordinate (above 1 on HiDPI desktops).
void PixelScale(float* sx, float* sy) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(Window, &ww, &wh);
    SDL_GetRendererOutputSize(Renderer, &ow, &oh);
    *sx = ww > 0 ? static_cast<float>(ow) / ww : 1.0f;
    *sy = wh > 0 ? static_cast<float>(oh) / wh : 1.0f;
}

// The picture's rectangle (x, y, w, h) in window coordinates.
SDL_Rect WindowRectOf(int x, int y, int w, int h) {
    float sx, sy;
    PixelScale(&sx, &sy);
    SDL_Rect r = PictureRect();
    SDL_Rect out;
    out.x = static_cast<int>((r.x + static_cast<float>(x) * r.w / PictureWidth) / sx);
    out.y = static_cast<int>((r.y + static_cast<float>(y) * r.h / PictureHeight) / sy);
    out.w = static_cast<int>(static_cast<float>(w) * r.w / PictureWidth / sx);
    out.h = static_cast<int>(static_cast<float>(h) * r.h / PictureHeight / sy);
    if (out.w < 1) out.w = 1;
    if (out.h < 1) out.h = 1;
    return out;
}

bool Start(const PlatformOptions& options) {
    ClockBaseNs = HostMonotonicNs();
    StartWindowMemory(options);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The close box is answered by the window event alone, which asks "Quit?".
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A long composition arrives whole, not cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "yunmira: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    // The window system's own events tell when another program destroys
    // the window.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

void Stop() {
    SDL_Quit();
}

// True when the renderer is GL that a driver draws on the processor (Mesa's
// llvmpipe, softpipe and swrast, as on a virtual X server or a machine
// without a graphics driver): scaling and uploading the picture there costs
// several times what SDL's own renderer costs, spread over a thread per
// core. A renderer asked for by name (SDL_RENDER_DRIVER) is kept.
bool RasterizesOnTheProcessor(SDL_Renderer* renderer) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01); // GL_RENDERER
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    return std::strstr(n, "llvmpipe") || std::strstr(n, "softpipe") ||
           std::strstr(n, "Software Rasterizer");
}

// True when the machine has a graphics device for GL to draw with (a DRM
// render node, or NVIDIA's own device), or when a renderer is asked for by
// name; without one GL can only rasterize on the processor.
bool HasGraphicsDevice() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return true;
#ifdef __linux__
    for (const char* node : {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/dri/card0",
                             "/dev/dri/card1", "/dev/nvidia0"})
        if (access(node, F_OK) == 0) return true;
    return false;
#else
    return true;
#endif
}

// Makes the hidden window of size w x h and its renderer.
bool OpenWindow(const char* captionUtf8, int w, int h) {
    Window = SDL_CreateWindow(captionUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!Window) {
        std::fprintf(stderr, "yunmira: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    // Without a graphics device GL could draw only on the processor: SDL's
    // own renderer at once, without making a GL one (and the window anew for
    // it) only to drop it, a twentieth of a second at start-up.
    if (HasGraphicsDevice()) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
    if (Renderer && RasterizesOnTheProcessor(Renderer)) {
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
    }
    if (!Renderer) {
        // The window's pixels go straight to the window system, not through
        // a GL texture of their own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info;
    KeepsWhatWasDrawn = Renderer && SDL_GetRendererInfo(Renderer, &info) == 0 && info.name &&
                        std::strcmp(info.name, "software") == 0;
    ShownTexture = nullptr;
    if (!Renderer) {
        std::fprintf(stderr, "yunmira: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(Window);
        Window = nullptr;
        return false;
    }
    // (After the renderer: making it may have made the window anew.)
    WatchWindowDestruction(Window);
    SDL_SetWindowMinimumSize(Window, 320, 240);
    // SDL starts with text input on; the game turns it on for its entry line.
    if (!PlatformTextInputOn()) SDL_StopTextInput();
    return true;
}

bool CreateWindow(const char* captionUtf8) {
    int w = PictureWidth, h = PictureHeight;
    bool remembered = WindowStartSize(PlatformStartOptions().gameWindow, &w, &h);
    if (!OpenWindow(captionUtf8, w, h)) return false;
    // On a HiDPI desktop window coordinates are points: size the window so
    // that its pixels, not its points, are the whole multiple.
    float sx, sy;
    PixelScale(&sx, &sy);
    if (!remembered && (sx > 1.01f || sy > 1.01f)) {
        SDL_SetWindowSize(Window, static_cast<int>(w / sx), static_cast<int>(h / sy));
        SDL_SetWindowPosition(Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    StartGamepadMouse(PlatformStartOptions().gameWindow && PlatformStartOptions().gamepadMouse);
    return true;
}

bool IsFullScreen();

void ShowWindow() {
    SDL_ShowWindow(Window);
    SDL_RaiseWindow(Window);
    SettleWindowPlacement(Window, IsFullScreen());
}

// Destroys the textures, the renderer and the window.
void CloseWindow() {
    for (SDL_Texture** t : {&Texture, &Texture16, &Texture555, &Texture24}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    ShownTexture = nullptr;
    WidenChoice = 0;
    MeasuredFrames = 0;
    MeasuredNs[0] = MeasuredNs[1] = 0;
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    CoversScreen = false;
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
}

void DestroyWindow() {
    RememberWindowPlacement(Window, Window && IsFullScreen());
    StopGamepadMouse();
    CloseWindow();
}

void SetFullScreen(bool full);

// The window was destroyed by another program (a window manager's forced
// close, `xdotool windowclose`): what SDL holds is a shell. A new window
// opens where it stood, and the game asks "Quit?" in it as for the close
// box; without one the game ends.
void ReopenWindow() {
    int x = 0, y = 0, w = PictureWidth, h = PictureHeight;
    SDL_GetWindowPosition(Window, &x, &y);
    SDL_GetWindowSize(Window, &w, &h);
    bool full = IsFullScreen();
    std::string caption = SDL_GetWindowTitle(Window);
    BeforeDestroyingVanishedWindow(Window);
    CloseWindow();
    if (!OpenWindow(caption.c_str(), w, h)) {
        PlatformQueueEvent(WM_CLOSE, 1, 0);
        return;
    }
    if (PlatformTextInputOn()) {
        SDL_Rect r = WindowRectOf(InputRect[0], InputRect[1], InputRect[2], InputRect[3]);
        SDL_SetTextInputRect(&r);
    }
    if (!full) SDL_SetWindowPosition(Window, x, y);
    SDL_ShowWindow(Window);
    SDL_RaiseWindow(Window);
    if (full) SetFullScreen(true);
    PlatformQueueEvent(WM_PAINT, 0, 0);
    PlatformQueueEvent(WM_CLOSE, 0, 0);
}

void DesktopMode(int* width, int* height, int* bits) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        *width = 1024;
        *height = 768;
        *bits = 32;
        return;
    }
    *width = mode.w;
    *height = mode.h;
    int b = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    *bits = b == 24 ? 32 : b; // an X-RGB desktop reports 24 bits of colour in 32-bit pixels
}

// The picture is scaled to the screen; the desktop's resolution stays.
bool SetDisplayMode(int, int, int bits) {
    return bits == 16 || bits == 24 || bits == 32;
}

bool ChangeDesktopMode(int, int, int) {
    return false;
}

bool IsFullScreen() {
    return CoversScreen || (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SetFullScreen(bool full) {
    if (full == IsFullScreen()) return;
    if (CoversScreen) {
        CoversScreen = false;
        SDL_SetWindowBordered(Window, SDL_TRUE);
        SDL_SetWindowSize(Window, FramedPlace.w, FramedPlace.h);
        SDL_SetWindowPosition(Window, FramedPlace.x, FramedPlace.y);
        return;
    }
    if (!full || WindowManagerDoesFullScreen(Window)) {
        SDL_SetWindowFullscreen(Window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    SDL_Rect screen;
    int display = SDL_GetWindowDisplayIndex(Window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
    SDL_GetWindowPosition(Window, &FramedPlace.x, &FramedPlace.y);
    SDL_GetWindowSize(Window, &FramedPlace.w, &FramedPlace.h);
    CoversScreen = true;
    SDL_SetWindowBordered(Window, SDL_FALSE);
    SDL_SetWindowPosition(Window, screen.x, screen.y);
    SDL_SetWindowSize(Window, screen.w, screen.h);
    SDL_RaiseWindow(Window);
}

// A scale chosen while the window covered the screen, for when it leaves.
int ScaleWhenFramed = -1;

void ApplyWindowScale(int scale) {
    int w = 0, h = 0, x = 0, y = 0, nw = 0, nh = 0;
    SDL_GetWindowSize(Window, &w, &h);
    SDL_GetWindowPosition(Window, &x, &y);
    ScaledWindowSize(scale, &nw, &nh);
    if (SDL_GetWindowFlags(Window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(Window);
    SDL_SetWindowSize(Window, nw, nh);
    SDL_SetWindowPosition(Window, x + (w - nw) / 2, y + (h - nh) / 2);
}

void SetWindowScale(int scale) {
    if (!Window) return;
    if (IsFullScreen()) {
        ScaleWhenFramed = scale;
        return;
    }
    ApplyWindowScale(scale);
}

void SetFramedOrFull(bool full) {
    SetFullScreen(full);
    if (!full && ScaleWhenFramed >= 0 && !IsFullScreen()) {
        ApplyWindowScale(ScaleWhenFramed);
        ScaleWhenFramed = -1;
    }
}

void ToggleFullscreen() {
    SetFramedOrFull(!IsFullScreen());
}

void PlaceWindow(WindowPlacement placement, int, int) {
    if (!Window) return;
    if (placement == WindowPlacement::Centred) {
        bool full = false;
        if (RestoreWindowPlacement(Window, &full)) {
            SetFullScreen(full);
            return;
        }
        SetFullScreen(false);
        SDL_SetWindowPosition(Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        SetFullScreen(true);
    }
}

void ClientOrigin(int* x, int* y) {
    *x = *y = 0;
    if (Window) SDL_GetWindowPosition(Window, x, y);
}

bool ScreenSaverActive() {
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void SetScreenSaverActive(bool active) {
    if (active)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void QueueTypedText(const char* utf8) {
    std::string big5 = Big5FromUtf8(utf8);
    for (unsigned char c : big5)
        PlatformQueueEvent(WM_CHAR, c, 0);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // Only a signal (SIGTERM, SIGINT) sends this: the system asks the
        // program to end, so it closes without the question.
        PlatformQueueEvent(WM_CLOSE, 1, 0);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            PlatformQueueEvent(WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            PlatformQueueEvent(WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            NoteWindowPlacement(Window, IsFullScreen());
            PlatformQueueEvent(WM_MOVE, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The caret is somewhere else in the window now.
            if (SDL_IsTextInputActive()) {
                SDL_Rect r = WindowRectOf(InputRect[0], InputRect[1], InputRect[2], InputRect[3]);
                SDL_SetTextInputRect(&r);
            }
            NoteWindowPlacement(Window, IsFullScreen());
            PlatformQueueEvent(WM_SIZE, 0, 0);
            PlatformQueueEvent(WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            KeyboardLost = true;
            std::memset(KeyPressedSinceRead, 0, sizeof KeyPressedSinceRead);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.scancode > SDL_SCANCODE_UNKNOWN &&
            e.key.keysym.scancode < SDL_NUM_SCANCODES && !e.key.repeat)
            KeyPressedSinceRead[e.key.keysym.scancode] = true;
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) &&
            !e.key.repeat) {
            ToggleFullscreen();
        } else if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
            PlatformQueueEvent(WM_KEYDOWN, VK_BACK, 0);
        }
        break;
    case SDL_TEXTINPUT:
        PlatformSetComposition("");
        QueueTypedText(e.text.text);
        break;
    case SDL_TEXTEDITING:
        PlatformSetComposition(e.edit.text);
        break;
    case SDL_TEXTEDITING_EXT:
        PlatformSetComposition(e.editExt.text);
        SDL_free(e.editExt.text);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The textures' contents may be gone: the picture is uploaded again.
        PlatformQueueEvent(WM_PAINT, 0, 0);
        break;
    case SDL_SYSWMEVENT:
        if (WindowWasDestroyed(e, Window)) ReopenWindow();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) PressedSinceRead[0] = true;
        if (e.button.button == SDL_BUTTON_RIGHT) PressedSinceRead[1] = true;
        break;
    case SDL_MOUSEWHEEL:
        WheelSinceRead += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
    default:
        GamepadMouseEvent(e);
        break;
    }
}

void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void WaitForEvent(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) HandleEvent(e);
}

uint32_t TimeMs() {
    return static_cast<uint32_t>((HostMonotonicNs() - ClockBaseNs) / 1000000ull);
}

void WaitUntil(uint32_t deadline) {
    int32_t remaining = static_cast<int32_t>(deadline - TimeMs());
    if (remaining <= 0) return;
#ifndef YUNMIRA_BUSY_WAIT
    // Sleep on an absolute deadline to the start of the millisecond the
    // frame may begin: the sleep never ends before it, and waking anywhere
    // in that millisecond gives the frame the same time, so nothing is left
    // to spin through.
    HostSleepUntilNs(ClockBaseNs + static_cast<uint64_t>(deadline) * 1000000ull);
#endif
    while (static_cast<int32_t>(deadline - TimeMs()) > 0) {}
}

void FrameBoundary() {}
void SetFrameLength(uint32_t) {}

void ReadDevices(PlatformInput* out) {
    *out = PlatformInput{};
    if (!Window) return;
    int n = 0;
    const Uint8* keys = SDL_GetKeyboardState(&n);
    for (int i = 0; i < n && i < SDL_NUM_SCANCODES; ++i) {
        bool down = keys[i] || KeyPressedSinceRead[i];
        KeyPressedSinceRead[i] = false;
        if (KeyOfTheBox[i]) {
            if (keys[i]) continue;
            KeyOfTheBox[i] = false;
        }
        if (down) {
            uint8_t dik = DikFromScancode(static_cast<SDL_Scancode>(i));
            if (dik) out->keys[dik] = 0x80;
        }
    }
    out->keyboardLost = KeyboardLost;
    KeyboardLost = false;

    // The gamepad moves the real pointer first, so that both agree.
    bool padLeft = false, padRight = false;
    GamepadMouseStep(Window, PictureRect(), out->keys, &padLeft, &padRight);
    int mx = 0, my = 0;
    Uint32 buttons = SDL_GetMouseState(&mx, &my);
    out->mouseLeft = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) || PressedSinceRead[0];
    out->mouseRight = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) || PressedSinceRead[1];
    out->mouseLeft = out->mouseLeft || padLeft;
    out->mouseRight = out->mouseRight || padRight;
    PressedSinceRead[0] = PressedSinceRead[1] = false;
    out->wheel = WheelSinceRead;
    WheelSinceRead = 0;
    float sx, sy;
    PixelScale(&sx, &sy);
    SDL_Rect r = PictureRect();
    float px = (mx * sx - r.x) * PictureWidth / r.w;
    float py = (my * sy - r.y) * PictureHeight / r.h;
    out->mouseX = static_cast<int32_t>(px < 0 ? px - 1 : px);
    out->mouseY = static_cast<int32_t>(py < 0 ? py - 1 : py);
}

void TextInput(bool on, int x, int y, int w, int h) {
    if (!Window) return;
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    InputRect[0] = x, InputRect[1] = y, InputRect[2] = w, InputRect[3] = h;
    SDL_Rect r = WindowRectOf(x, y, w, h);
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

// The system's box: before the window exists, while it cannot be seen, or
// when the box cannot be drawn in it.
int SystemMessageBox(const char* textUtf8, const char* captionUtf8, int buttons) {
    SDL_MessageBoxButtonData data[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = Window;
    box.title = captionUtf8;
    box.message = textUtf8;
    box.numbuttons = (buttons & MB_OKCANCEL) ? 2 : 1;
    box.buttons = data;
    int id = IDOK;
    if (SDL_ShowMessageBox(&box, &id) != 0) return IDOK;
    return id == IDCANCEL ? IDCANCEL : IDOK;
}

Uint32 SdlFormat(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGB565:
        return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::RGB555:
        return SDL_PIXELFORMAT_RGB555;
    case PixelLayout::BGR24:
        return SDL_PIXELFORMAT_BGR24;
    case PixelLayout::XRGB8888:
        return SDL_PIXELFORMAT_RGB888;
    }
    return SDL_PIXELFORMAT_RGB888;
}

// One streaming texture per format, made on first use.
SDL_Texture* TextureFor(PixelLayout layout) {
    static SDL_Texture** slots[] = {&Texture, &Texture16, &Texture555, &Texture24};
    SDL_Texture** slot = slots[layout == PixelLayout::XRGB8888 ? 0
                               : layout == PixelLayout::RGB565 ? 1
                               : layout == PixelLayout::RGB555 ? 2
                                                               : 3];
    if (!*slot) {
        *slot = SDL_CreateTexture(Renderer, SdlFormat(layout), SDL_TEXTUREACCESS_STREAMING,
                                  PictureWidth, PictureHeight);
        if (*slot)
            SDL_SetTextureScaleMode(*slot,
                                    ScaleNearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return *slot;
}

// 16-bit pixel values as X-R-G-B 8-8-8-8, the top bits of each channel
// repeated below as a display widens them.
const uint32_t* WideningTable(PixelLayout layout) {
    static std::vector<uint32_t> t565, t555;
    std::vector<uint32_t>& t = layout == PixelLayout::RGB565 ? t565 : t555;
    if (t.empty()) {
        t.resize(65536);
        for (uint32_t v = 0; v < 65536; ++v) {
            uint32_t r, g, b;
            if (layout == PixelLayout::RGB565) {
                r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                g = (g << 2) | (g >> 4);
            } else {
                r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                g = (g << 3) | (g >> 2);
            }
            r = (r << 3) | (r >> 2);
            b = (b << 3) | (b >> 2);
            t[v] = (r << 16) | (g << 8) | b;
        }
    }
    return t.data();
}

// Puts the area `a` of the picture into a texture and returns it: 16-bit
// pictures either into a 16-bit texture or through the table into the
// 32-bit one.
SDL_Texture* Upload(const PictureView& picture, bool widen, const SDL_Rect& a) {
    bool sixteen = picture.layout == PixelLayout::RGB565 || picture.layout == PixelLayout::RGB555;
    const uint8_t* corner = picture.pixels + static_cast<ptrdiff_t>(a.y) * picture.pitch +
                            static_cast<ptrdiff_t>(a.x) * BytesPerPixel(picture.layout);
    if (!sixteen || !widen) {
        SDL_Texture* t = TextureFor(picture.layout);
        if (t) SDL_UpdateTexture(t, &a, corner, picture.pitch);
        return t;
    }
    SDL_Texture* t = TextureFor(PixelLayout::XRGB8888);
    void* out = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, &a, &out, &pitch) != 0) return nullptr;
    const uint32_t* table = WideningTable(picture.layout);
    for (int y = 0; y < a.h; ++y) {
        const uint8_t* src = corner + static_cast<ptrdiff_t>(y) * picture.pitch;
        uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                                    static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < a.w; ++x)
            dst[x] = table[src[x * 2] | (src[x * 2 + 1] << 8)];
    }
    SDL_UnlockTexture(t);
    return t;
}

bool WindowSeen() {
    return Window && !(SDL_GetWindowFlags(Window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

void ShowPicture(const PictureView& picture, const PlatformRect& area) {
    if (!Renderer) return;
    SDL_Rect r = PictureRect();
    bool nearest = r.w % PictureWidth == 0 && r.h % PictureHeight == 0;
    if (nearest != ScaleNearest) {
        ScaleNearest = nearest;
        for (SDL_Texture* t : {Texture, Texture16, Texture555, Texture24})
            if (t) SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        ShownTexture = nullptr;
    }
    bool sixteen = picture.layout == PixelLayout::RGB565 || picture.layout == PixelLayout::RGB555;
    // Which way a 16-bit picture is faster depends on the renderer: the
    // first frames try both in turn (after one of each to warm up), then the
    // faster is kept.
    bool widen = WidenChoice > 0;
    bool measuring = sixteen && WidenChoice == 0;
    if (measuring) widen = MeasuredFrames % 2 == 1;
    SDL_Texture* holder = TextureFor(sixteen && widen ? PixelLayout::XRGB8888 : picture.layout);
    // Only the changed area is uploaded into a texture that holds the last
    // picture, and drawn alone where the window keeps the rest of it at a
    // whole multiple (a smoothed picture's pixels blend with their
    // neighbours). Measured frames are whole so that they compare.
    SDL_Rect whole{0, 0, std::min(picture.width, PictureWidth),
                   std::min(picture.height, PictureHeight)};
    SDL_Rect a{area.left, area.top, area.right - area.left, area.bottom - area.top};
    if (holder != ShownTexture || measuring || !SDL_IntersectRect(&a, &whole, &a)) a = whole;
    bool alone = a.w < whole.w || a.h < whole.h;
    bool drawAlone = alone && KeepsWhatWasDrawn && nearest && SDL_RectEquals(&r, &ShownRect);
    uint64_t start = HostMonotonicNs();
    SDL_Texture* t = Upload(picture, widen, a);
    ShownTexture = t;
    ShownRect = r;
    if (t && drawAlone) {
        int k = r.w / PictureWidth;
        SDL_Rect d{r.x + a.x * k, r.y + a.y * k, a.w * k, a.h * k};
        SDL_RenderCopy(Renderer, t, &a, &d);
        SDL_RenderPresent(Renderer);
        return;
    }
    // The bars beside a picture that does not fill the window are black; a
    // picture that fills it leaves nothing to clear.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(Renderer, &ow, &oh);
    if (!t || r.x != 0 || r.y != 0 || r.w != ow || r.h != oh) {
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
    }
    if (t) SDL_RenderCopy(Renderer, t, nullptr, &r);
    if (measuring) {
        SDL_RenderFlush(Renderer);
        uint64_t ns = HostMonotonicNs() - start;
        if (MeasuredFrames >= 2) MeasuredNs[widen ? 1 : 0] += ns;
        if (++MeasuredFrames == 2 + 2 * MeasureFramesEach) {
            WidenChoice = MeasuredNs[1] < MeasuredNs[0] ? 1 : -1;
            if (SDL_getenv("YUNMIRA_PRESENT_LOG"))
                std::fprintf(stderr,
                             "yunmira: 16-bit picture at %dx%d: %.2f ms as a 16-bit texture, "
                             "%.2f ms through the table as 32-bit; keeping %s\n",
                             r.w, r.h, MeasuredNs[0] / 1e6 / MeasureFramesEach,
                             MeasuredNs[1] / 1e6 / MeasureFramesEach,
                             WidenChoice > 0 ? "the table" : "16-bit");
        }
    }
    SDL_RenderPresent(Renderer);
}

// The start-up benchmark (scripts/bench-startup) reads when the first
// picture reached the window, on the monotonic clock.
bool FirstPictureShown = false;

void Present(const PictureView& picture, const PlatformRect& area) {
    ShowPicture(picture, area);
    if (FirstPictureShown || !Renderer) return;
    FirstPictureShown = true;
    if (SDL_getenv("YUNMIRA_STARTUP_LOG"))
        std::fprintf(stderr, "yunmira: first picture at %llu ns\n",
                     static_cast<unsigned long long>(HostMonotonicNs()));
}

// The pointer's place (window coordinates) in the picture.
void PictureFromWindow(int mx, int my, int* px, int* py) {
    float sx, sy;
    PixelScale(&sx, &sy);
    SDL_Rect r = PictureRect();
    float x = (mx * sx - r.x) * PictureWidth / r.w;
    float y = (my * sy - r.y) * PictureHeight / r.h;
    *px = static_cast<int>(x < 0 ? x - 1 : x);
    *py = static_cast<int>(y < 0 ? y - 1 : y);
}

bool InMessageBox = false;

// A modal box drawn in the window over the game's picture: the frames wait
// until it is answered, as they wait for the system's box. Return or Space
// takes the button with the focus (OK at first), Escape and the window's
// close box take Cancel (OK when it is the only button), Tab and the arrow
// keys move the focus. Returns 0 when the box cannot be drawn.
int WindowMessageBox(const char* textUtf8, const char* captionUtf8, int buttons) {
    const PlatformMessageBoxPicture* picture = PlatformStartOptions().messageBoxPicture;
    if (!picture) return 0;
    std::string text = textUtf8, caption = captionUtf8;
    MessageBoxLayout layout;
    if (!picture->layOut(text, caption, (buttons & MB_OKCANCEL) ? 2 : 1, &layout)) return 0;
    const int cancel = layout.buttonCount == 2 ? IDCANCEL : IDOK;
    int focus = 0, hovered = -1, pressed = -1, answer = 0;
    bool draw = true, drawn = false, quitAsked = false, vanished = false;
    while (!answer) {
        if (draw) {
            PictureView view;
            if (!picture->draw(text, caption, layout, hovered >= 0 ? hovered : focus, &view)) {
                if (!drawn) break;
            } else {
                Present(view, PlatformRect{0, 0, PictureWidth, PictureHeight});
                drawn = true;
            }
            draw = false;
        }
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 200)) continue;
        int px = 0, py = 0;
        switch (e.type) {
        case SDL_QUIT:
            quitAsked = true;
            answer = cancel;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                answer = cancel;
                break;
            }
            // Size, place and focus reach the game once the box is gone.
            HandleEvent(e);
            draw = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            draw = true;
            break;
        case SDL_SYSWMEVENT:
            // The window went with the box: it is asked again in a new one.
            if (WindowWasDestroyed(e, Window)) {
                vanished = true;
                answer = cancel;
            }
            break;
        case SDL_MOUSEMOTION:
            PictureFromWindow(e.motion.x, e.motion.y, &px, &py);
            if (MessageBoxButtonAt(layout, px, py) != hovered) {
                hovered = MessageBoxButtonAt(layout, px, py);
                draw = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            PictureFromWindow(e.button.x, e.button.y, &px, &py);
            if (e.button.button == SDL_BUTTON_LEFT) pressed = MessageBoxButtonAt(layout, px, py);
            break;
        case SDL_MOUSEBUTTONUP:
            PictureFromWindow(e.button.x, e.button.y, &px, &py);
            if (e.button.button == SDL_BUTTON_LEFT && pressed >= 0 &&
                MessageBoxButtonAt(layout, px, py) == pressed)
                answer = pressed == 0 ? IDOK : IDCANCEL;
            pressed = -1;
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.scancode) {
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
                if (e.key.keysym.mod & KMOD_ALT) {
                    if (!e.key.repeat) ToggleFullscreen();
                    draw = true;
                    break;
                }
                [[fallthrough]];
            case SDL_SCANCODE_SPACE:
                answer = focus == 0 ? IDOK : IDCANCEL;
                break;
            case SDL_SCANCODE_ESCAPE:
                answer = cancel;
                break;
            case SDL_SCANCODE_TAB:
            case SDL_SCANCODE_LEFT:
            case SDL_SCANCODE_RIGHT:
            case SDL_SCANCODE_UP:
            case SDL_SCANCODE_DOWN:
                focus = layout.buttonCount == 2 ? 1 - focus : 0;
                hovered = -1;
                draw = true;
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    picture->release();
    // The box's picture, not the game's, is in the texture now.
    ShownTexture = nullptr;
    if (!drawn) return 0;
    // What the box covered comes back with the game's picture; the click
    // that answered it is not the game's.
    PlatformQueueEvent(WM_PAINT, 0, 0);
    PressedSinceRead[0] = PressedSinceRead[1] = false;
    std::memset(KeyPressedSinceRead, 0, sizeof KeyPressedSinceRead);
    SDL_PumpEvents();
    int n = 0;
    const Uint8* keys = SDL_GetKeyboardState(&n);
    for (int i = 0; i < n && i < SDL_NUM_SCANCODES; ++i)
        if (keys[i]) KeyOfTheBox[i] = true;
    if (quitAsked) PlatformQueueEvent(WM_CLOSE, 1, 0);
    if (vanished) ReopenWindow();
    return answer;
}

int MessageBox(const char* textUtf8, const char* captionUtf8, int buttons) {
    if (Window && Renderer && WindowSeen() && !InMessageBox) {
        InMessageBox = true;
        int answer = WindowMessageBox(textUtf8, captionUtf8, buttons);
        InMessageBox = false;
        if (answer) return answer;
    }
    return SystemMessageBox(textUtf8, captionUtf8, buttons);
}

std::string DesktopIdentity() {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* x11 = SDL_getenv("DISPLAY");
    return std::string(wayland ? wayland : "") + "|" + (x11 ? x11 : "");
}

} // namespace

const PlatformBackend SdlBackend = {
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
    .setFullScreen = SetFramedOrFull,
    .fullScreen = IsFullScreen,
};
