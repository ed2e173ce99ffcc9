// describe.cpp: a configuration in words, for --show.
#include <cstdio>
#include <cstring>

#include "config/engine_config.h"
#include "input/dik.h"
#include "platform/input_devices.h"
#include "tools/setup/setup.h"

// Puts the bytes of an engine configuration into words, one setting a line. DescribeConfig checks
// size, magic and version, then reads each field at its fixed offset and looks up the words for
// display mode and hot keys. The text grows in a local string and is handed out at the end, so a
// refused file leaves *text as it was.
const char* DisplayModeWords(int32_t mode) {
    switch (mode) {
    case 1:
        return "full screen";
    case 2:
        return "full screen, the desktop switched to 640 x 480";
    case 0:
        return "a window (full screen on a desktop at most 640 wide)";
    default:
        return "a window";
    }
}

// An index outside 0 to 6 gives an empty string, not null, so the result can go straight into a
// %s.
const char* HotKeyWords(int index) {
    static const char* const Words[7] = {"music on/off", "unused", "unused", "effects on/off",
                                         "quit",         "unused", "unused"};
    return index >= 0 && index < 7 ? Words[index] : "";
}

bool DescribeConfig(const std::vector<uint8_t>& bytes, std::string* text, std::string* why) {
    // The reads below use fixed offsets without further checks, so this has to come first. A
    // longer file passes.
    if (bytes.size() < EngineConfigSize) {
        *why = "too short: " + std::to_string(bytes.size()) + " bytes, " +
               std::to_string(EngineConfigSize) + " expected";
        return false;
    }
    if (std::memcmp(bytes.data(), ConfigMagic, ConfigMagicSize) != 0) {
        *why = "not an engine configuration (no \"Torvex 4P (v2.01)\" at its start)";
        return false;
    }
    float version = ConfigFloat(&bytes[ConfigVersionOffset]);
    if (version == 0.0f) {
        *why = "version 0, which the game refuses";
        return false;
    }
    const uint8_t* block = &bytes[ConfigEngineBlockOffset];
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "version: %g\n", static_cast<double>(version));
    out += line;
    static const uint8_t Zero[16] = {};
    const uint8_t* driver = &bytes[ConfigDriverGuidOffset];
    out += "display driver: ";
    out += std::memcmp(driver, Zero, 16) == 0 ? "default" : PlatformGuidText(driver);
    out += "\n";
    int32_t mode = ConfigInt(block + BlockDisplayModeOffset);
    // The number is printed too, because different modes can share their words: 3 and 7 both read
    // "a window".
    std::snprintf(line, sizeof line, "display mode: %d, %s\n", mode, DisplayModeWords(mode));
    out += line;
    out += std::string("music: ") + (ConfigInt(block + BlockMusicOffset) ? "on" : "off") + "\n";
    out += std::string("effects: ") + (ConfigInt(block + BlockEffectsOffset) ? "on" : "off") + "\n";
    for (int slot = 0; slot < 4; ++slot) {
        // A slot's device is a 16-byte GUID, so slot 2 starts 32 bytes into the list.
        const uint8_t* guid = block + BlockSlotGuidsOffset + 16 * slot;
        std::string device;
        if (std::memcmp(guid, SysKeyboardGuid, 16) == 0)
            device = "keyboard";
        else if (std::memcmp(guid, Zero, 16) == 0)
            device = "none";
        else
            device = "joystick " + PlatformGuidText(guid);
        out += "player slot " + std::to_string(slot) + ": " + device + "\n";
    }
    for (int i = 0; i < 7; ++i) {
        int code = block[BlockHotKeysOffset + i];
        const char* name = DikName(code);
        // A key without a name is shown by its number. The temporary string lives until the call
        // ends, so its c_str() stays valid for snprintf.
        std::snprintf(line, sizeof line, "hot key %d (%s): %s\n", i, HotKeyWords(i),
                      name ? name : ("key code " + std::to_string(code)).c_str());
        out += line;
    }
    *text = out;
    return true;
}
