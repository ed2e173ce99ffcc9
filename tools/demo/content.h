// content.h: the demo's tables and stories, compiled from the text sources
// of data/demo (tables/, story/) by the content tools.
#pragma once

#include <string>

// Where the tools are; an empty setup path leaves "system.tvx" out.
struct ContentTools {
    std::string tool;  // yunmira-tool
    std::string setup; // yunmira-setup
};

// The folders where the art pipeline left the inputs of the tables.
struct ContentArt {
    std::string iconDir;    // the 44 x 44 item icons, NAME.png
    std::string textureDir; // the fox figure's texture
};

// Called by `yunmira-demo build` after the art: writes "faxsys.tvx",
// "prop.pro", "vg\vg.vg", "par\leader.par", one "story\NAME.sty" per
// story/NAME.txt and "system.tvx". On failure *error says which step and
// why.
bool BuildContent(const std::string& src, const std::string& game, const std::string& work,
                  const ContentArt& art, const ContentTools& tools, std::string* error);
