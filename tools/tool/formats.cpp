// formats.cpp: the table of yunmira-tool's formats.
#include "tools/tool/tool.h"

int RunIm4Tool(int argc, char** argv);

const std::vector<ToolFormat>& ToolFormats() {
    static const std::vector<ToolFormat> formats = {
        {"im4", RunIm4Tool},
    };
    return formats;
}
