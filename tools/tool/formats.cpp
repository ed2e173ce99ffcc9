// formats.cpp: the table of yunmira-tool's formats.
#include "tools/tool/tool.h"

const std::vector<ToolFormat>& ToolFormats() {
    static const std::vector<ToolFormat> formats = {};
    return formats;
}
