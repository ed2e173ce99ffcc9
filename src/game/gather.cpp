// gather.cpp: the gathering place table.
#include "game/gather.h"

#include <deque>

#include "game/data_file.h"
#include "game/gather_file.h"

namespace {

std::deque<GatherPlace> Places; // table order

constexpr size_t MAX_GATHER_FILE_BYTES = 64u << 20;

} // namespace

void FreeGatherTable() {
    Places.clear();
}

void LoadGatherTable(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(path, MAX_GATHER_FILE_BYTES, &bytes)) return;
    GatherFile file;
    if (!ParseGatherFile(bytes, &file)) {
        ReportDamagedFile(path);
        return;
    }
    FreeGatherTable();
    for (GatherFileRecord& rec : file.Records) {
        GatherPlace place;
        place.Name = std::move(rec.Name);
        // Each entry read goes in front of its place's list.
        for (size_t k = rec.Entries.size(); k-- > 0;)
            place.Entries.push_back({std::move(rec.Entries[k].ItemName), rec.Entries[k].Weight});
        Places.push_front(std::move(place));
    }
}

const GatherPlace* FindGatherPlace(const char* name) {
    if (!name) return nullptr;
    for (const GatherPlace& p : Places)
        if (p.Name == name) return &p;
    return nullptr;
}

const char* PickGatherItem(const GatherPlace* place, int roll) {
    if (!place) return nullptr;
    int64_t left = roll; // wide, so that no lying weight can overflow it
    for (const GatherEntry& e : place->Entries) {
        if (left < e.Weight) return e.ItemName.c_str();
        left -= e.Weight;
    }
    return nullptr;
}
