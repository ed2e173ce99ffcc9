// settings_source.cpp: fuzz target of `yunmira-tool settings build`: a source it
// accepts is dumped, and the dump builds again to the same bytes.
#include <cstdint>

#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzToolRoundTrip(data, size, "settings", "build", {"dump", "OUT"}, "faxsys.txt", true);
    return 0;
}
