// manifest.h: the list of the demo's pictures (data/demo/art/manifest.txt):
// for every archive, each image's name, size, drawing rule and source.
#pragma once

#include <string>
#include <vector>

// How the game draws a picture, which decides what its pixels must be.
enum class DrawRule {
    Opaque, // copied without key or alpha: every pixel is opaque
    Key,    // blitted with the top-left pixel as colour key: pixels are the key or opaque
    Alpha,  // blended by its alpha: soft edges allowed, corners transparent
    Alpha1, // figure texture: alpha is 0 or 255 only (1-5-5-5 keeps one alpha bit)
};

// One SVG file to render, with an optional variant (elements marked
// data-v="VARIANT" visibility="hidden" are shown, elements marked
// data-off="VARIANT" are hidden).
struct ArtLayer {
    std::string file;
    std::string variant;
};

struct ArtImage {
    std::string name; // UTF-8, the image name in the archive
    int width = 0, height = 0;
    DrawRule rule = DrawRule::Opaque;
    std::vector<ArtLayer> layers; // composed in order, back to front
    // "SECTION:NAME" when the picture is another picture of the manifest
    // shrunk to this one's width (its top part, as high as this one asks);
    // there are no layers then.
    std::string shrinkOf;
    bool crop = false;
    int cropX = 0, cropY = 0;
    bool matte = false;    // key pictures: soft edges are mixed onto this colour
    unsigned matteRgb = 0; // 0xRRGGBB
    int line = 0;          // line in the manifest
};

struct ArtSection {
    std::string path;    // "img\\start.im4", or a folder label for unpacked sets
    bool packed = false; // an .im4 archive (others are inputs of later tools)
    std::vector<ArtImage> images;
};

// The key colour of every colour-keyed picture of the demo.
constexpr unsigned kDemoKeyRgb = 0xFF00FF;

// Reads the manifest. On failure *error names the line and the reason.
bool ReadArtManifest(const std::string& hostPath, std::vector<ArtSection>* sections,
                     std::string* error);

// "img\\start.im4" -> "img/start.im4": the host-relative path of a game path.
std::string HostRelative(const std::string& gamePath);

// The host paths of the NAME.txt sources in a folder (the notes of sound/
// and video/, the scripts of story/), sorted; none when it cannot be read.
std::vector<std::string> TextSources(const std::string& folder);

const char* DrawRuleName(DrawRule rule);
