// font.cpp: a face found by its name (font_lookup.h), sized by CreateFont's
// rules, its glyphs rendered with FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/big5.h"
#include "platform/font.h"
#include "platform/font_lookup.h"
#include "platform/host_files.h"
#include "platform/message_box.h"

namespace {

const int DefaultEm = 16;
// Also bounds the cell heights that SizeScalable takes as given, to twice this value, and the
// strike size that SizeFixed looks for.
const int LargestEm = 256; // a bad settings file must not ask for a huge face

FT_Library Library = nullptr;
bool WarnedNoMing = false;
PlatformFont* Default = nullptr;

// Can be called before each font operation: the library is initialised once and kept. The pointer
// is reset on failure so that a later call tries again.
bool StartFonts() {
    if (!Library && FT_Init_FreeType(&Library) != 0) {
        Library = nullptr;
        return false;
    }
    return StartFontLookup();
}

// An exact byte comparison, so a name in another letter case is not a Ming name here.
bool IsMingName(const std::string& utf8) {
    return utf8 == "新細明體" || utf8 == "PMingLiU" || utf8 == "MingLiU";
}

// Rounds to nearest, halves up, for a non-negative a and a positive b: RoundDiv(7, 2) is (14 + 2)
// / 4 = 4.
int RoundDiv(long long a, long long b) {
    return static_cast<int>((a * 2 + b) / (b * 2));
}

// Sizes a scalable face. GDI measures the cell by the OS/2 table's Windows
// ascent and descent, which is what a positive height is compared with.
void SizeScalable(FT_Face face, int height, PlatformFontMetrics* m) {
    long long upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    // FreeType gives the descender as a negative number below the baseline; it is negated so that
    // both parts add up to the cell.
    long long asc = face->ascender, desc = -face->descender;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    }
    // Without usable measurements the em is split 4 to 1, which also keeps the divisor below from
    // being zero.
    if (asc + desc <= 0) {
        asc = upem * 4 / 5;
        desc = upem - asc;
    }
    int em = DefaultEm;
    // With 1000 units per em, ascent 900 and descent 300, a cell of 16 gives 16 * 1000 / 1200, so
    // an em of 13.
    if (height > 0) em = RoundDiv(height * upem, asc + desc);
    // Compared before it is negated, because INT_MIN has no positive counterpart in an int.
    if (height < 0) em = height < -LargestEm ? LargestEm : -height;
    if (em < 1) em = 1;
    if (em > LargestEm) em = LargestEm;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    m->pixelSize = em;
    // The requested cell height is kept exactly, whatever the rounding of the em did. In the
    // example above, height 16 gives ascent 12 and descent 4. Height -16 takes the other branch:
    // em 16, ascent 14, descent 5, cell 19.
    if (height > 0 && height <= LargestEm * 2) {
        m->height = height;
        m->ascent = RoundDiv(height * asc, asc + desc);
    } else {
        m->ascent = RoundDiv(em * asc, upem);
        m->height = m->ascent + RoundDiv(em * desc, upem);
    }
    // Taken as the remainder, not rounded by itself, so that ascent + descent equals height.
    m->descent = m->height - m->ascent;
}

// Bitmap-only faces (BDF, PCF) have fixed strikes: the one nearest the
// requested size is taken.
void SizeFixed(FT_Face face, int height, PlatformFontMetrics* m) {
    // In a wide type: the height comes from a settings file and may be INT_MIN.
    int want = height == 0 ? DefaultEm
                           : static_cast<int>(std::min<long long>(std::llabs(height), LargestEm));
    // The caller has checked that there is at least one strike, so index 0 exists. The comparison
    // is strict: of two equally near strikes the earlier one stays.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs(face->available_sizes[i].height - want) <
            std::abs(face->available_sizes[best].height - want))
            best = i;
    }
    FT_Select_Size(face, best);
    m->pixelSize = static_cast<int>((face->size->metrics.y_ppem));
    // The metrics are in 1/64 pixel and are rounded up so that no inked row is cut: 848 (13.25
    // pixels) becomes 911 >> 6 = 14.
    m->ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    m->descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    m->height = m->ascent + m->descent;
}

// Both sides are at least 3, so the outline encloses an empty pixel. The box stands on the
// baseline: for em 16 and ascent 12 it is 8 wide and 12 high, with an advance of 9.
FontGlyph HollowBox(const PlatformFontMetrics& m) {
    FontGlyph g;
    g.width = m.pixelSize / 2 > 2 ? m.pixelSize / 2 : 3;
    g.advance = g.width + 1;
    g.rows = m.ascent > 2 ? m.ascent : 3;
    g.top = g.rows;
    g.coverage.assign(static_cast<size_t>(g.width * g.rows), 0);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (y == 0 || y == g.rows - 1 || x == 0 || x == g.width - 1)
                g.coverage[static_cast<size_t>(y * g.width + x)] = 255;
    return g;
}

