// engine_config.cpp: the layout of "system.tvx".
#include "config/engine_config.h"

#include <cstring>

#include "platform/files.h"
#include "platform/input_devices.h"

// Reads, checks and builds the engine configuration as raw bytes at fixed offsets. Integers are
// put together byte by byte, so the layout stays little-endian on any host, and floats pass
// through the integer functions as their bit patterns. The array has one char more than the magic
// for the terminating zero, which is not compared or written.
const char ConfigMagic[ConfigMagicSize + 1] = "Torvex 4P (v2.01)";

int32_t ConfigInt(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

void SetConfigInt(uint8_t* p, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    // Lowest byte first: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

float ConfigFloat(const uint8_t* p) {
    uint32_t bits = static_cast<uint32_t>(ConfigInt(p));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void SetConfigFloat(uint8_t* p, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    SetConfigInt(p, static_cast<int32_t>(bits));
}

float ReadConfigHeader(int file) {
    // 21 bytes: the magic at 0 to 16, the version at 17 to 20. A short read and a wrong magic both
    // return 0, which no usable version equals.
    uint8_t header[ConfigMagicSize + 4] = {};
    if (FileRead(file, header, sizeof header) != static_cast<long>(sizeof header)) return 0;
    if (std::memcmp(header, ConfigMagic, ConfigMagicSize) != 0) return 0;
    return ConfigFloat(header + ConfigVersionOffset);
}

bool EngineConfigValid(const uint8_t* bytes, size_t size) {
    if (size < EngineConfigSize) return false;
    if (std::memcmp(bytes, ConfigMagic, ConfigMagicSize) != 0) return false;
    // -0.0 is a version 0 too.
    return ConfigFloat(bytes + ConfigVersionOffset) != 0.0f;
}

std::vector<uint8_t> DefaultEngineConfig() {
    std::vector<uint8_t> c(EngineConfigSize, 0);
    std::memcpy(c.data(), ConfigMagic, ConfigMagicSize);
    SetConfigFloat(&c[ConfigVersionOffset], ConfigVersion);
    uint8_t* block = &c[ConfigEngineBlockOffset];
    static constexpr uint8_t HotKeys[7] = {63, 65, 66, 64, 1, 62, 68};
    std::memcpy(block + BlockHotKeysOffset, HotKeys, 7);
    // Fills slot 0 only; the other three GUIDs stay zero.
    std::memcpy(block + BlockSlotGuidsOffset, SysKeyboardGuid, 16);
    SetConfigInt(block + BlockDisplayModeOffset, 0);
    SetConfigInt(block + BlockMusicOffset, 1);
    SetConfigInt(block + BlockEffectsOffset, 1);
    return c;
}
