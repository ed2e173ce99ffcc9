// item_file.h: the layout of "prop.pro", read and written whole. The game's
// loader and the content tool share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int ITEM_ICON_SIDE = 44;
constexpr int ITEM_ICON_BYTES = ITEM_ICON_SIDE * ITEM_ICON_SIDE * 3; // 5808
// From this version on every record begins with the item's name.
constexpr uint32_t ITEM_NAMES_VERSION = 0x10001;

struct ItemFileRecord {
    std::string Name; // empty = absent (always absent before ITEM_NAMES_VERSION)
    std::string Picture;
    std::string Description;
    int32_t Numbers[32] = {};
    std::string Ingredients[4];
    int32_t Extra = 0;
    // 44 x 44 pixels, blue, green, red, rows bottom-up.
    std::vector<uint8_t> IconPixels = std::vector<uint8_t>(ITEM_ICON_BYTES);
};

struct ItemFile {
    uint32_t Version = ITEM_NAMES_VERSION;
    uint8_t HeaderRest[12] = {};
    std::vector<ItemFileRecord> Records; // in file order
};

// Reads a whole item file. False when any length or count does not fit the
// bytes given (nothing is allocated for what the bytes cannot hold). Bytes
// after the last record are not read.
bool ParseItemFile(const std::vector<uint8_t>& bytes, ItemFile* out);

// The bytes of an item file.
std::vector<uint8_t> ItemFileBytes(const ItemFile& file);
