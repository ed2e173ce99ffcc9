// Fonts and the device context: the Ming face rule, CreateFont heights, and
// drawing and measuring Big5 text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "draw/dc.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "tests/support/testfont.h"

namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

uint32_t PixelAt(const PlatformSurface* s, int x, int y) {
    const uint8_t* p = s->pixels.data() + y * s->pitch + x * 4;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

void FillSurface(PlatformSurface* s, uint32_t value) {
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            uint8_t* p = s->pixels.data() + y * s->pitch + x * 4;
            p[0] = value & 0xFF;
            p[1] = value >> 8 & 0xFF;
            p[2] = value >> 16 & 0xFF;
            p[3] = 0;
        }
}

// The bounding box of the pixels that differ from background.
Box ChangedPixels(const PlatformSurface* s, uint32_t background) {
    Box b;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            if (PixelAt(s, x, y) != background) {
                ++b.count;
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTestFont());
        surface = CreateSurface(200, 60, PixelLayout::XRGB8888);
        dc = PlatformGetDC(surface);
    }
    void TearDown() override {
        PlatformReleaseDC(dc);
        DestroySurface(surface);
    }
    int Width(const char* big5) {
        int w = -1, h = -1;
        EXPECT_TRUE(PlatformGetTextExtent(dc, big5, static_cast<int>(std::strlen(big5)), &w, &h));
        return w;
    }
    PlatformSurface* surface = nullptr;
    PlatformDC* dc = nullptr;
};

TEST_F(FontTest, FixedFontMeasuresBig5AndBadBytes) {
    PlatformFont* font = PlatformCreateFont(16, TestFontFamily);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(PlatformGetFontMetrics(font).family, TestFontFamily);
    EXPECT_EQ(PlatformGetFontMetrics(font).height, 16);
    EXPECT_EQ(PlatformGetFontMetrics(font).ascent, 14);
    PlatformSelectFont(dc, font);
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"AB", 16},
        {B5("我你"), 32},
        {B5("A我 B"), 8 + 16 + 8 + 8},
        {"A\xC6", 8 + 12},         // a lead byte right before the end: one mark
        {"\xC6\x20Z", 12 + 8 + 8}, // an invalid pair: a mark, then the next byte
        {"\x80", 12},              // never a lead byte
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Width(c.text), c.width) << Utf8FromBig5(c.text);
    int w = 0, h = 0;
    // The length limits the reading even where the text goes on.
    ASSERT_TRUE(PlatformGetTextExtent(dc, B5("我你"), 1, &w, &h));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 16);
    PlatformSelectFont(dc, nullptr);
    PlatformDeleteFont(font);
}

TEST_F(FontTest, TransparentAndOpaqueBackgrounds) {
    PlatformFont* font = PlatformCreateFont(-16, TestFontFamily);
    ASSERT_NE(font, nullptr);
    PlatformSelectFont(dc, font);
    FillSurface(surface, 0x404040);
    PlatformSetTextColor(dc, PlatformRgb(255, 0, 0));
    PlatformSetBkMode(dc, TRANSPARENT);
    const char* text = B5("A 我");
    ASSERT_TRUE(PlatformTextOut(dc, 10, 5, text, static_cast<int>(std::strlen(text))));
    // A at 10..18, the space 18..26 left alone, 我 at 26..42; rows 5..21.
    Box b = ChangedPixels(surface, 0x404040);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 5);
    EXPECT_EQ(b.right, 42);
    EXPECT_EQ(b.bottom, 21);
    EXPECT_EQ(b.count, (8 + 16) * 16);
    EXPECT_EQ(PixelAt(surface, 10, 5), 0xFF0000u);
    EXPECT_EQ(PixelAt(surface, 20, 10), 0x404040u);

    FillSurface(surface, 0x404040);
    PlatformSetBkMode(dc, OPAQUE);
    PlatformSetBkColor(dc, PlatformRgb(0, 0, 255));
    ASSERT_TRUE(PlatformTextOut(dc, 10, 5, text, static_cast<int>(std::strlen(text))));
    EXPECT_EQ(PixelAt(surface, 20, 10), 0x0000FFu);
    EXPECT_EQ(ChangedPixels(surface, 0x404040).count, 32 * 16);

    // Clipped at the surface's edges without writing outside it.
    FillSurface(surface, 0);
    ASSERT_TRUE(PlatformTextOut(dc, -4, 50, text, static_cast<int>(std::strlen(text))));
    ASSERT_TRUE(PlatformTextOut(dc, 190, -8, text, static_cast<int>(std::strlen(text))));
    EXPECT_EQ(ChangedPixels(surface, 0).count, (28 * 10) + (10 * 8));
    PlatformSelectFont(dc, nullptr);
    PlatformDeleteFont(font);
}

