// dc.h: drawing Big5 text on surfaces, in the manner of GDI's device
// contexts.
//
// A device context (PlatformDC) draws on one surface with a text colour, a
// background mode and a selected font (platform/font.h). Text is Big5 bytes
// with a length; a byte that does not begin a valid Big5 character is drawn
// and measured as one replacement mark, and reading never passes the given
// length. A DC whose utf8 is set reads UTF-8 instead (the shown texts of a
// translation, lang/language.h), with the same care for invalid bytes.
// Glyphs of a bitmap strike are drawn in the text colour exactly;
// anti-aliased glyphs are blended into the surface.
#pragma once

#include <cstdint>

#include "draw/surface.h"
#include "platform/font.h"

// A colour as GDI's COLORREF: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef PlatformRgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// Background modes, with GDI's numbers.
enum { TRANSPARENT = 1, OPAQUE = 2 };

struct PlatformDC {
    PlatformSurface* surface = nullptr;
    ColorRef textColor = PlatformRgb(0, 0, 0);
    ColorRef backColor = PlatformRgb(255, 255, 255);
    int backMode = OPAQUE;
    PlatformFont* font = nullptr; // null: the default font
    bool utf8 = false;            // the text drawn and measured is UTF-8, not Big5
};

// A device context on a surface: black text, opaque white background, the
// default font. Pair with PlatformReleaseDC.
PlatformDC* PlatformGetDC(PlatformSurface* surface);

// Releases a device context; null is ignored. The surface stays.
void PlatformReleaseDC(PlatformDC* dc);

// Sets the text colour (the top byte is dropped); returns the previous one.
ColorRef PlatformSetTextColor(PlatformDC* dc, ColorRef color);

// The text colour.
ColorRef PlatformGetTextColor(const PlatformDC* dc);

// Sets the colour an OPAQUE background is filled with; returns the previous
// one.
ColorRef PlatformSetBkColor(PlatformDC* dc, ColorRef color);

// Sets the background mode, TRANSPARENT or OPAQUE (another value changes
// nothing); returns the previous one.
int PlatformSetBkMode(PlatformDC* dc, int mode);

// Selects a font (null: the default font); returns the previous one.
PlatformFont* PlatformSelectFont(PlatformDC* dc, PlatformFont* font);

// Draws length bytes of Big5 text with the cell's top-left corner at (x, y),
// clipped to the surface; in OPAQUE mode the cell is filled with the
// background colour first. Returns false for a null dc or surface.
bool PlatformTextOut(PlatformDC* dc, int x, int y, const char* big5, int length);

// The width and cell height of length bytes of Big5 text in the dc's font.
// Returns false (and zeros) for a null dc or when no font can be had.
bool PlatformGetTextExtent(PlatformDC* dc, const char* big5, int length, int* width, int* height);