// Copies the bitmap out of the face's glyph slot, which the next load overwrites. A size must have
// been set on the face first.
bool RenderGlyph(FT_Face face, FT_UInt index, FontGlyph* out, bool* fromBitmap) {
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    *fromBitmap = slot->format == FT_GLYPH_FORMAT_BITMAP;
    // An embedded strike arrives as a finished bitmap; only outlines still have to be rasterised.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->width = static_cast<int>(bm.width);
    out->rows = static_cast<int>(bm.rows);
    // Rounded to the nearest pixel from 1/64 units: 544 (8.5 pixels) gives 9.
    out->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out->coverage.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->rows), 0);
    for (int y = 0; y < out->rows; ++y) {
        // Rows are stepped by pitch, in bytes, since a row may be padded and a one-bit row packs
        // eight pixels in a byte. The highest bit is the leftmost pixel: x = 10 is bit 5 of byte
        // 1.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* dst = out->coverage.data() + static_cast<size_t>(y * out->width);
        for (int x = 0; x < out->width; ++x) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[x] = static_cast<uint8_t>(
                    bm.num_grays == 256 ? row[x] : row[x] * 255 / (bm.num_grays - 1));
        }
    }
    return true;
}

// FreeType maps a face's file whole by default, and every glyph drawn then
// keeps the pages around it resident: with a CJK face of 20 MB the process
// grows by megabytes as new characters appear. Read through a file handle
// instead, FreeType copies each glyph's bytes out and lets them go.
unsigned long ReadFaceFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
    int handle = static_cast<int>(stream->descriptor.value);
    if (count == 0) return offset <= stream->size ? 0 : 1; // a seek: nonzero fails
    long n = HostReadAt(handle, offset, buffer, static_cast<long>(count));
    // The return type is unsigned, so a negative error passed on would look like a huge count; 0
    // reports the failed read.
    return n < 0 ? 0 : static_cast<unsigned long>(n);
}

// The one place where a stream handed to FreeType is released, record and file handle together.
void CloseFaceFile(FT_Stream stream) {
    HostClose(static_cast<int>(stream->descriptor.value));
    delete stream;
}

} // namespace

FT_Error OpenStreamedFace(FT_Library library, const std::string& file, int index, FT_Face* face) {
    int handle = HostOpenRegular(file, true, FILE_READ);
    if (handle < 0) return FT_Err_Cannot_Open_Resource;
    long size = HostSize(handle);
    // No stream owns the handle yet, so it is closed here by hand.
    if (size <= 0) {
        HostClose(handle);
        return FT_Err_Cannot_Open_Stream;
    }
    // Zero-initialised, so base stays null and FreeType fetches the data through the read
    // callback.
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(size);
    stream->descriptor.value = handle;
    stream->read = ReadFaceFile;
    stream->close = CloseFaceFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    // FreeType closes the stream (CloseFaceFile) when the face is done, or
    // when opening it fails.
    return FT_Open_Face(library, &args, index, face);
}

PlatformFont* PlatformCreateFont(int height, const char* faceBig5) {
    if (!StartFonts()) {
        std::fprintf(stderr, "yunmira: the font system cannot start\n");
        return nullptr;
    }
    // A null or empty name falls back to the default Ming face, which DefaultFont relies on.
    std::string family = Utf8FromBig5(faceBig5 ? faceBig5 : "");
    if (family.empty()) family = "新細明體";
    FaceFile found;
    if (!FindFace(family, &found)) {
        PlatformMessageBox(MessageText("找不到任何字型。"), "Yunmira", MB_OK);
        return nullptr;
    }
    // Only a request for a Ming face warns, once per run, and the font is still made from the face
    // that was found.
    if (IsMingName(family) && !found.traditionalChinese && !WarnedNoMing) {
        WarnedNoMing = true;
        PlatformMessageBox(
            MessageText("找不到繁體中文字型（AR PL UMing TW 或 Noto Serif CJK TC），"
                        "中文無法正確顯示。請安裝 fonts-arphic-uming 或 fonts-noto-cjk。"),
            "Yunmira", MB_OK);
    }
    FT_Face face = nullptr;
    if (OpenStreamedFace(Library, found.file, found.index, &face) != 0) {
        PlatformMessageBox(MessageText("字型檔無法讀取。"), "Yunmira", MB_OK);
        return nullptr;
    }
    // Glyph indexes are looked up by Unicode code point from here on, beginning with the probe
    // below.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    auto* font = new PlatformFont;
    font->face = face;
    font->metrics.family = found.family;
    font->metrics.file = found.file;
    if (FT_IS_SCALABLE(face))
        SizeScalable(face, height, &font->metrics);
    else if (face->num_fixed_sizes > 0)
        SizeFixed(face, height, &font->metrics);
    // A face decides per size whether a strike exists; one glyph tells.
    FontGlyph probe;
    // The probe is thrown away, not cached. If the face lacks this character, index 0 loads its
    // missing-glyph shape and that one's format decides.
    bool fromBitmap = false;
    if (RenderGlyph(face, FT_Get_Char_Index(face, 0x6211), &probe, &fromBitmap))
        font->metrics.bitmapStrike = fromBitmap;
    return font;
}

