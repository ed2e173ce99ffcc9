// input.h: keyboard, mouse and joysticks; the keyboard and the mouse sampled
// once per frame, and the hot keys.
//
// InitInput creates the devices that the engine configuration gives to the
// four player slots; whether they can be created decides whether start-up
// succeeds. The game itself reads only the mouse and the keyboard state:
// PollFrame calls PollKeyboard, PollMouse and PollHotKeys in this order
// before the current screen procedure runs, and screens read the state below
// for the whole frame.
#pragma once

#include <cstdint>
#include <list>
#include <string>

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
// Wheel notches turned since the last frame, up (away from the player) > 0.
// No screen of the game reads it; the port's dialogue history does.
extern int32_t MouseWheel;

// The hot keys 0..6 by key code (F5, F7, F8, F6, Esc, F4, F10 until the
// configuration is applied) and the per-key "already reported" flags.
extern uint8_t HotKeys[7];
extern uint8_t HotKeyFlags[256];

// A device that can be given to a player slot: the keyboard ("鍵盤", with the
// system keyboard's GUID) or a joystick that could be opened at start-up.
struct InputDevice {
    uint8_t instanceGuid[16] = {};
    std::string instanceName; // Big5
};

// The devices found at start-up, newest first (the keyboard is last).
extern std::list<InputDevice> InputDeviceList;

// Offsets in the 4532-byte engine block of the configuration.
constexpr int ConfigHotKeysOffset = 4380;
constexpr int ConfigSlotGuidsOffset = 4388;
constexpr int PlayerSlotCount = 4;

using HotKeyHandler = int (*)(int index);

// Creates the input system and the devices of the player slots named in
// configBlock (the 4532-byte engine block), takes the hot keys from it,
// opens the mouse and remembers the handler. Called once by InitEngine with
// OnHotKey. Returns 1, or 0 after its messages when the configuration cannot
// be applied (the device configurator has then been started).
int InitInput(const uint8_t* configBlock, HotKeyHandler handler);

// Frees the device list and closes every device and the input system.
// Called by ShutdownEngine; safe when InitInput failed or never ran.
void ShutdownInput();

// True when code is one of the configured hot keys. The port's own keys
// give way to them.
bool IsHotKey(int code);

// The per-frame reads, called by PollFrame in this order.
void PollKeyboard();
void PollMouse();
void PollHotKeys();

// The went-down rule for one button read as down or up this frame.
void ApplyWentDown(bool downNow, int32_t* click, int32_t* down);

// Lists the devices again into InputDeviceList (the keyboard first, so it
// ends up last). Called by InitInput; the configurator uses it to offer
// the devices.
void EnumerateInputDevices();

// True while a keyboard device exists (KeyState is read each frame).
bool KeyboardPresent();
// True while a mouse device exists.
bool MousePresent();
// How many joysticks the player slots opened.
int PlayerDeviceCount();

// Starts the device configurator "yunmira-setup" on the game folder,
// detached. Called when the configuration is missing or cannot be applied.
void StartDeviceConfigurator();
