// vg_source.cpp: fuzz target of `yunmira-tool vg build`: a source it
// accepts is dumped, and the dump builds again to the same bytes.
#include <cstdint>

#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzToolRoundTrip(data, size, "vg", "build", {"dump", "OUT"}, "vg.txt", true);
    return 0;
}
