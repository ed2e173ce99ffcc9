// targets.cpp: finding a fuzz target by name.
#include "tests/fuzz/targets.h"

#include <cstdio>
#include <cstring>

// Scans the table in order with an exact, case-sensitive match, so the first entry wins should two
// share a name.
const FuzzTarget* FindFuzzTarget(const char* name) {
    for (size_t i = 0; i < FuzzTargetCount; ++i)
        if (std::strcmp(FuzzTargets[i].name, name) == 0) return &FuzzTargets[i];
    return nullptr;
}

void ListFuzzTargets() {
    for (size_t i = 0; i < FuzzTargetCount; ++i)
        std::printf("%s\n", FuzzTargets[i].name);
}
