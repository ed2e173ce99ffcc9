// par_source.cpp: fuzz target of `yunmira-tool par build`: a source it
// accepts is dumped, and the dump builds again to the same bytes.
#include <cstdint>

#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fox's texture at 16 x 16: the source's frames, names and numbers
    // are what is fuzzed.
    FuzzScratchPictures("par/leader.par_textures.d", 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzToolRoundTrip(data, size, "par", "build", {"dump", "OUT", "DUMP"}, "figure.txt", false);
    return 0;
}
