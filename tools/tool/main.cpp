// yunmira-tool: the content tools, one subcommand per file format.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/tool/tool.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: yunmira-tool FORMAT COMMAND ...\nformats:");
    for (const ToolFormat& f : ToolFormats())
        std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const ToolFormat& f : ToolFormats())
        if (std::strcmp(f.name, argv[1]) == 0) return f.run(argc - 2, argv + 2);
    std::fprintf(stderr, "yunmira-tool: unknown format \"%s\"\n", argv[1]);
    return Usage();
}