void PlatformDeleteFont(PlatformFont* font) {
    if (!font) return;
    // Forgotten before it is freed, so that DefaultFont makes a new one instead of returning a
    // dangling pointer.
    if (font == Default) Default = nullptr;
    FT_Done_Face(static_cast<FT_Face>(font->face));
    delete font;
}

// Clearing the cache ends the life of each reference that GetFontGlyph returned for this font.
void PlatformSetFallbackFont(PlatformFont* font, PlatformFont* fallback) {
    if (!font) return;
    font->fallback = fallback;
    // Glyphs taken before (replacement marks included) are looked up again.
    font->glyphs.clear();
}

// If even the default font cannot be made, all measurements are zero.
PlatformFontMetrics PlatformGetFontMetrics(PlatformFont* font) {
    if (!font) font = DefaultFont();
    return font ? font->metrics : PlatformFontMetrics{};
}

bool PlatformAddFontFile(const char* hostPath) {
    return StartFonts() && AddFontFileToLookup(hostPath);
}

namespace {

// Fills in the glyph's spans from its coverage.
void BuildGlyphSpans(FontGlyph* g) {
    g->spans.clear();
    for (int y = 0; y < g->rows; ++y) {
        const uint8_t* row = g->coverage.data() + static_cast<size_t>(y * g->width);
        for (int x = 0; x < g->width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            // A span ends at blank pixels or where full and partial coverage meet, and its end is
            // exclusive. The row 0, 255, 255, 128, 0 gives a solid span 1 to 3 and a blended one 3
            // to 4.
            bool solid = row[x] == 255;
            int start = x;
            while (x < g->width && row[x] != 0 && (row[x] == 255) == solid)
                ++x;
            g->spans.push_back(GlyphSpan{static_cast<int16_t>(y), static_cast<int16_t>(start),
                                         static_cast<int16_t>(x), solid});
        }
    }
}

} // namespace

// A failure is not remembered: the result is null and the next call tries again.
PlatformFont* DefaultFont() {
    if (!Default) Default = PlatformCreateFont(0, nullptr);
    return Default;
}

// The font must not be null. References into the map survive later insertions, so a returned glyph
// stays valid until the cache is cleared or the font deleted.
const FontGlyph& GetFontGlyph(PlatformFont* font, uint32_t codePoint) {
    auto it = font->glyphs.find(codePoint);
    if (it != font->glyphs.end()) return it->second;
    auto face = static_cast<FT_Face>(font->face);
    FontGlyph g;
    bool fromBitmap = false;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // The fallback is used only when its own face has the character, so the nested call ends there
    // and two fonts that lend to each other cannot loop. A fallback's own fallback is not asked.
    if (index == 0 && font->fallback && font->fallback != font &&
        FT_Get_Char_Index(static_cast<FT_Face>(font->fallback->face), codePoint) != 0) {
        const FontGlyph& lent = GetFontGlyph(font->fallback, codePoint);
        return font->glyphs.emplace(codePoint, lent).first->second;
    }
    // The exclusion of U+FFFD ends the recursion. The mark is copied under the missing code point
    // too, so the next lookup finds it at once.
    if (index == 0 && codePoint != 0xFFFD) {
        const FontGlyph& mark = GetFontGlyph(font, 0xFFFD);
        return font->glyphs.emplace(codePoint, mark).first->second;
    }
    // The box also stands in for a glyph that exists but fails to render. Its spans are built like
    // any other's; copied glyphs above already carry theirs.
    if (index == 0 || !RenderGlyph(face, index, &g, &fromBitmap)) g = HollowBox(font->metrics);
    BuildGlyphSpans(&g);
    return font->glyphs.emplace(codePoint, std::move(g)).first->second;
}
