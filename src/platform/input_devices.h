// input_devices.h: the input devices the machine has: the keyboard, the
// mouse and the joysticks, each opened and closed by the input module.
//
// The per-frame state of keyboard and mouse is read with PlatformReadInput;
// this interface only says which devices exist and whether they can be
// opened, so that the input module can apply the player-slot rules of the
// engine configuration. A joystick is named by an instance GUID that stays
// the same from run to run while it is plugged into the same machine, so a
// configuration file can name it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What opening a device gave, in the order the steps are tried.
enum PlatformDeviceResult {
    DEVICE_OK = 0,
    DEVICE_CREATE_FAILED,  // the device could not be created at all
    DEVICE_FORMAT_REFUSED, // its data format was refused
    DEVICE_LEVEL_REFUSED,  // its cooperative level was refused
    DEVICE_RANGE_REFUSED,  // the axis range could not be set (joysticks)
};

struct PlatformJoystickInfo {
    uint8_t guid[16] = {}; // instance GUID, stable from run to run
    std::string name;      // product name, UTF-8
};

// The system keyboard's instance GUID (GUID_SysKeyboard,
// 6F1D2B61-D5A0-11CF-BFC7-444553540000), as a configuration file stores it.
extern const uint8_t SysKeyboardGuid[16];

// Starts the input system. False when it cannot start at all. Called by
// InitInput first; pairs with PlatformCloseInputSystem.
bool PlatformOpenInputSystem();

// Closes every device still open and the input system. Called by ShutdownInput.
void PlatformCloseInputSystem();

// Opens or closes the keyboard or the mouse. PlatformReadInput reads them.
PlatformDeviceResult PlatformOpenKeyboard();
void PlatformCloseKeyboard();
PlatformDeviceResult PlatformOpenMouse();
void PlatformCloseMouse();

// Lists the joysticks plugged in now, in the system's order. Returns false
// when listing failed (out then holds what was found before the failure).
bool PlatformListJoysticks(std::vector<PlatformJoystickInfo>* out);

// Opens the joystick with that instance GUID; on DEVICE_OK *handle holds it
// until PlatformCloseJoystick.
PlatformDeviceResult PlatformOpenJoystick(const uint8_t guid[16], int* handle);
void PlatformCloseJoystick(int handle);

// Formats a GUID as Windows writes it: {6F1D2B61-D5A0-11CF-BFC7-444553540000}.
std::string PlatformGuidText(const uint8_t guid[16]);

// ---------------------------------------------------------------------------
// Headless only: the devices the machine pretends to have. Without a call
// the keyboard and the mouse open and there are no joysticks. Tests use it.
// ---------------------------------------------------------------------------

// A device opens with the first result once and with the later result every
// time after (a pad taken by another program after it was listed).
struct PlatformVirtualJoystick {
    uint8_t guid[16] = {};
    std::string name;
    PlatformDeviceResult opens = DEVICE_OK;
    PlatformDeviceResult opensLater = DEVICE_OK;
};

struct PlatformVirtualDevices {
    bool inputSystem = true;
    PlatformDeviceResult keyboard = DEVICE_OK;
    PlatformDeviceResult keyboardLater = DEVICE_OK;
    PlatformDeviceResult mouse = DEVICE_OK;
    bool listingFails = false; // listing fails after the joysticks below
    std::vector<PlatformVirtualJoystick> joysticks;
};

void PlatformSetVirtualDevices(const PlatformVirtualDevices& devices);

// How many devices are open now (keyboard, mouse and joysticks).
int PlatformOpenDeviceCount();
