// input.cpp: the input devices and the player slots of the configuration.
#include "input/input.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"
#include "platform/processes.h"

uint8_t KeyState[256];
MousePoint MousePos;
int32_t MouseLeftClick, MouseRightClick;
int32_t MouseLeftDown, MouseRightDown;
int32_t MouseWheel = 0;
uint8_t HotKeys[7];
uint8_t HotKeyFlags[256];
std::list<InputDevice> InputDeviceList;

namespace {

constexpr uint8_t DefaultHotKeys[7] = {63, 65, 66, 64, 1, 62, 68};
constexpr const char* InputCaption = "Direct Input Error";
constexpr const char* MouseCaption = "Torvex 4P (v2.01)";

HotKeyHandler Handler = nullptr;
bool HaveKeyboard = false;
bool HaveMouse = false;
std::list<int> PlayerDevices; // joystick handles of the slots, newest first
PlatformInput Sample;         // read once per frame by PollKeyboard

void InputError(const char* utf8) {
    PlatformMessageBox(MessageText(utf8), InputCaption, MB_OK);
}

// Opens the keyboard, reporting the step that failed.
bool CreateKeyboardDevice() {
    switch (PlatformOpenKeyboard()) {
    case DEVICE_OK:
        return true;
    case DEVICE_FORMAT_REFUSED:
        InputError("無法設定鍵盤資料輸入格式");
        return false;
    case DEVICE_LEVEL_REFUSED:
        InputError("無法設定鍵盤共同等級");
        return false;
    default:
        InputError("無法建立鍵盤輸入裝置");
        return false;
    }
}

// The keyboard for a slot or for KeyState and the hot keys.
void CreateGameKeyboard() {
    HaveKeyboard = CreateKeyboardDevice();
    if (!HaveKeyboard) {
        InputError("無法建立Direct Input 鍵盤物件");
        InputError("鍵盤功能全部停止使用");
    }
}

// Opens a joystick; null result and the step's message when it fails.
bool CreateJoystickDevice(const uint8_t guid[16], int* handle) {
    switch (PlatformOpenJoystick(guid, handle)) {
    case DEVICE_OK:
        return true;
    case DEVICE_FORMAT_REFUSED:
        InputError("無法設定裝置");
        return false;
    case DEVICE_LEVEL_REFUSED:
        InputError("無法設定共同等級");
        return false;
    default: // not created, or its axes refused: no message
        return false;
    }
}

void CreateMouseDevice() {
    const char* text = nullptr;
    switch (PlatformOpenMouse()) {
    case DEVICE_OK:
        HaveMouse = true;
        return;
    case DEVICE_FORMAT_REFUSED:
        text = "無法設定滑鼠資料格式";
        break;
    case DEVICE_LEVEL_REFUSED:
        text = "無法設定滑鼠存取等級";
        break;
    default:
        text = "無法建立滑鼠裝置";
        break;
    }
    PlatformMessageBox(MessageText(text), MouseCaption, MB_OK);
}

const InputDevice* FindDevice(const uint8_t guid[16]) {
    for (const InputDevice& d : InputDeviceList)
        if (std::memcmp(d.instanceGuid, guid, 16) == 0) return &d;
    return nullptr;
}

// Gives each player slot its device. The outcome is that of the last slot
// whose GUID was found; when no slot names a listed device nothing was set
// up, which counts as failure so that the player is sent to the configurator.
bool LoadInputConfig(const uint8_t* block) {
    EnumerateInputDevices();
    bool setUp = false;
    bool keyboardSlot = false;
    for (int slot = 0; slot < PlayerSlotCount; ++slot) {
        const uint8_t* guid = block + ConfigSlotGuidsOffset + 16 * slot;
        const InputDevice* device = FindDevice(guid);
        if (!device) continue;
        if (std::memcmp(device->instanceGuid, SysKeyboardGuid, 16) == 0) {
            if (!keyboardSlot) CreateGameKeyboard();
            keyboardSlot = true;
            setUp = true; // also when the keyboard failed
            continue;
        }
        int handle = 0;
        setUp = CreateJoystickDevice(guid, &handle);
        if (setUp) PlayerDevices.push_front(handle);
    }
    // Without a keyboard slot the keyboard still serves KeyState and the hot
    // keys; a slot whose keyboard failed has said so already.
    if (!keyboardSlot) CreateGameKeyboard();
    std::memcpy(HotKeys, block + ConfigHotKeysOffset, 7);
    return setUp;
}

} // namespace

