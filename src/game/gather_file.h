// gather_file.h: the layout of "vg\vg.vg", read and written whole. The
// game's loader and the content tool share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GatherFileEntry {
    std::string ItemName;
    int32_t Weight = 0;
    uint8_t Block[32] = {}; // kept, not used by the game
};

struct GatherFileRecord {
    std::string Name;
    std::string Second;                   // kept, not used by the game
    uint8_t Block[128] = {};              // kept, not used by the game
    std::vector<GatherFileEntry> Entries; // in file order
};

struct GatherFile {
    uint32_t Header = 0;
    std::vector<GatherFileRecord> Records; // in file order
};

// Reads a whole gathering file. False when any length or count does not fit
// the bytes given. Bytes after the last record are not read.
bool ParseGatherFile(const std::vector<uint8_t>& bytes, GatherFile* out);

// The bytes of a gathering file.
std::vector<uint8_t> GatherFileBytes(const GatherFile& file);
