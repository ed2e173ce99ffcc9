// text.h: wrapped Big5 text boxes, numbers in text and in digit pictures,
// icons from raw pixels, and the small string operations of the game's
// comma lists and name substitution.
//
// Text is Big5 bytes ended by a zero byte: a byte of 0x80 or more starts a
// two-byte character (a lead byte right before the zero stands alone). The
// caller obtains the device context, selects the font, colour and
// background mode, and releases it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/dc.h"
#include "draw/surface.h"
#include "lang/language.h"
#include "ui/rect.h"

// DrawTextBox flag: 「」 ＜＞ “” colour their contents.
constexpr uint32_t ColourQuotes = 1;

// Colours of the quotations (text after the opening mark).
constexpr ColorRef QuoteGreen = PlatformRgb(128, 255, 128); // 「 」
constexpr ColorRef QuoteYellow = PlatformRgb(255, 255, 0);  // ＜ ＞
constexpr ColorRef QuoteRed = PlatformRgb(255, 128, 128);   // “ ”

// Tells dc that the texts it is given are in the shown language's encoding
// (lang/language.h): UTF-8 in a translation, else Big5.
void UseShownText(PlatformDC* dc);

// Dialogue pages, item descriptions: draws text into box, breaking lines
// between Chinese characters and between ASCII words, at CR LF, and
// stopping at a "[BN]" page break or when a further line would pass the
// box's bottom. lineHeight <= 0 takes the height of "我" in dc's font.
// Returns where the next page begins (a position inside text), or null when
// nothing is left. The colour changes stay on dc. The text is in dc's
// encoding, laid out as the shown language writes; given a writing, it is
// in that one instead (dc is switched to its encoding), as a page kept from
// another language is.
const char* DrawTextBox(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                        uint32_t flags, const TextWriting* writing = nullptr);

// The same layout without drawing: returns what DrawTextBox would and sets
// *height to the height of the lines the text takes (whole lines, from the
// box's top). The port's dialogue history sizes its entries with it.
const char* MeasureTextBox(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                           int* height, const TextWriting* writing = nullptr);

// Screens: value in decimal at (x, y) with dc's font and colour.
void DrawNumber(PlatformDC* dc, int x, int y, int32_t value);

// Screens: value in decimal made of cells of digitImage (digits 0 to 9 side
// by side from x = 0, each digitWidth x digitHeight), blitted onto
// BackBuffer in one row at height y centred on centreX, with bltFlags as for
// DrawRegionCell. A negative value draws nothing.
void DrawDigits(const PlatformSurface* digitImage, int digitWidth, int digitHeight, int32_t value,
                int centreX, int y, uint32_t bltFlags);

// The item table's icons: a surface in the display's layout made from
// width x height pixels of 3 bytes (blue, green, red), rows from the bottom
// up, each row padded to a multiple of 4 bytes. pixelBytes is the size of
// the data at pixels; too little data, or a size that is not positive,
// gives null. The caller destroys the surface (DestroySurface).
PlatformSurface* CreateRgbBitmap(int width, int height, const uint8_t* pixels, size_t pixelBytes);

// The game's comma lists: copies the text before the first separator of
// source into destination (of destinationSize bytes, cut at a character
// boundary when it does not fit) and returns the position after the
// separator. Without a separator, destination is empty and null returned.
const char* SplitAtChar(char* destination, size_t destinationSize, const char* source,
                        char separator);

// The story's name substitution: replaces in buffer (of bufferSize bytes)
// every occurrence of find, searched left to right at character boundaries
// and without overlap, by replacement. A result that does not fit is cut at
// a character boundary; the buffer always stays zero-terminated.
void ReplaceAll(char* buffer, size_t bufferSize, const char* find, const char* replacement);

// Length of the character at s as the toolkit reads text: 2 for a byte of
// 0x80 or more followed by a byte that is not zero, else 1.
inline int TextCharLength(const char* s) {
    return static_cast<unsigned char>(s[0]) >= 0x80 && s[1] != 0 ? 2 : 1;
}
