// font.h: fonts found by face name and their glyphs, in the manner of GDI.
//
// A font is found by face name (font_lookup.h: through fontconfig; on
// Windows among the installed fonts, then the faces shipped beside the
// program) and drawn by FreeType. The Ming face names the game asks for
// ("新細明體", "PMingLiU", "MingLiU") map to AR PL UMing TW, then Noto Serif
// CJK TC, by a rule loaded from memory when the first font is made (on
// Windows to Windows' own PMingLiU and MingLiU first, then Microsoft
// JhengHei); the same rule maps "Yunmira Simplified" to AR PL UMing CN, then
// Noto Serif CJK SC, and "Yunmira Latin" to DejaVu Serif, the faces of the
// shown languages. Heights follow CreateFont: positive = cell height,
// negative = character (em) height, 0 = a default of 16 pixels em. The pixel
// size is requested as a nominal size so that a face's embedded bitmap strikes
// (AR PL UMing has 11 to 16 px) are used where one matches.
//
// Glyphs from a bitmap strike are one-bit (their coverage is 0 or 255);
// glyphs of outline sizes are anti-aliased. Every glyph is rendered once per
// font and kept. Drawing text on a surface is draw/dc.h's.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct PlatformFontMetrics {
    int height = 0;            // cell height: ascent + descent
    int ascent = 0;            // from the cell's top to the baseline
    int descent = 0;           // below the baseline
    int pixelSize = 0;         // the em size requested from the face
    bool bitmapStrike = false; // glyphs come from an embedded one-bit strike
    std::string family;        // the face found (UTF-8)
    std::string file;          // its file
};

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

// The face (an FT_Face held as an opaque pointer so that only the loader
// sees FreeType) and its rendered glyphs.
struct PlatformFont { // owned by its creator; see PlatformDeleteFont
    void* face = nullptr;
    PlatformFontMetrics metrics;
    std::unordered_map<uint32_t, FontGlyph> glyphs;
    PlatformFont* fallback = nullptr; // lends the glyphs the face lacks
};

// Makes a font of a height (CreateFont rules, see above) and a Big5 face
// name. When none of the Ming faces exists a message box says so once and
// the nearest face fontconfig finds is used. Returns null only when no face
// at all can be loaded. Pair with PlatformDeleteFont.
PlatformFont* PlatformCreateFont(int height, const char* faceBig5);

// Releases a font made by PlatformCreateFont; null is ignored. A DC must not
// keep it selected afterwards.
void PlatformDeleteFont(PlatformFont* font);

// Characters that font's face lacks are drawn with fallback's glyphs (on
// the same baseline) instead of a replacement mark; null removes it. The
// fallback must outlive font's use.
void PlatformSetFallbackFont(PlatformFont* font, PlatformFont* fallback);

// The measurements of a font (null: the default font).
PlatformFontMetrics PlatformGetFontMetrics(PlatformFont* font);

// Makes one more font file (any format FreeType reads, BDF included) known
// to the face search for the rest of the run. Tests use it for a font they
// generate. Returns false when fontconfig refuses the file.
bool PlatformAddFontFile(const char* hostPath);

// The glyph of a code point, rendered on first use. A code point the face
// lacks gives U+FFFD, or a hollow box when the face has none.
const FontGlyph& GetFontGlyph(PlatformFont* font, uint32_t codePoint);

// The font a DC uses when none is selected (made on first use, kept).
PlatformFont* DefaultFont();
