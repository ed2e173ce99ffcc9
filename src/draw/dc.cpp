// dc.cpp: device contexts on surfaces: text colour, background, TextOut and
// the measurement of Big5 text.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "draw/dc.h"
#include "draw/pixel_loop.h"
#include "draw/surface.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "platform/rect.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb FromColorRef(ColorRef c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c >> 16 & 0xFF)};
}

// Reading and writing one pixel in each of the four layouts. 16-bit
// channels widen by repeating their top bits, so that white stays white.
inline Rgb ReadPixel(const uint8_t* p, PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGB565: {
        unsigned v = p[0] | p[1] << 8;
        unsigned r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
        return {static_cast<int>(r << 3 | r >> 2), static_cast<int>(g << 2 | g >> 4),
                static_cast<int>(b << 3 | b >> 2)};
    }
    case PixelLayout::RGB555: {
        unsigned v = p[0] | p[1] << 8;
        unsigned r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
        return {static_cast<int>(r << 3 | r >> 2), static_cast<int>(g << 3 | g >> 2),
                static_cast<int>(b << 3 | b >> 2)};
    }
    case PixelLayout::BGR24:
    case PixelLayout::XRGB8888:
        return {p[2], p[1], p[0]};
    }
    return {0, 0, 0};
}

inline void WritePixel(uint8_t* p, PixelLayout layout, Rgb c) {
    switch (layout) {
    case PixelLayout::RGB565: {
        unsigned v = (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        return;
    }
    case PixelLayout::RGB555: {
        unsigned v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        return;
    }
    case PixelLayout::BGR24:
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        return;
    case PixelLayout::XRGB8888:
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        p[3] = 0;
        return;
    }
}

// The text colour as the surface stores it, packed once per TextOut.
struct Ink {
    Rgb rgb;
    uint8_t bytes[4];
};

Ink MakeInk(PixelLayout layout, Rgb c) {
    Ink ink{c, {0, 0, 0, 0}};
    WritePixel(ink.bytes, layout, c);
    return ink;
}

PIXEL_LOOP void FillSpan(uint8_t* p, int count, int bpp, const Ink& ink) {
    switch (bpp) {
    case 4: {
        uint32_t v;
        std::memcpy(&v, ink.bytes, 4);
        for (int i = 0; i < count; ++i, p += 4)
            std::memcpy(p, &v, 4);
        return;
    }
    case 2:
        for (int i = 0; i < count; ++i, p += 2) {
            p[0] = ink.bytes[0];
            p[1] = ink.bytes[1];
        }
        return;
    default:
        for (int i = 0; i < count; ++i, p += 3) {
            p[0] = ink.bytes[0];
            p[1] = ink.bytes[1];
            p[2] = ink.bytes[2];
        }
        return;
    }
}

// A background as wide as a big font's text box is drawn once per TextOut:
// its first row is packed like the ink, and the others are copies of it.
void FillRect(PlatformSurface* s, int x0, int y0, int x1, int y1, Rgb c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s->width);
    y1 = std::min(y1, s->height);
    if (x0 >= x1 || y0 >= y1) return;
    MarkSurfaceWritten(s, {x0, y0, x1, y1});
    const int bpp = BytesPerPixel(s->layout);
    const auto pitch = static_cast<size_t>(s->pitch);
    uint8_t* first = s->pixels.data() + static_cast<size_t>(y0) * pitch +
                     static_cast<size_t>(x0) * static_cast<size_t>(bpp);
    FillSpan(first, x1 - x0, bpp, MakeInk(s->layout, c));
    const auto bytes = static_cast<size_t>(x1 - x0) * static_cast<size_t>(bpp);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(first + static_cast<size_t>(y - y0) * pitch, first, bytes);
}

#if defined(__SSE2__)
// Two pixels' channels (and the unused byte) in 16-bit lanes, moved toward
// the ink's by the coverage a, with the arithmetic of the loop below: by
// |ink - d| * a / 255, truncated, where (p + 1 + (p >> 8)) >> 8 is p / 255
// for every product p of two bytes.
inline __m128i BlendTwo(__m128i d, __m128i a, __m128i ink) {
    const __m128i one = _mm_set1_epi16(1);
    __m128i up = _mm_cmpgt_epi16(ink, d);
    __m128i p = _mm_mullo_epi16(_mm_sub_epi16(_mm_max_epi16(ink, d), _mm_min_epi16(ink, d)), a);
    __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, one), _mm_srli_epi16(p, 8)), 8);
    return _mm_or_si128(_mm_and_si128(up, _mm_add_epi16(d, q)),
                        _mm_andnot_si128(up, _mm_sub_epi16(d, q)));
}

