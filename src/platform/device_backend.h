// device_backend.h: the procedures each backend gives the input-device
// layer (internal to platform/).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input_devices.h"

// One backend's procedures for the input devices (see input_devices.h for
// what the input module asks of them).
struct PlatformDeviceBackend {
    // Starts the input system; false when it cannot start at all.
    bool (*openSystem)();
    // Closes the input system; the devices are closed before.
    void (*closeSystem)();
    // Opens the keyboard, with the step that failed when it does not open.
    PlatformDeviceResult (*openKeyboard)();
    // Opens the mouse, likewise.
    PlatformDeviceResult (*openMouse)();
    // Lists the joysticks plugged in now; false when listing failed.
    bool (*listJoysticks)(std::vector<PlatformJoystickInfo>* out);
    // Opens by instance GUID; the handle is the backend's own number.
    PlatformDeviceResult (*openJoystick)(const uint8_t guid[16], int* handle);
    // Closes a joystick opened by openJoystick.
    void (*closeJoystick)(int handle);
};

extern const PlatformDeviceBackend SdlDeviceBackend;
extern const PlatformDeviceBackend HeadlessDeviceBackend;
