// image_see.cpp: fuzz target of the gallery's record "image.see": what is
// read is written back and reads again to the same 84 values, and the file
// written holds exactly those values.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "story/gallery_pictures.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SetGameDirectory(FuzzScratch())) FuzzFail("game folder", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWrite("image.see", data, size);
    int32_t seen[GALLERY_SLOTS], again[GALLERY_SLOTS];
    FUZZ_CHECK(ReadSeenPictures(seen));
    FUZZ_CHECK(WriteSeenPictures(seen));
    FUZZ_CHECK(ReadSeenPictures(again));
    FUZZ_CHECK(std::memcmp(seen, again, sizeof seen) == 0);
    std::vector<uint8_t> written = FuzzRead(FuzzScratch() + "/image.see");
    FUZZ_CHECK(written.size() == size_t{SEEN_FILE_BYTES});
    size_t common = size < written.size() ? size : written.size();
    FUZZ_CHECK(std::memcmp(written.data(), data, common - common % 4) == 0);
    return 0;
}
