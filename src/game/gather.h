// gather.h: the gathering places of "vg\vg.vg": where the fox can travel and
// what it can find there. Read once at start-up, fixed for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GatherEntry {
    std::string ItemName;
    int32_t Weight = 0; // chance in percent of drawing it with one roll
};

struct GatherPlace {
    std::string Name;
    std::vector<GatherEntry> Entries; // list order: the file's last entry first
};

// Start-up (after the item table): frees the table and reads the file;
// places and entries go in front as they are read. A missing or damaged
// file shows its message and leaves the table as it was.
void LoadGatherTable(const char* path);

// Exit: frees every place.
void FreeGatherTable();

// The first place in table order (the file's last of that name), or null.
const GatherPlace* FindGatherPlace(const char* name);

// Walks the entries in list order, taking each weight off the roll; the
// entry whose weight the roll falls under, or null when they run out.
const char* PickGatherItem(const GatherPlace* place, int roll);
