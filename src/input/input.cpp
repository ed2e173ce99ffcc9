// input.cpp: per-frame sampling of the keyboard and the mouse, and hot keys.
#include "input/input.h"

#include <cstring>

#include "app/mainloop.h"
#include "platform/platform.h"

uint8_t KeyState[256];
MousePoint MousePos;
int32_t MouseLeftClick, MouseRightClick;
int32_t MouseLeftDown, MouseRightDown;
uint8_t HotKeys[7];
uint8_t HotKeyFlags[256];

namespace {

constexpr uint8_t DefaultHotKeys[7] = {63, 65, 66, 64, 1, 62, 68};
constexpr int HotKeyOffset = 4380;

HotKeyHandler Handler = nullptr;
PlatformInput Sample; // read once per frame by PollKeyboard

} // namespace

int InitInput(const uint8_t* configBlock, HotKeyHandler handler) {
    std::memset(KeyState, 0, sizeof KeyState);
    std::memset(HotKeyFlags, 0, sizeof HotKeyFlags);
    MousePos = {};
    MouseLeftClick = MouseRightClick = MouseLeftDown = MouseRightDown = 0;
    SetFramePacing(15, 40);
    std::memcpy(HotKeys, configBlock ? configBlock + HotKeyOffset : DefaultHotKeys, 7);
    Handler = handler;
    return 1;
}

void ShutdownInput() {
    Handler = nullptr;
    std::memcpy(HotKeys, DefaultHotKeys, 7);
}

void PollKeyboard() {
    PlatformReadInput(&Sample);
    if (Sample.keyboardLost) {
        // Focus went away: every key reads up for this frame, so a key still
        // held afterwards shows a new press.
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
    MousePos = {Sample.mouseX, Sample.mouseY};
    ApplyWentDown(Sample.mouseLeft, &MouseLeftClick, &MouseLeftDown);
    ApplyWentDown(Sample.mouseRight, &MouseRightClick, &MouseRightDown);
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
