// targets.h: the fuzz targets linked into one program. Each target's file
// is compiled with its entry points renamed after it; the build lists them
// all in a table, and a program picks one by name.
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv); // null when the target has none
};

// Every target, in the order of tests/fuzz/CMakeLists.txt.
extern const FuzzTarget FuzzTargets[];
extern const size_t FuzzTargetCount;

// The target of that name, or null.
const FuzzTarget* FindFuzzTarget(const char* name);

// Prints every target's name, one a line, to standard output.
void ListFuzzTargets();
