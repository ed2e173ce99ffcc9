// gather_table.cpp: fuzz target of the gathering table reader ("vg\vg.vg"):
// a table that reads is written again and must read back the same.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/gather_file.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    GatherFile file;
    if (!ParseGatherFile(bytes, &file)) return 0;
    std::vector<uint8_t> again = GatherFileBytes(file);
    GatherFile file2;
    FUZZ_CHECK(ParseGatherFile(again, &file2));
    FUZZ_CHECK(GatherFileBytes(file2) == again);
    FUZZ_CHECK(again.size() <= bytes.size());
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin()));
    return 0;
}
