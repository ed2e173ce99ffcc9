// headless_devices.cpp: the devices a headless run pretends to have, as the
// tests set them (by default a keyboard and a mouse and no joystick).
#include <cstring>

#include "platform/device_backend.h"

namespace {

PlatformVirtualDevices Virtual;
// Handles count up from 1, and a new set of devices does not start them over, so a handle from
// before the change is not given out again.
int NextHandle = 1;
bool KeyboardOpened = false;
// Holds one flag for each entry of Virtual.joysticks, at the same index. OpenJoystick indexes it
// unchecked, so the two must change together.
std::vector<bool> JoystickOpened;

bool OpenSystem() {
    return Virtual.inputSystem;
}
void CloseSystem() {}
PlatformDeviceResult OpenKeyboard() {
    // The first success switches the answer from keyboard to keyboardLater. A failure leaves the
    // flag alone, so the next attempt gets the same answer again.
    PlatformDeviceResult r = KeyboardOpened ? Virtual.keyboardLater : Virtual.keyboard;
    if (r == DEVICE_OK) KeyboardOpened = true;
    return r;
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
    // The joysticks are already in the list when the failure is reported, so a caller can get
    // false together with names.
    return !Virtual.listingFails;
}

PlatformDeviceResult OpenJoystick(const uint8_t guid[16], int* handle) {
    for (size_t i = 0; i < Virtual.joysticks.size(); ++i) {
        const PlatformVirtualJoystick& j = Virtual.joysticks[i];
        if (std::memcmp(j.guid, guid, 16) != 0) continue;
        PlatformDeviceResult r = JoystickOpened[i] ? j.opensLater : j.opens;
        if (r == DEVICE_OK) {
            JoystickOpened[i] = true;
            *handle = NextHandle++;
        }
        // With two joysticks of one GUID the first decides, even if it fails to open; on failure
        // *handle is left unwritten.
        return r;
    }
    return DEVICE_CREATE_FAILED;
}

void CloseJoystick(int) {}

} // namespace

void PlatformSetVirtualDevices(const PlatformVirtualDevices& devices) {
    Virtual = devices;
    KeyboardOpened = false;
    JoystickOpened.assign(devices.joysticks.size(), false);
}

const PlatformDeviceBackend HeadlessDeviceBackend = {
    .openSystem = OpenSystem,
    .closeSystem = CloseSystem,
    .openKeyboard = OpenKeyboard,
    .openMouse = OpenMouse,
    .listJoysticks = ListJoysticks,
    .openJoystick = OpenJoystick,
    .closeJoystick = CloseJoystick,
};
