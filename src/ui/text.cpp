// text.cpp: numbers, digit pictures, icons from raw pixels and the string
// operations of comma lists and name substitution.
#include "ui/text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "draw/dc.h"
#include "lang/language.h"
#include "platform/picture.h"
#include "platform/rect.h"

namespace {

// One pixel of blue, green, red in a layout, as a bitmap compatible with
// the screen holds it.
void PackPixel(uint8_t* p, PixelLayout layout, unsigned b, unsigned g, unsigned r) {
    switch (layout) {
    case PixelLayout::RGB565: {
        // Red and blue keep 5 bits and green 6, stored low byte first: red 255, green 128, blue 0
        // gives 0xFC00, bytes 00 and FC.
        unsigned v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        return;
    }
    case PixelLayout::RGB555: {
        // Green also keeps only 5 bits here, so the same colour gives 0x7E00.
        unsigned v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        return;
    }
    case PixelLayout::BGR24:
    case PixelLayout::XRGB8888:
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        if (layout == PixelLayout::XRGB8888) p[3] = 0;
        return;
    }
}

// The length of the longest prefix of s (of n bytes) that fits into limit
// bytes without cutting a character.
size_t FitCharacters(const char* s, size_t n, size_t limit) {
    size_t i = 0;
    while (i < n) {
        // The last byte counts as one character without a look at the byte after it, which is not
        // part of the n bytes.
        size_t len = i + 1 < n ? static_cast<size_t>(TextCharLength(s + i)) : 1;
        // With a limit of 3, two two-byte characters give 2: the second would end at 4.
        if (i + len > limit) break;
        i += len;
    }
    return i;
}

} // namespace

void DrawNumber(PlatformDC* dc, int x, int y, int32_t value) {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d", value);
    if (n > 0) PlatformTextOut(dc, x, y, text, n);
}

void DrawDigits(const PlatformSurface* digitImage, int digitWidth, int digitHeight, int32_t value,
                int centreX, int y, uint32_t bltFlags) {
    // A minus sign has no picture among the digits.
    if (!digitImage || value < 0 || digitWidth <= 0 || digitHeight <= 0 || digitWidth > 4096)
        return;
    // Ten digits and the zero are the longest text an int32_t gives here, so 16 bytes suffice.
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d", value);
    if (n <= 0) return;
    // Three digits 10 wide centred on 100 start at 85 and end at 115.
    int x = centreX - (digitWidth * n) / 2;
    for (int i = 0; i < n; ++i) {
        int d = text[i] - '0';
        PlatformRect cell{d * digitWidth, 0, d * digitWidth + digitWidth, digitHeight};
        BlitSurfaceFast(BackBuffer, x, y, const_cast<PlatformSurface*>(digitImage), &cell,
                        bltFlags);
        x += digitWidth;
    }
}

PlatformSurface* CreateRgbBitmap(int width, int height, const uint8_t* pixels, size_t pixelBytes) {
    if (!pixels || width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    // Rounds a row up to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // The last row needs no padding to be read.
    size_t need = stride * static_cast<size_t>(height - 1) + static_cast<size_t>(width) * 3;
    if (pixelBytes < need) return nullptr;
    PlatformSurface* s = CreateSurface(width, height, DisplayLayout);
    if (!s) return nullptr;
    int bpp = BytesPerPixel(s->layout);
    MarkSurfaceWritten(s, {0, 0, width, height});
    for (int y = 0; y < height; ++y) {
        // The data starts with the bottom row, so y = 0 reads the last stored row: with height 3
        // and stride 16, offset 32.
        const uint8_t* src = pixels + stride * static_cast<size_t>(height - 1 - y);
        uint8_t* dst = s->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < width; ++x, src += 3, dst += bpp)
            PackPixel(dst, s->layout, src[0], src[1], src[2]);
    }
    return s;
}

const char* SplitAtChar(char* destination, size_t destinationSize, const char* source,
                        char separator) {
    // Done before the search, so that a missing separator leaves an empty string and not old
    // contents.
    if (destinationSize > 0) destination[0] = 0;
    if (!source || separator == 0) return nullptr;
    const char* p = source;
    // Whole characters are stepped over, so a second byte that happens to equal the separator does
    // not split the text. A lead byte right before the zero counts as 1, which keeps the scan from
    // passing the end.
    while (*p && *p != separator)
        p += TextCharLength(p);
    if (*p != separator) return nullptr;
    if (destinationSize > 0) {
        // One byte is held back for the closing zero; the returned position does not depend on how
        // much was copied.
        size_t n = FitCharacters(source, static_cast<size_t>(p - source), destinationSize - 1);
        std::memcpy(destination, source, n);
        destination[n] = 0;
    }
    return p + 1;
}

void ReplaceAll(char* buffer, size_t bufferSize, const char* find, const char* replacement) {
    if (!buffer || bufferSize == 0 || !find || !*find) return;
    if (!replacement) replacement = "";
    size_t oldLength = strnlen(buffer, bufferSize);
    // The search reads this copy, and buffer is written only once the result is complete. Its
    // length is bounded by bufferSize even if no zero byte is found.
    const std::string old(buffer, oldLength);
    const size_t findLength = std::strlen(find);
    std::string result;
    result.reserve(oldLength);
    for (size_t i = 0; i < old.size();) {
        // Tested only where a character starts, so find cannot match from the middle of a two-byte
        // character. The inserted text goes to result and is not searched again, so a replacement
        // that contains find does not loop.
        if (old.compare(i, findLength, find) == 0) {
            result += replacement;
            i += findLength;
            continue;
        }
        size_t len = i + 1 < old.size() ? static_cast<size_t>(TextCharLength(old.c_str() + i)) : 1;
        result.append(old, i, len);
        i += len;
    }
    // A buffer of 8 bytes has room for 7, so four two-byte characters are cut to three, 6 bytes,
    // and the zero follows.
    size_t n = FitCharacters(result.data(), result.size(), bufferSize - 1);
    std::memcpy(buffer, result.data(), n);
    buffer[n] = 0;
}

void UseShownText(PlatformDC* dc) {
    // Sets the flag either way, so a context last used for UTF-8 goes back to Big5 when the shown
    // language needs it.
    if (dc) dc->utf8 = ShownAsUtf8();
}