// A run of 32-bit pixels under a row of a glyph's coverage, four at a time:
// a pixel of coverage 0 is left whole, one of 255 becomes the ink, as the
// spans draw them. Returns how many pixels it drew.
PIXEL_LOOP int BlendFourXrgb(uint8_t* p, const uint8_t* cov, int count, Rgb c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ink =
        _mm_set_epi16(0, static_cast<short>(c.r), static_cast<short>(c.g), static_cast<short>(c.b),
                      0, static_cast<short>(c.r), static_cast<short>(c.g), static_cast<short>(c.b));
    const __m128i noX = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4, p += 16) {
        int32_t four;
        std::memcpy(&four, cov + i, 4);
        if (four == 0) continue;
        // Each pixel's coverage in the four lanes of its bytes.
        __m128i a = _mm_cvtsi32_si128(four);
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i lo = BlendTwo(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero), ink);
        __m128i hi = BlendTwo(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero), ink);
        __m128i drawn = _mm_and_si128(_mm_packus_epi16(lo, hi), noX);
        __m128i untouched = _mm_cmpeq_epi32(a, zero);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(p),
            _mm_or_si128(_mm_and_si128(untouched, d), _mm_andnot_si128(untouched, drawn)));
    }
    return i;
}
#endif

// The layout is a constant of each copy of the loop, so that reading and
// writing a pixel chooses no case per pixel.
template <PixelLayout Layout>
PIXEL_LOOP void BlendSpanIn(uint8_t* p, const uint8_t* cov, int count, int bpp, Rgb c) {
    for (int i = 0; i < count; ++i, p += bpp) {
        int a = cov[i];
        Rgb d = ReadPixel(p, Layout);
        d.r += (c.r - d.r) * a / 255;
        d.g += (c.g - d.g) * a / 255;
        d.b += (c.b - d.b) * a / 255;
        WritePixel(p, Layout, d);
    }
}

PIXEL_LOOP void BlendSpan(uint8_t* p, const uint8_t* cov, int count, int bpp, PixelLayout layout,
                          const Ink& ink) {
    switch (layout) {
    case PixelLayout::RGB565:
        return BlendSpanIn<PixelLayout::RGB565>(p, cov, count, bpp, ink.rgb);
    case PixelLayout::RGB555:
        return BlendSpanIn<PixelLayout::RGB555>(p, cov, count, bpp, ink.rgb);
    case PixelLayout::BGR24:
        return BlendSpanIn<PixelLayout::BGR24>(p, cov, count, bpp, ink.rgb);
    case PixelLayout::XRGB8888:
        return BlendSpanIn<PixelLayout::XRGB8888>(p, cov, count, bpp, ink.rgb);
    }
}

#if defined(__SSE2__)
// A glyph on a 32-bit surface, row by row: its smoothed edges make short
// spans, and four pixels at a time across the whole row cost less than the
// spans one by one. The pixels come out as the spans draw them.
PIXEL_LOOP void DrawGlyphRows(PlatformSurface* s, const FontGlyph& g, int gx0, int gy0,
                              const Ink& ink) {
    const int from = std::max(0, -gx0), to = std::min(g.width, s->width - gx0);
    if (from >= to) return;
    const auto pitch = static_cast<size_t>(s->pitch);
    for (int y = std::max(0, -gy0); y < g.rows && gy0 + y < s->height; ++y) {
        const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y) * g.width + from;
        uint8_t* p = s->pixels.data() + static_cast<size_t>(gy0 + y) * pitch +
                     static_cast<size_t>(gx0 + from) * 4;
        int count = to - from;
        int i = BlendFourXrgb(p, cov, count, ink.rgb);
        for (; i < count; ++i) {
            if (cov[i] == 0) continue;
            if (cov[i] == 255)
                FillSpan(p + i * 4, 1, 4, ink);
            else
                BlendSpanIn<PixelLayout::XRGB8888>(p + i * 4, cov + i, 1, 4, ink.rgb);
        }
    }
}
#endif

PIXEL_LOOP void DrawGlyph(PlatformSurface* s, const FontGlyph& g, int penX, int baseline,
                          const Ink& ink) {
    const int bpp = BytesPerPixel(s->layout);
    const int gx0 = penX + g.left, gy0 = baseline - g.top;
    if (g.spans.empty()) return;
    MarkSurfaceWritten(s, {gx0, gy0, gx0 + g.width, gy0 + g.rows});
#if defined(__SSE2__)
    if (s->layout == PixelLayout::XRGB8888) return DrawGlyphRows(s, g, gx0, gy0, ink);
#endif
    uint8_t* base = s->pixels.data();
    for (const GlyphSpan& span : g.spans) {
        int y = gy0 + span.y;
        if (y < 0 || y >= s->height) continue;
        int x0 = gx0 + span.x0, x1 = gx0 + span.x1;
        int skip = x0 < 0 ? -x0 : 0;
        x0 += skip;
        if (x1 > s->width) x1 = s->width;
        if (x0 >= x1) continue;
        uint8_t* p = base + static_cast<size_t>(y) * static_cast<size_t>(s->pitch) +
                     static_cast<size_t>(x0) * static_cast<size_t>(bpp);
        if (span.solid)
            FillSpan(p, x1 - x0, bpp, ink);
        else
            BlendSpan(p, g.coverage.data() + span.y * g.width + span.x0 + skip, x1 - x0, bpp,
                      s->layout, ink);
    }
}