void EnumerateInputDevices() {
    InputDeviceList.clear();
    if (HaveKeyboard || CreateKeyboardDevice()) {
        InputDevice keyboard;
        std::memcpy(keyboard.instanceGuid, SysKeyboardGuid, 16);
        keyboard.instanceName = B5("鍵盤");
        InputDeviceList.push_front(keyboard);
        // The test device is released again; a slot opens its own.
        if (!HaveKeyboard) PlatformCloseKeyboard();
    }
    std::vector<PlatformJoystickInfo> joysticks;
    bool listed = PlatformListJoysticks(&joysticks);
    for (const PlatformJoystickInfo& j : joysticks) {
        int handle = 0;
        if (!CreateJoystickDevice(j.guid, &handle)) continue;
        PlatformCloseJoystick(handle);
        InputDevice d;
        std::memcpy(d.instanceGuid, j.guid, 16);
        d.instanceName = Big5FromUtf8(j.name);
        InputDeviceList.push_front(d);
    }
    if (!listed) InputError("無法列舉裝制");
}

void StartDeviceConfigurator() {
    if (!PlatformStartProgram("yunmira-setup", {GameDirectory()}))
        std::fputs("yunmira: cannot start yunmira-setup; run it to write system.tvx\n", stderr);
}

int InitInput(const uint8_t* configBlock, HotKeyHandler handler) {
    ShutdownInput();
    SetFramePacing(15, 40);
    if (!PlatformOpenInputSystem()) {
        InputError("無法建立Direct Input主物件");
        InputError("無法建立輸入裝置");
        return 0;
    }
    if (!configBlock || !LoadInputConfig(configBlock)) {
        InputError("初使化失敗，請重新執行「裝置設定器」");
        StartDeviceConfigurator();
        return 0;
    }
    CreateMouseDevice();
    Handler = handler;
    return 1;
}

void ShutdownInput() {
    InputDeviceList.clear();
    PlayerDevices.clear();
    PlatformCloseInputSystem();
    HaveKeyboard = HaveMouse = false;
    Handler = nullptr;
    std::memset(KeyState, 0, sizeof KeyState);
    std::memset(HotKeyFlags, 0, sizeof HotKeyFlags);
    std::memcpy(HotKeys, DefaultHotKeys, 7);
    MousePos = {};
    MouseLeftClick = MouseRightClick = MouseLeftDown = MouseRightDown = 0;
    MouseWheel = 0;
}

bool KeyboardPresent() {
    return HaveKeyboard;
}
bool MousePresent() {
    return HaveMouse;
}
int PlayerDeviceCount() {
    return static_cast<int>(PlayerDevices.size());
}

void PollKeyboard() {
    // One sample serves the keyboard and the mouse of this frame.
    PlatformReadInput(&Sample);
    if (!HaveKeyboard) return;
    if (Sample.keyboardLost) {
        // The window lost the keyboard: every key reads up for this frame, so
        // a key still held afterwards shows a new press.
        std::memset(KeyState, 0, sizeof KeyState);
        return;
    }
    std::memcpy(KeyState, Sample.keys, sizeof KeyState);
}

void ApplyWentDown(bool downNow, int32_t* click, int32_t* down) {
    if (downNow) {
        *click = *down == 0 ? 1 : 0;
        *down = 1;
    } else {
        *click = 0;
        *down = 0;
    }
}

void PollMouse() {
    if (!HaveMouse) return;
    MousePos = {Sample.mouseX, Sample.mouseY};
    MouseWheel = Sample.wheel;
    ApplyWentDown(Sample.mouseLeft, &MouseLeftClick, &MouseLeftDown);
    ApplyWentDown(Sample.mouseRight, &MouseRightClick, &MouseRightDown);
}

bool IsHotKey(int code) {
    for (uint8_t k : HotKeys)
        if (k == code) return true;
    return false;
}

void PollHotKeys() {
    for (int i = 0; i < 7; ++i) {
        uint8_t k = HotKeys[i];
        if (!(KeyState[k] & 0x80)) {
            HotKeyFlags[k] = 0;
        } else if (HotKeyFlags[k] != 1) {
            HotKeyFlags[k] = 1;
            if (Handler) Handler(i);
        }
    }
}
