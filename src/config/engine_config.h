// engine_config.h: the engine configuration "system.tvx", 4805 bytes,
// little-endian, written by the device configurator and read at start-up.
//
//   0     17  magic "Torvex 4P (v2.01)" without a terminating zero
//   17     4  version, 32-bit float, not 0
//   21    16  GUID of the display driver
//   37   236  description of the 3D device (its GUID at 196 of these bytes)
//   273 4532  engine block (offsets below are from its start)
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The file's name in the game folder, and the most a reader takes of it.
constexpr const char* EngineConfigFile = "system.tvx";
constexpr size_t MaxEngineConfigBytes = 1 << 20;

constexpr size_t EngineConfigSize = 4805;
constexpr size_t ConfigMagicSize = 17;
constexpr size_t ConfigVersionOffset = 17;
constexpr size_t ConfigDriverGuidOffset = 21;
constexpr size_t ConfigDeviceDescOffset = 37;
constexpr size_t ConfigDeviceDescSize = 236;
constexpr size_t ConfigEngineBlockOffset = 273;
constexpr size_t EngineBlockSize = 4532;

// Engine block fields.
constexpr size_t BlockButtonCountOffset = 0;        // logical buttons per slot (configurator only)
constexpr size_t BlockKeyboardKeysOffset = 4356;    // 10 key codes of the keyboard slot's buttons
constexpr size_t BlockHotKeysOffset = 4380;         // 7 hot-key codes
constexpr size_t BlockSlotGuidsOffset = 4388;       // 4 x 16: the device of each player slot
constexpr size_t BlockJoystickButtonsOffset = 4452; // 4 x 16 (first 10 of each used)
constexpr size_t BlockDisplayModeOffset = 4516;
constexpr size_t BlockMusicOffset = 4520;
constexpr size_t BlockEffectsOffset = 4524;

// The magic text, 17 bytes.
extern const char ConfigMagic[ConfigMagicSize + 1];

// The version the configurator writes.
constexpr float ConfigVersion = 2.01f;

// Reads the magic and the version from the start of an open game file.
// Returns the version, or 0 when the magic differs or the file is too short.
float ReadConfigHeader(int file);

// True when bytes hold a usable configuration: at least 4805 bytes, the
// magic, a version other than 0.
bool EngineConfigValid(const uint8_t* bytes, size_t size);

// A valid configuration as the configurator writes it without asking:
// a window, music and effects on, the keyboard in slot 0, the hot keys
// F5 F7 F8 F6 Esc F4 F10; every field the game does not read is zero.
std::vector<uint8_t> DefaultEngineConfig();

int32_t ConfigInt(const uint8_t* p);
void SetConfigInt(uint8_t* p, int32_t value);
float ConfigFloat(const uint8_t* p);
void SetConfigFloat(uint8_t* p, float value);
