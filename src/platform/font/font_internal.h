// font_internal.h: what the face loader and the device context share.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/font.h"

// A run of one row of a glyph: solid runs are filled with the text colour,
// the others blended by their coverage.
struct GlyphSpan {
    int16_t y, x0, x1;
    bool solid;
};

struct FontGlyph {
    int left = 0, top = 0; // bitmap origin relative to the pen on the baseline
    int width = 0, rows = 0;
    int advance = 0;
    std::vector<uint8_t> coverage; // width * rows, 0..255
    std::vector<GlyphSpan> spans;  // the inked runs, row by row
};

// Fills in glyph.spans from its coverage.
void BuildGlyphSpans(FontGlyph* glyph);

// The face (an FT_Face held as an opaque pointer so that only the loader
// sees FreeType) and its rendered glyphs.
struct PlatformFont {
    void* face = nullptr;
    PlatformFontMetrics metrics;
    std::unordered_map<uint32_t, FontGlyph> glyphs;
    PlatformFont* fallback = nullptr; // lends the glyphs the face lacks
};

// The glyph of a code point, rendered on first use. A code point the face
// lacks gives U+FFFD, or a hollow box when the face has none.
const FontGlyph& GetFontGlyph(PlatformFont* font, uint32_t codePoint);

// The font a DC uses when none is selected (made on first use, kept).
PlatformFont* DefaultFont();
