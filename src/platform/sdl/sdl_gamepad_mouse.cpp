// sdl_gamepad_mouse.cpp: the gamepad as the mouse.
#include "platform/sdl/sdl_gamepad_mouse.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int StickDeadZone = 8000;   // of 32767
constexpr float BaseSpeed = 0.25f;    // picture pixels per millisecond at full tilt
constexpr float MaxSpeed = 1.2f;      // after about a second and a half held
constexpr float SpeedGrowthMs = 1500; // from the base to the top speed
constexpr uint8_t DikEscape = 1;

bool Active = false;
// Owns each open controller; CloseAll is where they are released.
std::vector<SDL_GameController*> Pads;
// Set by button-down events, so a tap pressed and released between two steps still counts as one
// click.
bool Pressed[2] = {}; // A and B pressed since the last read
uint32_t LastStepMs = 0;
uint32_t HeldSinceMs = 0;   // when the pointer began to move; 0 at rest
float RestX = 0, RestY = 0; // the fraction of a pixel still to move

void OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        // SDL returns the same pointer for a controller that is already open, so the search keeps
        // a pad from being listed twice.
        if (pad && std::find(Pads.begin(), Pads.end(), pad) == Pads.end()) Pads.push_back(pad);
    }
}

void CloseAll() {
    for (SDL_GameController* pad : Pads)
        SDL_GameControllerClose(pad);
    Pads.clear();
}

bool Button(SDL_GameControllerButton b) {
    for (SDL_GameController* pad : Pads)
        if (SDL_GameControllerGetButton(pad, b)) return true;
    return false;
}

// The direction wanted, each axis in -1..1.
void Direction(float* dx, float* dy) {
    *dx = *dy = 0;
    // The dead zone is tested on the whole stick: once either axis passes it, both count. With x =
    // 20000 and y = 3000 the result is about 0.61 and 0.09, so a slight slant is kept. Pads and
    // the D-pad add up, hence the clamp at the end.
    for (SDL_GameController* pad : Pads) {
        int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        if (std::abs(x) > StickDeadZone || std::abs(y) > StickDeadZone) {
            *dx += x / 32767.0f;
            *dy += y / 32767.0f;
        }
    }
    if (Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) *dx -= 1;
    if (Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) *dx += 1;
    if (Button(SDL_CONTROLLER_BUTTON_DPAD_UP)) *dy -= 1;
    if (Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) *dy += 1;
    *dx = std::clamp(*dx, -1.0f, 1.0f);
    *dy = std::clamp(*dy, -1.0f, 1.0f);
}

} // namespace

void StartGamepadMouse(bool on) {
    Active = on && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (Active) OpenAll();
    LastStepMs = SDL_GetTicks();
    HeldSinceMs = 0;
}

void StopGamepadMouse() {
    // Active is true only after the subsystem started, so the quit below matches that start. The
    // pads are closed first, while the subsystem still runs.
    if (!Active) return;
    CloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Active = false;
}

void GamepadMouseEvent(const SDL_Event& e) {
    if (!Active) return;
    if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // Device indices shift when a pad comes or goes, so the list is rebuilt from scratch.
        CloseAll();
        OpenAll();
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) Pressed[0] = true;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) Pressed[1] = true;
    }
}

void GamepadMouseStep(SDL_Window* window, const SDL_Rect& picture, uint8_t keys[256], bool* left,
                      bool* right) {
    *left = *right = false;
    if (!Active || Pads.empty() || !window) return;
    *left = Button(SDL_CONTROLLER_BUTTON_A) || Pressed[0];
    *right = Button(SDL_CONTROLLER_BUTTON_B) || Pressed[1];
    Pressed[0] = Pressed[1] = false;
    if (Button(SDL_CONTROLLER_BUTTON_START)) keys[DikEscape] = 0x80;

    uint32_t now = SDL_GetTicks();
    // The unsigned difference survives the tick counter's wrap. The cap of 100 ms keeps the
    // pointer from leaping after a stall or a spell without pads.
    float elapsed = static_cast<float>(std::min<uint32_t>(now - LastStepMs, 100));
    LastStepMs = now;
    float dx, dy;
    Direction(&dx, &dy);
    if (dx == 0 && dy == 0) {
        HeldSinceMs = 0;
        RestX = RestY = 0;
        return;
    }
    if (!HeldSinceMs) HeldSinceMs = now;
    float held = static_cast<float>(now - HeldSinceMs);
    // Speed grows linearly with the time held: after 750 ms it is 0.25 + 0.95 * 0.5 = 0.725, so a
    // 16 ms step at full tilt moves 11.6 picture pixels.
    float speed = BaseSpeed + (MaxSpeed - BaseSpeed) * std::min(1.0f, held / SpeedGrowthMs);

    // Window coordinates per picture pixel, through the output's pixels.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // A picture 1280 pixels wide, in a window 640 units wide with 1280 output pixels, gives 2 *
    // 640 / 1280 = 1 window unit per picture pixel.
    float toWindowX = static_cast<float>(picture.w) / 640.0f * ww / std::max(pw, 1);
    float toWindowY = static_cast<float>(picture.h) / 480.0f * wh / std::max(ph, 1);
    RestX += dx * speed * elapsed * toWindowX;
    RestY += dy * speed * elapsed * toWindowY;
    // The cast drops the fraction toward zero in both directions, and the rest carries over: at
    // 0.4 a step, the third step reaches 1.2, moves 1 and keeps 0.2.
    int stepX = static_cast<int>(RestX), stepY = static_cast<int>(RestY);
    if (!stepX && !stepY) return;
    RestX -= static_cast<float>(stepX);
    RestY -= static_cast<float>(stepY);
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    // The pointer stays on the picture.
    float px0 = static_cast<float>(picture.x) * ww / std::max(pw, 1);
    float py0 = static_cast<float>(picture.y) * wh / std::max(ph, 1);
    int x = std::clamp(mx + stepX, static_cast<int>(px0), static_cast<int>(px0 + 639 * toWindowX));
    int y = std::clamp(my + stepY, static_cast<int>(py0), static_cast<int>(py0 + 479 * toWindowY));
    SDL_WarpMouseInWindow(window, x, y);
}
