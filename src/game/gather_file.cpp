// gather_file.cpp: reading and writing "vg\vg.vg".
#include "game/gather_file.h"

#include "game/byte_reader.h"

namespace {

// Turns the gathering file's bytes into records and back, with the fields in the same order both
// ways. Parsing leans on the reader's sticky failure: single reads go unchecked, and one test at
// the end decides the result.
constexpr size_t MIN_PLACE_BYTES = 4 + 4 + 128 + 4;
// An empty string still takes its 4-byte length, so an entry needs at least 40 bytes. With 100
// bytes left, a count of 3 fails because 100 / 40 gives 2.
constexpr size_t MIN_ENTRY_BYTES = 4 + 4 + 32;

} // namespace

bool ParseGatherFile(const std::vector<uint8_t>& bytes, GatherFile* out) {
    ByteReader r(bytes);
    GatherFile f;
    f.Header = r.U32();
    uint32_t places = r.Count(MIN_PLACE_BYTES);
    if (r.failed) return false;
    f.Records.reserve(places);
    for (uint32_t i = 0; i < places && !r.failed; ++i) {
        GatherFileRecord rec;
        r.String(&rec.Name);
        r.String(&rec.Second);
        r.Bytes(rec.Block, sizeof rec.Block);
        uint32_t entries = r.Count(MIN_ENTRY_BYTES);
        rec.Entries.reserve(entries);
        for (uint32_t k = 0; k < entries && !r.failed; ++k) {
            GatherFileEntry e;
            r.String(&e.ItemName);
            e.Weight = r.I32();
            r.Bytes(e.Block, sizeof e.Block);
            rec.Entries.push_back(std::move(e));
        }
        f.Records.push_back(std::move(rec));
    }
    // out is assigned only past this test, so a short file leaves the caller's object as it was.
    if (r.failed) return false;
    *out = std::move(f);
    return true;
}

std::vector<uint8_t> GatherFileBytes(const GatherFile& f) {
    ByteWriter w;
    w.U32(f.Header);
    w.U32(static_cast<uint32_t>(f.Records.size()));
    for (const GatherFileRecord& rec : f.Records) {
        w.String(rec.Name);
        w.String(rec.Second);
        w.Bytes(rec.Block, sizeof rec.Block);
        w.U32(static_cast<uint32_t>(rec.Entries.size()));
        for (const GatherFileEntry& e : rec.Entries) {
            w.String(e.ItemName);
            w.I32(e.Weight);
            w.Bytes(e.Block, sizeof e.Block);
        }
    }
    return w.out;
}
