// formats.cpp: the table of yunmira-tool's formats.
#include "tools/tool/tool.h"

// Ties each format's command word to the function that runs it, in one table built at the first
// call and then shared; a new format needs a declaration and an entry.
int RunIm4Tool(int argc, char** argv);
int RunSty(int argc, char** argv);
int RunProp(int argc, char** argv);
int RunVg(int argc, char** argv);
int RunSettings(int argc, char** argv);
int RunPar(int argc, char** argv);
int RunSave(int argc, char** argv);
int RunPo(int argc, char** argv);

const std::vector<ToolFormat>& ToolFormats() {
    static const std::vector<ToolFormat> formats = {
        {"im4", RunIm4Tool},       {"sty", RunSty}, {"prop", RunProp}, {"vg", RunVg},
        {"settings", RunSettings}, {"par", RunPar}, {"save", RunSave}, {"po", RunPo},
    };
    return formats;
}
