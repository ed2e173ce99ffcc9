// input_devices.cpp: the shared half of the input devices: which backend
// answers, and which devices are open, so that closing the input system
// closes everything it opened.
#include "platform/input_devices.h"

#include <algorithm>
#include <cstdio>

#include "platform/device_backend.h"
#include "platform/start.h"

const uint8_t SysKeyboardGuid[16] = {0x61, 0x2B, 0x1D, 0x6F, 0xA0, 0xD5, 0xCF, 0x11,
                                     0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};

namespace {

bool SystemOpen = false;
bool KeyboardOpen = false;
bool MouseOpen = false;
std::vector<int> Joysticks; // open handles

const PlatformDeviceBackend& Devices() {
    // Chosen anew at each call, so the answer must not change while devices are open: a handle
    // means something only to the backend that gave it.
    return PlatformIsHeadless() ? HeadlessDeviceBackend : SdlDeviceBackend;
}

} // namespace

bool PlatformOpenInputSystem() {
    if (SystemOpen) return true;
    // A failed start leaves SystemOpen false, so a later call tries the backend again.
    SystemOpen = Devices().openSystem();
    return SystemOpen;
}

void PlatformCloseInputSystem() {
    // Joysticks are closed while their system is still open. The loop calls the backend directly
    // because PlatformCloseJoystick would erase from the vector being walked.
    for (int handle : Joysticks)
        Devices().closeJoystick(handle);
    Joysticks.clear();
    KeyboardOpen = MouseOpen = false;
    if (SystemOpen) Devices().closeSystem();
    SystemOpen = false;
}

PlatformDeviceResult PlatformOpenKeyboard() {
    if (!SystemOpen) return DEVICE_CREATE_FAILED;
    // A repeated open is answered here without asking the backend; it is asked again only after a
    // close or a failure.
    if (KeyboardOpen) return DEVICE_OK;
    PlatformDeviceResult r = Devices().openKeyboard();
    KeyboardOpen = r == DEVICE_OK;
    return r;
}

void PlatformCloseKeyboard() {
    // Only the flag is cleared; the backend is not told.
    KeyboardOpen = false;
}

PlatformDeviceResult PlatformOpenMouse() {
    if (!SystemOpen) return DEVICE_CREATE_FAILED;
    if (MouseOpen) return DEVICE_OK;
    PlatformDeviceResult r = Devices().openMouse();
    MouseOpen = r == DEVICE_OK;
    return r;
}

void PlatformCloseMouse() {
    MouseOpen = false;
}

bool PlatformListJoysticks(std::vector<PlatformJoystickInfo>* out) {
    // The headless backend appends to the list, so old entries have to go first.
    out->clear();
    if (!SystemOpen) return false;
    return Devices().listJoysticks(out);
}

PlatformDeviceResult PlatformOpenJoystick(const uint8_t guid[16], int* handle) {
    if (!SystemOpen) return DEVICE_CREATE_FAILED;
    PlatformDeviceResult r = Devices().openJoystick(guid, handle);
    // Each successful open adds its own entry, even for a GUID that is already open, and each
    // handle needs its own close.
    if (r == DEVICE_OK) Joysticks.push_back(*handle);
    return r;
}

void PlatformCloseJoystick(int handle) {
    auto it = std::find(Joysticks.begin(), Joysticks.end(), handle);
    // A handle that is unknown or already closed, also by PlatformCloseInputSystem, stops here and
    // does not reach the backend a second time.
    if (it == Joysticks.end()) return;
    Joysticks.erase(it);
    Devices().closeJoystick(handle);
}

int PlatformOpenDeviceCount() {
    return (KeyboardOpen ? 1 : 0) + (MouseOpen ? 1 : 0) + static_cast<int>(Joysticks.size());
}

std::string PlatformGuidText(const uint8_t g[16]) {
    char text[40];
    // The first three fields are stored low byte first and so are printed backwards: bytes 01 02
    // 03 04 at the start give "{04030201-". The last eight bytes keep their order. The text takes
    // 38 characters and a terminating zero, which fits in 40.
    std::snprintf(text, sizeof text,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g[3],
                  g[2], g[1], g[0], g[5], g[4], g[7], g[6], g[8], g[9], g[10], g[11], g[12], g[13],
                  g[14], g[15]);
    return text;
}
