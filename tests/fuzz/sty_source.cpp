// sty_source.cpp: fuzz target of `yunmira-tool sty compile`: a source it
// accepts is dumped, and the dump builds again to the same bytes.
#include <cstdint>

#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzToolRoundTrip(data, size, "sty", "compile", {"decompile", "OUT", "DUMP/story.txt"},
                      "story.txt", false);
    return 0;
}
