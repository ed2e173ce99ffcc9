// testfont.h: a fixed-width bitmap font made by the tests, for exact positions.
//
// "Yunmira Test Mono": 16 pixels high (ascent 14, descent 2). Every ASCII
// character from '!' to '~' is a solid block 8 wide, the space is 8 wide and
// empty, each wide character of TestFontWideChars is a solid block 16 wide,
// and U+FFFD is a solid block 12 wide. Blocks fill the whole cell, so a drawn
// token covers exactly its measured rectangle.
#pragma once

// The wide (16-pixel) characters the font holds, as UTF-8.
extern const char* const TestFontWideChars;

// The family name to pass (as Big5, which for ASCII is the same bytes).
constexpr const char* TestFontFamily = "Yunmira Test Mono";

// Writes the font as a BDF file into a scratch folder and makes it known to
// the font system, once per process. Returns false when that fails.
bool InstallTestFont();
