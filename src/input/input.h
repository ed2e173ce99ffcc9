// input.h: mouse and keyboard, sampled once per frame.
//
// PollFrame calls PollKeyboard, PollMouse and PollHotKeys in this order before
// the current screen procedure runs; screens read the state below for the
// whole frame.
#pragma once

#include <cstdint>

struct MousePoint {
    int32_t x = 0, y = 0;
};

// The keyboard by DirectInput key code; bit 7 set = key down.
extern uint8_t KeyState[256];
// Cursor position in picture (client) coordinates.
extern MousePoint MousePos;
// 1 only in the frame in which the button went down.
extern int32_t MouseLeftClick, MouseRightClick;
// 1 while the button is held.
extern int32_t MouseLeftDown, MouseRightDown;

// The hot keys 0..6 by key code (F5, F7, F8, F6, Esc, F4, F10 until the
// configuration is applied) and the per-key "already reported" flags.
extern uint8_t HotKeys[7];
extern uint8_t HotKeyFlags[256];

using HotKeyHandler = int (*)(int index);

// Clears the input state, sets the frame pacing and remembers the hot-key
// handler. configBlock is the 4532-byte engine block of the configuration, or
// null to keep the default hot keys. Returns 1.
int InitInput(const uint8_t* configBlock, HotKeyHandler handler);

// Forgets the handler and the state. Called by the engine's shutdown.
void ShutdownInput();

// The per-frame reads, called by PollFrame in this order.
void PollKeyboard();
void PollMouse();
void PollHotKeys();

// The went-down rule for one button read as down or up this frame.
void ApplyWentDown(bool downNow, int32_t* click, int32_t* down);
