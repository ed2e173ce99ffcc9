// device_backend.h: the procedures each backend gives the input-device
// layer (internal to platform/).
#pragma once

#include "platform/input_devices.h"

struct PlatformDeviceBackend {
    bool (*openSystem)();
    void (*closeSystem)();
    PlatformDeviceResult (*openKeyboard)();
    PlatformDeviceResult (*openMouse)();
    bool (*listJoysticks)(std::vector<PlatformJoystickInfo>* out);
    // Opens by instance GUID; the handle is the backend's own number.
    PlatformDeviceResult (*openJoystick)(const uint8_t guid[16], int* handle);
    void (*closeJoystick)(int handle);
};

extern const PlatformDeviceBackend SdlDeviceBackend;
extern const PlatformDeviceBackend HeadlessDeviceBackend;
