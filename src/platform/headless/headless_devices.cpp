// headless_devices.cpp: the devices a headless run pretends to have, as the
// tests set them (by default a keyboard and a mouse and no joystick).
#include <cstring>

#include "platform/device_backend.h"

namespace {

PlatformVirtualDevices Virtual;
int NextHandle = 1;

bool OpenSystem() {
    return Virtual.inputSystem;
}
void CloseSystem() {}
PlatformDeviceResult OpenKeyboard() {
    return Virtual.keyboard;
}
PlatformDeviceResult OpenMouse() {
    return Virtual.mouse;
}

bool ListJoysticks(std::vector<PlatformJoystickInfo>* out) {
    for (const PlatformVirtualJoystick& j : Virtual.joysticks) {
        PlatformJoystickInfo info;
        std::memcpy(info.guid, j.guid, 16);
        info.name = j.name;
        out->push_back(info);
    }
    return !Virtual.listingFails;
}

PlatformDeviceResult OpenJoystick(const uint8_t guid[16], int* handle) {
    for (const PlatformVirtualJoystick& j : Virtual.joysticks)
        if (std::memcmp(j.guid, guid, 16) == 0) {
            if (j.opens == DEVICE_OK) *handle = NextHandle++;
            return j.opens;
        }
    return DEVICE_CREATE_FAILED;
}

void CloseJoystick(int) {}

} // namespace

void PlatformSetVirtualDevices(const PlatformVirtualDevices& devices) {
    Virtual = devices;
}

const PlatformDeviceBackend HeadlessDeviceBackend = {
    OpenSystem, CloseSystem, OpenKeyboard, OpenMouse, ListJoysticks, OpenJoystick, CloseJoystick,
};
