// content.h: the demo's tables and stories, compiled from the text sources
// of data/demo (tables/, story/) by the content tools.
#pragma once

#include <string>

// Where the tools are; an empty setup path leaves "system.tvx" out.
struct ContentTools {
    std::string tool;  // yunmira-tool
    std::string setup; // yunmira-setup
};

// Called by `yunmira-demo build` after the art: writes "faxsys.tvx",
// "prop.pro" (with the icons the art left in iconDir), "vg\vg.vg", one
// "story\NAME.sty" per story/NAME.txt and "system.tvx". On failure *error
// says which step and why.
bool BuildContent(const std::string& src, const std::string& game, const std::string& work,
                  const std::string& iconDir, const ContentTools& tools, std::string* error);
