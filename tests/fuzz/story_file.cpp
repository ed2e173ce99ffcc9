// story_file.cpp: fuzz target of the story file reader (".sty"): the
// well-formedness check and the reader must agree, and a file that reads is
// written again and must read back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

#include "story/story_file.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    uint32_t count = 0;
    bool checked = CheckStoryFile(bytes, &count);
    uint32_t header = 0;
    std::list<StoryEvent> events;
    bool parsed = ParseStoryFile(bytes, &header, &events);
    FUZZ_CHECK(checked == parsed);
    if (!parsed) return 0;
    FUZZ_CHECK(events.size() == count);
    for (StoryEvent& e : events)
        PrepareEventChecks(&e);
    std::vector<uint8_t> again = StoryFileBytes(header, events);
    std::list<StoryEvent> events2;
    uint32_t header2 = 0;
    FUZZ_CHECK(ParseStoryFile(again, &header2, &events2));
    FUZZ_CHECK(header2 == header);
    FUZZ_CHECK(StoryFileBytes(header2, events2) == again);
    FUZZ_CHECK(again.size() <= bytes.size());
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin()));
    return 0;
}
