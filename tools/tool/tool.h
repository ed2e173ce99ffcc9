// tool.h: the formats of yunmira-tool. Each format's file defines its run
// procedure; the table in formats.cpp lists them.
#pragma once

#include <vector>

struct ToolFormat {
    const char* name;
    // argv holds the words after the format name. Returns the exit code:
    // 0 done, 2 bad input (after a one-line reason naming file and line).
    int (*run)(int argc, char** argv);
};

const std::vector<ToolFormat>& ToolFormats();
