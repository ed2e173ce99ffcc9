// item_table.cpp: fuzz target of the item table reader ("prop.pro"): a
// table that reads is written again and must read back the same.
#include <cstdint>
#include <vector>

#include "game/item_file.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    ItemFile file;
    if (!ParseItemFile(bytes, &file)) return 0;
    std::vector<uint8_t> again = ItemFileBytes(file);
    ItemFile file2;
    FUZZ_CHECK(ParseItemFile(again, &file2));
    FUZZ_CHECK(ItemFileBytes(file2) == again);
    // What was read is exactly what was given, up to the end of the last record.
    FUZZ_CHECK(again.size() <= bytes.size());
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin()));
    return 0;
}
