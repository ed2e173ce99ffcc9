// A gamepad as the mouse, with SDL's virtual game controller standing in for
// a pad on SDL's dummy video driver: off unless the game's window is started
// with it on; then A is the left button, B the right one, Start the Esc key,
// and the stick moves the pointer over the picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/start.h"
#include "platform/window.h"

namespace {

intptr_t NoProc(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

class GamepadMouse : public ::testing::Test {
  protected:
    void Start(bool on) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus that pads need.
        SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        PlatformOptions o;
        o.gameWindow = true;
        o.gamepadMouse = on;
        ASSERT_TRUE(PlatformStart(o));
        started = true;
        // The test's own hold keeps the virtual pad attached.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
        pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
        if (pad < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        joystick = SDL_JoystickOpen(pad);
        ASSERT_NE(joystick, nullptr);
        ASSERT_TRUE(PlatformCreateWindow("Yunmira", NoProc));
        PlatformShowWindow();
    }
    void TearDown() override {
        if (!started) return;
        PlatformDestroyWindow();
        if (joystick) SDL_JoystickClose(joystick);
        if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        PlatformStop();
    }
    PlatformInput Read() {
        while (PlatformPeekMessage()) {
            PlatformMessage m;
            if (PlatformGetMessage(&m)) PlatformDispatchMessage(m);
        }
        PlatformInput in;
        PlatformReadInput(&in);
        return in;
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    bool started = false;
    int pad = -1;
    SDL_Joystick* joystick = nullptr;
};

} // namespace

TEST_F(GamepadMouse, ButtonsAreTheMouseButtonsAndStartIsEsc) {
    Start(true);
    if (IsSkipped()) return;
    Read();
    struct Case {
        SDL_GameControllerButton button;
        bool left, right, esc;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, true, false, false},
        {SDL_CONTROLLER_BUTTON_B, false, true, false},
        {SDL_CONTROLLER_BUTTON_START, false, false, true},
        {SDL_CONTROLLER_BUTTON_X, false, false, false},
    };
    for (const Case& c : cases) {
        Button(c.button, true);
        PlatformInput in = Read();
        EXPECT_EQ(in.mouseLeft, c.left) << c.button;
        EXPECT_EQ(in.mouseRight, c.right) << c.button;
        EXPECT_EQ((in.keys[1] & 0x80) != 0, c.esc) << c.button;
        Button(c.button, false);
        Read();
        in = Read();
        EXPECT_FALSE(in.mouseLeft || in.mouseRight || in.keys[1]) << c.button;
    }
}

TEST_F(GamepadMouse, TheStickMovesThePointerOnThePicture) {
    Start(true);
    if (IsSkipped()) return;
    PlatformInput before = Read();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickUpdate();
    PlatformInput after = before;
    for (int i = 0; i < 20 && after.mouseX <= before.mouseX; ++i) {
        SDL_Delay(20);
        after = Read();
    }
    EXPECT_GT(after.mouseX, before.mouseX);
    EXPECT_LE(after.mouseX, 639);
    // Held long enough, it stops at the picture's right edge.
    for (int i = 0; i < 60; ++i) {
        SDL_Delay(20);
        after = Read();
    }
    EXPECT_GE(after.mouseX, 630);
    EXPECT_LE(after.mouseX, 639);
}

TEST_F(GamepadMouse, IsOffUnlessSwitchedOn) {
    Start(false);
    if (IsSkipped()) return;
    Read();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(Read().mouseLeft);
    Button(SDL_CONTROLLER_BUTTON_A, false);
}
