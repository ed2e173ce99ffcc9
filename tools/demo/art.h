// art.h: renders the demo's pictures from their SVG sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/manifest.h"

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom, straight (not premultiplied) alpha
};

// Renders every image of the sections into workDir/<section>/<name>.png,
// running rsvg-convert on the SVG files of artDir (several at a time).
// On failure *error says which image and why.
bool RenderArt(const std::vector<ArtSection>& sections, const std::string& artDir,
               const std::string& workDir, std::string* error);

// The folder of workDir that holds a section's PNG files.
std::string SectionFolder(const std::string& workDir, const ArtSection& section);

// Checks that a picture follows its drawing rule; on failure *why says how not.
bool PictureFollowsRule(const RgbaPicture& picture, DrawRule rule, std::string* why);