PlatformFont* FontOf(const PlatformDC* dc) {
    return dc->font ? dc->font : DefaultFont();
}

// The character at text in the dc's encoding.
uint32_t DecodeChar(const PlatformDC* dc, const char* text, size_t n, int* length) {
    return dc->utf8 ? Utf8DecodeChar(text, n, length) : Big5DecodeChar(text, n, length);
}

int MeasureWidth(const PlatformDC* dc, PlatformFont* font, const char* text, size_t length) {
    int width = 0;
    for (size_t i = 0; i < length;) {
        int n = 1;
        uint32_t cp = DecodeChar(dc, text + i, length - i, &n);
        width += GetFontGlyph(font, cp).advance;
        i += static_cast<size_t>(n);
    }
    return width;
}

} // namespace

PlatformDC* PlatformGetDC(PlatformSurface* surface) {
    auto* dc = new PlatformDC;
    dc->surface = surface;
    // The drawing calls mark what they write.
    const PlatformRect nothing{};
    LockSurfaceArea(surface, &nothing);
    return dc;
}

void PlatformReleaseDC(PlatformDC* dc) {
    if (!dc) return;
    UnlockSurface(dc->surface);
    delete dc;
}

ColorRef PlatformSetTextColor(PlatformDC* dc, ColorRef color) {
    ColorRef old = dc->textColor;
    dc->textColor = color & 0xFFFFFF;
    return old;
}

ColorRef PlatformGetTextColor(const PlatformDC* dc) {
    return dc->textColor;
}

ColorRef PlatformSetBkColor(PlatformDC* dc, ColorRef color) {
    ColorRef old = dc->backColor;
    dc->backColor = color & 0xFFFFFF;
    return old;
}

int PlatformSetBkMode(PlatformDC* dc, int mode) {
    int old = dc->backMode;
    if (mode == TRANSPARENT || mode == OPAQUE) dc->backMode = mode;
    return old;
}

PlatformFont* PlatformSelectFont(PlatformDC* dc, PlatformFont* font) {
    PlatformFont* old = dc->font;
    dc->font = font;
    return old;
}

bool PlatformTextOut(PlatformDC* dc, int x, int y, const char* big5, int length) {
    if (!dc || !dc->surface || dc->surface->pixels.empty()) return false;
    PlatformFont* font = FontOf(dc);
    if (!font || length <= 0 || !big5) return font != nullptr;
    auto n = static_cast<size_t>(length);
    PlatformSurface* s = dc->surface;
    // Positions come from data files: text wholly above, below or right of
    // the surface draws nothing, and the pen stops at the right edge, so a
    // far-off row costs nothing and no sum leaves the int range.
    const int64_t cell = font->metrics.height;
    if (int64_t{y} + 2 * cell <= 0 || int64_t{y} - cell >= s->height || x >= s->width) return true;
    if (dc->backMode == OPAQUE) {
        int64_t right = std::min<int64_t>(int64_t{x} + MeasureWidth(dc, font, big5, n), s->width);
        FillRect(s, x, y, static_cast<int>(right), y + font->metrics.height,
                 FromColorRef(dc->backColor));
    }
    Ink ink = MakeInk(s->layout, FromColorRef(dc->textColor));
    int baseline = y + font->metrics.ascent;
    int64_t pen = x;
    for (size_t i = 0; i < n && pen < s->width;) {
        int len = 1;
        uint32_t cp = DecodeChar(dc, big5 + i, n - i, &len);
        const FontGlyph& g = GetFontGlyph(font, cp);
        // Far left of the surface only the pen moves.
        if (pen + g.advance + cell >= 0) DrawGlyph(s, g, static_cast<int>(pen), baseline, ink);
        pen += g.advance;
        i += static_cast<size_t>(len);
    }
    return true;
}

bool PlatformGetTextExtent(PlatformDC* dc, const char* big5, int length, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (!dc) return false;
    PlatformFont* font = FontOf(dc);
    if (!font) return false;
    if (width && big5 && length > 0)
        *width = MeasureWidth(dc, font, big5, static_cast<size_t>(length));
    if (height) *height = font->metrics.height;
    return true;
}
