// input.h: the mouse, the keyboard and the wheel, sampled once per frame,
// and the scripted input that replaces them.
//
// Keys are DirectInput key codes; the pointer is in picture coordinates.
// Once a script has given any input, the devices are ignored for the rest of
// the run, so that a script's run is the same on every machine.
#pragma once

#include <cstdint>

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

// Puts the scripted pointer at (x, y) of the picture.
void PlatformScriptMouse(int x, int y);

// Presses or releases a scripted mouse button: 0 is the left one, 1 the
// right one.
void PlatformScriptButton(int button, bool down);

// Presses or releases a scripted key by its DirectInput code (others than
// 0..255 are ignored).
void PlatformScriptKey(int dikCode, bool down);

// Turns the wheel by notches (up > 0), seen by the next read only.
void PlatformScriptWheel(int notches);

// A message as if the window system had sent it (typed text, Backspace, the
// close box): queued like PlatformPostMessage, and seen by the observer.
void PlatformScriptEvent(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The window loses the keyboard once: the next read reports keyboardLost.
void PlatformScriptKeyboardLost();
