// dik.h: DirectInput key codes, the numbers the game's configuration and
// screens use for keys.
#pragma once

enum : int {
    DIK_ESCAPE = 0x01,
    DIK_1 = 0x02,
    DIK_6 = 0x07,
    DIK_9 = 0x0A,
    DIK_0 = 0x0B,
    DIK_BACK = 0x0E,
    DIK_TAB = 0x0F,
    DIK_Q = 0x10,
    DIK_W = 0x11,
    DIK_E = 0x12,
    DIK_R = 0x13,
    DIK_T = 0x14,
    DIK_Y = 0x15,
    DIK_U = 0x16,
    DIK_I = 0x17,
    DIK_O = 0x18,
    DIK_P = 0x19,
    DIK_RETURN = 0x1C,
    DIK_LCONTROL = 0x1D,
    DIK_A = 0x1E,
    DIK_S = 0x1F,
    DIK_D = 0x20,
    DIK_F = 0x21,
    DIK_G = 0x22,
    DIK_H = 0x23,
    DIK_J = 0x24,
    DIK_K = 0x25,
    DIK_L = 0x26,
    DIK_LSHIFT = 0x2A,
    DIK_Z = 0x2C,
    DIK_X = 0x2D,
    DIK_C = 0x2E,
    DIK_V = 0x2F,
    DIK_B = 0x30,
    DIK_N = 0x31,
    DIK_M = 0x32,
    DIK_RSHIFT = 0x36,
    DIK_LMENU = 0x38, // left Alt
    DIK_SPACE = 0x39,
    DIK_F1 = 0x3B,
    DIK_F2 = 0x3C,
    DIK_F3 = 0x3D,
    DIK_F4 = 0x3E,
    DIK_F5 = 0x3F,
    DIK_F6 = 0x40,
    DIK_F7 = 0x41,
    DIK_F8 = 0x42,
    DIK_F9 = 0x43,
    DIK_F10 = 0x44,
    DIK_F11 = 0x57,
    DIK_F12 = 0x58,
    DIK_RCONTROL = 0x9D,
    DIK_RMENU = 0xB8, // right Alt
    DIK_PRIOR = 0xC9, // Page Up
    DIK_NEXT = 0xD1,  // Page Down
};

// The key code of a key name as scripts write it ("A".."Z", "0".."9",
// "F1".."F12", "ESC", "LSHIFT", "SPACE", "ENTER", "BACKSPACE", "LCTRL",
// "RCTRL"), or 0.
int DikFromName(const char* name);

// A readable name of a key code for people ("F5", "Esc", "Left Ctrl",
// "Numpad 7"), or null for a code no key has. The configurator shows and
// offers these.
const char* DikName(int code);

// The key code of a name DikName gives ("F1", "Left Ctrl"), or 0. The port's
// settings name keys so.
int DikFromKeyName(const char* name);
