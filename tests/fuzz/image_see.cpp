// image_see.cpp: fuzz target of the gallery's record "image.see": what is
// read is written back and reads again to the same 84 values, and the file
// written holds exactly those values. The record is then played in the demo
// game: the title's gallery opened on it, a group picked by the input,
// its first thumbnail and the next page clicked, a shown picture closed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "screens/screens.h"
#include "story/gallery_pictures.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartDemoGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWrite("game/image.see", data, size);
    int32_t seen[GALLERY_SLOTS], again[GALLERY_SLOTS];
    FUZZ_CHECK(ReadSeenPictures(seen));
    FUZZ_CHECK(WriteSeenPictures(seen));
    FUZZ_CHECK(ReadSeenPictures(again));
    FUZZ_CHECK(std::memcmp(seen, again, sizeof seen) == 0);
    std::vector<uint8_t> written = FuzzRead(FuzzStartDemoGame() + "/image.see");
    FUZZ_CHECK(written.size() == size_t{SEEN_FILE_BYTES});
    size_t common = size < written.size() ? size : written.size();
    FUZZ_CHECK(std::memcmp(written.data(), data, common - common % 4) == 0);

    // The group buttons sit at x 23 from y 91, 40 pixels apart.
    const int groupY[] = {91, 131, 175, 215, 255, 295, 335};
    int group = size > 0 ? data[0] % 7 : 0;
    SetScreen(ShowTitle);
    FuzzRunFrames(2);
    StepProc = GalleryOpen;
    FuzzRunFrames(3, 1, 30, groupY[group] + 10);
    FuzzRunFrames(3, 1, 210, 48);  // the first thumbnail
    FuzzRunFrames(3, 1, 320, 240); // closes a picture shown
    FuzzRunFrames(3, 1, 600, 275); // the next page
    return 0;
}