// Rows from a data file may lie anywhere: far off the surface nothing is
// drawn and no position sum leaves the int range, opaque or not; a text
// that starts far left draws only what reaches the surface.
TEST_F(FontTest, TextFarOffTheSurfaceDrawsNothing) {
    PlatformFont* font = PlatformCreateFont(16, TestFontFamily);
    ASSERT_NE(font, nullptr);
    PlatformSelectFont(dc, font);
    PlatformSetTextColor(dc, PlatformRgb(255, 0, 0));
    std::string text(2000, 'A');
    const int n = static_cast<int>(text.size());
    for (int mode : {TRANSPARENT, OPAQUE}) {
        PlatformSetBkMode(dc, mode);
        FillSurface(surface, 0);
        const int points[][2] = {{INT_MAX, 0},      {INT_MAX - 10, 10}, {0, INT_MAX},
                                 {0, INT_MAX - 10}, {INT_MIN, INT_MIN}, {0, INT_MIN},
                                 {10, -17},         {200, 10},          {10, 60}};
        for (const auto& p : points)
            EXPECT_TRUE(PlatformTextOut(dc, p[0], p[1], text.data(), n)) << p[0] << "," << p[1];
        EXPECT_EQ(ChangedPixels(surface, 0).count, 0) << mode;
        // 2000 letters of 8 from x = -15996: the last one reaches the surface.
        ASSERT_TRUE(PlatformTextOut(dc, -15996, 0, text.data(), n));
        EXPECT_EQ(ChangedPixels(surface, 0).right, 4) << mode;
    }
    PlatformSelectFont(dc, nullptr);
    PlatformDeleteFont(font);
}

TEST(MingFont, NamesMapToUmingWithItsBitmapStrikes) {
    for (const char* name : {"新細明體", "PMingLiU", "MingLiU"}) {
        PlatformFont* font = PlatformCreateFont(-16, B5(name));
        ASSERT_NE(font, nullptr) << name;
        PlatformFontMetrics m = PlatformGetFontMetrics(font);
        EXPECT_EQ(m.family.rfind("AR PL UMing", 0), 0u) << name << " gave " << m.family;
        EXPECT_EQ(m.pixelSize, 16);
        EXPECT_TRUE(m.bitmapStrike) << "16 px must come from the embedded strike";
        PlatformDeleteFont(font);
    }
}

TEST(MingFont, HeightsFollowCreateFont) {
    // Positive: the cell height; negative: the em; 0: a 16-pixel em.
    struct Case {
        int height;
        int cell;
        int em;
    } cases[] = {{-12, -1, 12}, {-16, -1, 16}, {0, -1, 16}, {16, 16, -1}, {24, 24, -1}};
    for (const Case& c : cases) {
        PlatformFont* font = PlatformCreateFont(c.height, B5("新細明體"));
        ASSERT_NE(font, nullptr);
        PlatformFontMetrics m = PlatformGetFontMetrics(font);
        if (c.cell > 0) {
            EXPECT_EQ(m.height, c.cell) << c.height;
            EXPECT_LE(m.pixelSize, c.cell) << c.height;
        }
        if (c.em > 0) {
            EXPECT_EQ(m.pixelSize, c.em) << c.height;
        }
        EXPECT_EQ(m.ascent + m.descent, m.height);
        PlatformDeleteFont(font);
    }
    // A height a broken settings file might hold is limited, not obeyed.
    PlatformFont* huge = PlatformCreateFont(-100000, B5("新細明體"));
    ASSERT_NE(huge, nullptr);
    EXPECT_LE(PlatformGetFontMetrics(huge).pixelSize, 256);
    PlatformDeleteFont(huge);
}

TEST(MingFont, Big5LineLandsInItsRectangleInItsColour) {
    PlatformFont* font = PlatformCreateFont(-16, B5("新細明體"));
    ASSERT_NE(font, nullptr);
    PlatformSurface* s = CreateSurface(320, 40, PixelLayout::XRGB8888);
    FillSurface(s, 0x204060);
    PlatformDC* dc = PlatformGetDC(s);
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 0));
    const char* text = B5("靈狐洞的小狐狸");
    int len = static_cast<int>(std::strlen(text));
    int w = 0, h = 0;
    ASSERT_TRUE(PlatformGetTextExtent(dc, text, len, &w, &h));
    EXPECT_EQ(w, 7 * 16); // full-width characters of a 16-pixel em
    ASSERT_TRUE(PlatformTextOut(dc, 30, 10, text, len));
    Box b = ChangedPixels(s, 0x204060);
    EXPECT_GT(b.count, 7 * 20); // every character left ink
    EXPECT_GE(b.left, 30);
    EXPECT_GE(b.top, 10);
    EXPECT_LE(b.right, 30 + w);
    EXPECT_LE(b.bottom, 10 + h);
    // One-bit strike: every touched pixel is exactly the text colour, and the
    // background between strokes is left as it was.
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            uint32_t p = PixelAt(s, x, y);
            if (p != 0x204060u) {
                ASSERT_EQ(p, 0xFFFF00u) << x << "," << y;
            }
        }
    PlatformReleaseDC(dc);
    DestroySurface(s);
    PlatformDeleteFont(font);
}

