// seen_pages.cpp: fuzz target of the port's "seen-pages" file: keys the
// reader accepts are ascending and are written back to the same bytes; a
// refused file leaves the keys it was given as they were.
#include <cstdint>
#include <vector>

#include "story/seen_pages.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint64_t> keys = {42};
    if (!ParseSeenPages(bytes, &keys)) {
        FUZZ_CHECK(keys == std::vector<uint64_t>{42});
        return 0;
    }
    for (size_t i = 1; i < keys.size(); ++i)
        FUZZ_CHECK(keys[i - 1] < keys[i]);
    FUZZ_CHECK(SeenPagesBytes(keys) == bytes);
    return 0;
}
