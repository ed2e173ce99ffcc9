// font.h: fonts and text drawing on surfaces, in the manner of GDI.
//
// A font is found by face name through fontconfig and drawn by FreeType. The
// Ming face names the game asks for ("新細明體", "PMingLiU", "MingLiU") map to
// AR PL UMing TW, then Noto Serif CJK TC, by a rule loaded from memory when the
// first font is made; the same rule maps "Yunmira Simplified" to AR PL UMing
// CN, then Noto Serif CJK SC, and "Yunmira Latin" to DejaVu Serif. Heights follow CreateFont:
// positive = cell height, negative = character (em) height, 0 = a default of 16 pixels em. The
// pixel size is requested as a nominal size so that a face's embedded bitmap strikes (AR PL UMing
// has 11 to 16 px) are used where one matches.
//
// Glyphs from a bitmap strike are one-bit and drawn in the text colour
// exactly; glyphs of outline sizes are anti-aliased and blended into the
// surface. Every glyph is rendered once per font and kept.
//
// A device context (PlatformDC) draws on one surface with a text colour, a
// background mode and a selected font. Text is Big5 bytes with a length; a
// byte that does not begin a valid Big5 character is drawn and measured as
// one replacement mark, and reading never passes the given length. A DC
// whose utf8 is set reads UTF-8 instead (the shown texts of a translation),
// with the same care for invalid bytes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"

// A colour as GDI's COLORREF: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef PlatformRgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// Background modes, with GDI's numbers.
enum { TRANSPARENT = 1, OPAQUE = 2 };

struct PlatformFont; // owned by its creator; see PlatformDeleteFont

struct PlatformDC {
    PlatformSurface* surface = nullptr;
    ColorRef textColor = PlatformRgb(0, 0, 0);
    ColorRef backColor = PlatformRgb(255, 255, 255);
    int backMode = OPAQUE;
    PlatformFont* font = nullptr; // null: the default font
    bool utf8 = false;            // the text drawn and measured is UTF-8, not Big5
};

struct PlatformFontMetrics {
    int height = 0;            // cell height: ascent + descent
    int ascent = 0;            // from the cell's top to the baseline
    int descent = 0;           // below the baseline
    int pixelSize = 0;         // the em size requested from the face
    bool bitmapStrike = false; // glyphs come from an embedded one-bit strike
    std::string family;        // the face found (UTF-8)
    std::string file;          // its file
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

// A device context on a surface: black text, opaque white background, the
// default font. Pair with PlatformReleaseDC.
PlatformDC* PlatformGetDC(PlatformSurface* surface);
void PlatformReleaseDC(PlatformDC* dc);

// The usual GDI state changes; each returns the previous value.
ColorRef PlatformSetTextColor(PlatformDC* dc, ColorRef color);
ColorRef PlatformGetTextColor(const PlatformDC* dc);
ColorRef PlatformSetBkColor(PlatformDC* dc, ColorRef color);
int PlatformSetBkMode(PlatformDC* dc, int mode);
PlatformFont* PlatformSelectFont(PlatformDC* dc, PlatformFont* font);

// Draws length bytes of Big5 text with the cell's top-left corner at (x, y),
// clipped to the surface; in OPAQUE mode the cell is filled with the
// background colour first. Returns false for a null dc or surface.
bool PlatformTextOut(PlatformDC* dc, int x, int y, const char* big5, int length);

// The width and cell height of length bytes of Big5 text in the dc's font.
bool PlatformGetTextExtent(PlatformDC* dc, const char* big5, int length, int* width, int* height);
