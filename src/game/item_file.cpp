// item_file.cpp: reading and writing "prop.pro".
#include "game/item_file.h"

#include "game/byte_reader.h"

namespace {

// The smallest record: three (or two) empty strings, the numbers, four empty
// ingredients, the extra word and the icon.
constexpr size_t MIN_RECORD_BYTES = 4 * 2 + 128 + 4 * 4 + 4 + ITEM_ICON_BYTES;

} // namespace

// Parses into a local ItemFile and moves it to *out as the last step, so a failed parse leaves
// *out as it was. The reader's failed flag is sticky enough to be tested between steps.
bool ParseItemFile(const std::vector<uint8_t>& bytes, ItemFile* out) {
    ByteReader r(bytes);
    ItemFile f;
    f.Version = r.U32();
    r.Bytes(f.HeaderRest, 12);
    uint32_t count = r.Count(MIN_RECORD_BYTES);
    if (r.failed) return false;
    f.Records.reserve(count);
    // Files below version 0x10001 hold no name field. Reading one there would take the picture's
    // length for the name's and shift all that follows.
    bool named = f.Version >= ITEM_NAMES_VERSION;
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        ItemFileRecord rec;
        if (named) r.String(&rec.Name);
        r.String(&rec.Picture);
        r.String(&rec.Description);
        for (int32_t& n : rec.Numbers)
            n = r.I32();
        for (std::string& s : rec.Ingredients)
            r.String(&s);
        rec.Extra = r.I32();
        r.Bytes(rec.IconPixels.data(), ITEM_ICON_BYTES);
        f.Records.push_back(std::move(rec));
    }
    // Catches a failure inside the last record, which ends the loop without another look at the
    // flag.
    if (r.failed) return false;
    *out = std::move(f);
    return true;
}

std::vector<uint8_t> ItemFileBytes(const ItemFile& f) {
    ByteWriter w;
    w.U32(f.Version);
    w.Bytes(f.HeaderRest, 12);
    w.U32(static_cast<uint32_t>(f.Records.size()));
    for (const ItemFileRecord& rec : f.Records) {
        if (f.Version >= ITEM_NAMES_VERSION) w.String(rec.Name);
        w.String(rec.Picture);
        w.String(rec.Description);
        for (int32_t n : rec.Numbers)
            w.I32(n);
        for (const std::string& s : rec.Ingredients)
            w.String(s);
        w.I32(rec.Extra);
        // Works on a copy because f is const. The resize cuts or zero-fills to exactly 5808 bytes,
        // the fixed size ParseItemFile reads; any other size would shift the next record.
        std::vector<uint8_t> icon = rec.IconPixels;
        icon.resize(ITEM_ICON_BYTES);
        w.Bytes(icon.data(), ITEM_ICON_BYTES);
    }
    return w.out;
}