// Smoothed glyphs are drawn into 32-bit pixels four at a time, row by row;
// 24-bit pixels hold the same channels and are drawn span by span, one pixel
// at a time: both give the same colours, over light and dark pixels alike.
// The unused byte of a 32-bit pixel the glyph does not cover is left as it
// was.
TEST(MingFont, SmoothedTextBlendsAlikeInEveryEightBitLayout) {
    int partial = 0, kept = 0;
    for (int height : {-12, -18, -20, -24, -30}) {
        PlatformFont* font = PlatformCreateFont(height, B5("新細明體"));
        ASSERT_NE(font, nullptr);
        PlatformSurface* s[2] = {CreateSurface(400, 48, PixelLayout::XRGB8888),
                                 CreateSurface(400, 48, PixelLayout::BGR24)};
        auto background = [](int x, int y, int channel) {
            const uint8_t rgb[3] = {static_cast<uint8_t>(x * 7 + y * 3),
                                    static_cast<uint8_t>(x * 5 ^ y * 11),
                                    static_cast<uint8_t>(255 - x - y * 9)};
            return rgb[channel];
        };
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 400; ++x)
                for (int l = 0; l < 2; ++l) {
                    uint8_t* p = s[l]->pixels.data() + y * s[l]->pitch + x * (l ? 3 : 4);
                    p[0] = background(x, y, 2), p[1] = background(x, y, 1);
                    p[2] = background(x, y, 0);
                    if (!l) p[3] = 0x5A;
                }
        // The text starts left of the surface, so that the first glyph is cut.
        const char* text = B5("靈狐洞的小狐狸，月下修煉");
        for (PlatformSurface* surface : s) {
            PlatformDC* dc = PlatformGetDC(surface);
            PlatformSelectFont(dc, font);
            PlatformSetBkMode(dc, TRANSPARENT);
            PlatformSetTextColor(dc, PlatformRgb(140, 30, 220));
            PlatformTextOut(dc, -5, 4, text, static_cast<int>(std::strlen(text)));
            PlatformReleaseDC(dc);
        }
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 400; ++x) {
                const uint8_t* a = s[0]->pixels.data() + y * s[0]->pitch + x * 4;
                const uint8_t* b = s[1]->pixels.data() + y * s[1]->pitch + x * 3;
                ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                    << height << ": " << x << "," << y;
                bool same = a[2] == background(x, y, 0) && a[1] == background(x, y, 1) &&
                            a[0] == background(x, y, 2);
                // A drawn pixel's unused byte is 0; one left alone keeps it.
                ASSERT_TRUE(a[3] == 0 || (a[3] == 0x5A && same)) << height << ": " << x << "," << y;
                bool ink = a[2] == 140 && a[1] == 30 && a[0] == 220;
                if (!ink && !same) ++partial;
                if (a[3] == 0x5A) ++kept;
            }
        DestroySurface(s[0]);
        DestroySurface(s[1]);
        PlatformDeleteFont(font);
    }
    EXPECT_GT(partial, 200); // the blending was reached, not only solid runs
    EXPECT_GT(kept, 5 * 400 * 48 / 2);
}

// Files the process has open now.
int OpenFiles() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

// A face is read through a file handle, not mapped: a mapped CJK face would
// keep the pages of every glyph drawn resident. The handle closes with the
// font.
TEST(MingFont, TheFaceIsReadNotMappedAndClosedWithTheFont) {
    // The font system keeps files of its own open from its first font on.
    PlatformDeleteFont(PlatformCreateFont(18, B5("新細明體")));
    int before = OpenFiles();
    PlatformFont* font = PlatformCreateFont(18, B5("新細明體"));
    ASSERT_NE(font, nullptr);
    std::string file = PlatformGetFontMetrics(font).file;
    ASSERT_FALSE(file.empty());
    PlatformSurface* s = CreateSurface(320, 40, PixelLayout::XRGB8888);
    PlatformDC* dc = PlatformGetDC(s);
    PlatformSelectFont(dc, font);
    const char* text = B5("狐仙廟的畫卷，從下往上看。");
    ASSERT_TRUE(PlatformTextOut(dc, 0, 0, text, static_cast<int>(std::strlen(text))));
    {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);)
            EXPECT_EQ(line.find(file), std::string::npos) << line;
    }
    EXPECT_EQ(OpenFiles(), before + 1);
    PlatformReleaseDC(dc);
    DestroySurface(s);
    PlatformDeleteFont(font);
    EXPECT_EQ(OpenFiles(), before);
}

} // namespace
