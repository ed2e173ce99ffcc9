// sdl_devices.cpp: keyboard, mouse and joysticks through SDL.
//
// SDL names a joystick by a GUID of its kind (bus, vendor, product), which
// two pads of the same model share. The instance GUID kept in the
// configuration is made from that GUID and the pad's place among the pads of
// its kind, so it stays the same from run to run while the same pads are
// plugged in, and two identical pads still differ.
#include <SDL.h>

#include <cstring>
#include <map>

#include "platform/device_backend.h"

namespace {

bool JoystickSystem = false;
std::map<int, SDL_Joystick*> Open; // by instance id

// 64-bit FNV-1a over the bytes, from a given start.
uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

void InstanceGuid(const SDL_JoystickGUID& kind, int ordinal, uint8_t out[16]) {
    uint8_t key[20];
    std::memcpy(key, kind.data, 16);
    for (int i = 0; i < 4; ++i)
        key[16 + i] = static_cast<uint8_t>(ordinal >> (8 * i));
    uint64_t a = Fnv(key, sizeof key, 0xCBF29CE484222325ull);
    uint64_t b = Fnv(key, sizeof key, a ^ 0x9E3779B97F4A7C15ull);
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<uint8_t>(a >> (8 * i));
        out[8 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    // A name-based GUID: version 5, RFC 4122 variant.
    out[7] = static_cast<uint8_t>((out[7] & 0x0F) | 0x50);
    out[8] = static_cast<uint8_t>((out[8] & 0x3F) | 0x80);
}

// Instance GUID of the device at index, counting the earlier pads of its kind.
void GuidForIndex(int index, uint8_t out[16]) {
    SDL_JoystickGUID kind = SDL_JoystickGetDeviceGUID(index);
    int ordinal = 0;
    for (int i = 0; i < index; ++i) {
        SDL_JoystickGUID other = SDL_JoystickGetDeviceGUID(i);
        if (std::memcmp(other.data, kind.data, 16) == 0) ++ordinal;
    }
    InstanceGuid(kind, ordinal, out);
}

bool EnsureJoysticks() {
    if (JoystickSystem) return true;
    JoystickSystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return JoystickSystem;
}

bool OpenSystem() {
    return true;
}

void CloseSystem() {
    for (auto& [id, joystick] : Open)
        SDL_JoystickClose(joystick);
    Open.clear();
    if (JoystickSystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    JoystickSystem = false;
}

// SDL keeps keyboard and mouse for the window; there is nothing to refuse.
PlatformDeviceResult OpenKeyboard() {
    return DEVICE_OK;
}
PlatformDeviceResult OpenMouse() {
    return DEVICE_OK;
}

bool ListJoysticks(std::vector<PlatformJoystickInfo>* out) {
    if (!EnsureJoysticks()) return false;
    int n = SDL_NumJoysticks();
    if (n < 0) return false;
    for (int i = 0; i < n; ++i) {
        PlatformJoystickInfo info;
        GuidForIndex(i, info.guid);
        const char* name = SDL_JoystickNameForIndex(i);
        info.name = name ? name : "Joystick";
        out->push_back(info);
    }
    return true;
}

PlatformDeviceResult OpenJoystick(const uint8_t guid[16], int* handle) {
    if (!EnsureJoysticks()) return DEVICE_CREATE_FAILED;
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        uint8_t g[16];
        GuidForIndex(i, g);
        if (std::memcmp(g, guid, 16) != 0) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) return DEVICE_CREATE_FAILED;
        // SDL reports every axis in -32768..32767; a pad without the two
        // axes cannot be given the -1000..1000 range the game asks for.
        if (SDL_JoystickNumAxes(joystick) < 2) {
            SDL_JoystickClose(joystick);
            return DEVICE_RANGE_REFUSED;
        }
        int id = SDL_JoystickInstanceID(joystick);
        Open[id] = joystick;
        *handle = id;
        return DEVICE_OK;
    }
    return DEVICE_CREATE_FAILED;
}

void CloseJoystick(int handle) {
    auto it = Open.find(handle);
    if (it == Open.end()) return;
    SDL_JoystickClose(it->second);
    Open.erase(it);
}

} // namespace

const PlatformDeviceBackend SdlDeviceBackend = {
    .openSystem = OpenSystem,
    .closeSystem = CloseSystem,
    .openKeyboard = OpenKeyboard,
    .openMouse = OpenMouse,
    .listJoysticks = ListJoysticks,
    .openJoystick = OpenJoystick,
    .closeJoystick = CloseJoystick,
};
