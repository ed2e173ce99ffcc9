// prop_source.cpp: fuzz target of `yunmira-tool prop build`: a source it
// accepts is dumped, and the dump builds again to the same bytes.
#include <cstdint>

#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzScratchPictures("prop.d");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzToolRoundTrip(data, size, "prop", "build", {"dump", "OUT", "DUMP"}, "items.txt", false);
    return 0;
}
