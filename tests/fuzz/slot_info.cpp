// slot_info.cpp: fuzz target of the slots' info files "f%2.2d.sav.info": a
// file the reader accepts for the slot file it names is written back to the
// same bytes; for another slot file it counts as missing, never as read.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/slot_info.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    uint64_t named = 0;
    if (size >= 16) std::memcpy(&named, data + 8, 8); // the tests run on little-endian machines
    SlotInfo info;
    SlotInfoResult r = ParseSlotInfo(bytes, named, &info);
    if (r != SLOT_INFO_SOUND) return 0;
    FUZZ_CHECK(info.Width >= 0 && info.Width <= SLOT_PICTURE_MAX_WIDTH);
    FUZZ_CHECK(info.Rgb.size() == size_t(info.Width) * size_t(info.Height) * 3);
    FUZZ_CHECK(SlotInfoBytes(info, named) == bytes);
    SlotInfo other;
    FUZZ_CHECK(ParseSlotInfo(bytes, named + 1, &other) == SLOT_INFO_MISSING);
    return 0;
}
