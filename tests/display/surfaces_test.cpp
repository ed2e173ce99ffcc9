// The pixel operations of the four display formats: conversion, blending,
// clipping, the colour key, surface creation.
#include <gtest/gtest.h>

#include "tests/display/display_fixture.h"

#include "platform/picture.h"
#include "platform/rect.h"

namespace {

// Runs the surface tests one display format at a time. Each test calls StartDisplay itself,
// because the bit depth is what varies, and that call sets up the shared globals BlendTable,
// SceneSurface and ComposeSurface, which BlendRecord draws with. Tests that loop over formats call
// StopDisplay at the end of every round, so the next StartDisplay begins from a stopped display.
// Surfaces made inside a test are destroyed by that test.
class Surfaces : public ::testing::Test {
  protected:
    // Also covers a test that an ASSERT ended halfway. After a loop that ran to its end this is a
    // second StopDisplay in a row, so stopping a stopped display has to stay allowed.
    void TearDown() override { StopDisplay(); }
};

// A record whose column c has blue = c, green = row, red = 7, alpha 255.
ImageRecord Numbered(int w, int h) {
    // Pixels holds four bytes per pixel in the order blue, green, red, alpha, rows packed without
    // padding. The fill supplies red and alpha; the loop then overwrites bytes 0 and 1, so every
    // pixel tells which column and row it came from. Columns and rows above 255 would wrap in the
    // byte.
    ImageRecord rec = SolidRecord(w, h, 7, 0, 0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rec.Pixels[(y * w + x) * 4] = static_cast<uint8_t>(x);
            rec.Pixels[(y * w + x) * 4 + 1] = static_cast<uint8_t>(y);
        }
    return rec;
}

} // namespace

// Walks the four depths through a full start and stop, so the table and both surfaces must be
// built anew for each depth and be gone after it.
TEST_F(Surfaces, FormatChosenOnceWithItsTable) {
    struct Case {
        int bits;
        PixelLayout layout;
        // The table is flat, with alpha choosing a row of 256 entries, hence the index 128 * 256 +
        // 255. Both 16 and 15 bits expect a share already cut to five bits: 128 * 255 / 256 is
        // 127, and 127 >> 3 is 15.
        int32_t t128of255; // BlendTable[128][255]
    } cases[] = {{16, PixelLayout::RGB565, 15},
                 {15, PixelLayout::RGB555, 15},
                 {24, PixelLayout::BGR24, 127},
                 {32, PixelLayout::XRGB8888, 127}};
    for (const Case& c : cases) {
        StartDisplay(c.bits);
        ASSERT_NE(BlendTable, nullptr);
        EXPECT_EQ(BlendTable[128 * 256 + 255], c.t128of255);
        EXPECT_EQ(BlendTable[0], 0);
        ASSERT_NE(SceneSurface, nullptr);
        ASSERT_NE(ComposeSurface, nullptr);
        EXPECT_EQ(ComposeSurface->layout, c.layout);
        EXPECT_EQ(SceneSurface->caps, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
        EXPECT_EQ(ComposeSurface->caps, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
        StopDisplay();
        EXPECT_EQ(BlendTable, nullptr);
        EXPECT_EQ(SceneSurface, nullptr);
        // Without a display format the operations draw nothing and say so.
        ImageRecord rec = SolidRecord(1, 1, 1, 2, 3, 255);
        // The record itself is valid and opaque, so only the stopped display can be the reason for
        // the failure.
        EXPECT_NE(BlendRecord(0, 0, &rec, nullptr), DD_OK);
    }
}

// The expected half values come from two table shares added per channel. On 24 bits white over
// white gives 127 for alpha 128 plus 126 for the remaining 127, which is 253 or 0xFD, so the
// result is slightly darker than white. On 16 bits the shares are 15 + 15 = 30, and 30 << 11 | 30
// << 6 | 30 is 0xF79E.
TEST_F(Surfaces, OpaqueAndHalfBlendedValues) {
    struct Case {
        int bits;
        uint32_t opaqueWhite; // white copied
        uint32_t halfOnWhite; // white at alpha 128 over white
        uint32_t halfOnBlack; // white at alpha 128 over black
    } cases[] = {
        {16, 0xFFFF, 0xF79E, 0x7BCF},
        {15, 0x7FFF, 0x7BDE, 0x3DEF},
        {24, 0xFFFFFF, 0xFDFDFD, 0x7F7F7F},
        {32, 0xFFFFFFFF, 0x00FDFDFD, 0x007F7F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        StartDisplay(c.bits);
        // Two pixels wide, so that the second one can show that the one pixel blend at (0, 0)
        // leaves its neighbour alone.
        ImageRecord opaque = SolidRecord(2, 1, 255, 255, 255, 255);
        ImageRecord half = SolidRecord(1, 1, 255, 255, 255, 128);
        ASSERT_EQ(CopyRecordToSurface(ComposeSurface, 0, 0, &opaque, nullptr), DD_OK);
        EXPECT_EQ(SurfacePixel(ComposeSurface, 0, 0), c.opaqueWhite);
        ASSERT_EQ(BlendRecord(0, 0, &half, nullptr), DD_OK);
        EXPECT_EQ(SurfacePixel(ComposeSurface, 0, 0), c.halfOnWhite);
        EXPECT_EQ(SurfacePixel(ComposeSurface, 1, 0), c.opaqueWhite);
        // Row 1 has not been drawn on since StartDisplay, so the pixel underneath is still black
        // and only the record's own share remains.
        ASSERT_EQ(BlendRecord(0, 1, &half, nullptr), DD_OK);
        EXPECT_EQ(SurfacePixel(ComposeSurface, 0, 1), c.halfOnBlack);
        StopDisplay();
    }
}

// The low bits of each channel are cut off, not rounded. For 16 bits 0xAB becomes 0xA8 << 8 =
// 0xA800, 0xCD becomes 0xCC << 3 = 0x0660 and 0xEF becomes 0x1D, together 0xAE7D. For 15 bits the
// same colour gives 0x573D.
TEST_F(Surfaces, ConversionOfEachFormat) {
    struct Case {
        int bits;
        uint32_t value; // (R 0xAB, G 0xCD, B 0xEF, A 0x12) copied
    } cases[] = {
        {16, ((0xAB & 0xF8) << 8) | ((0xCD & 0xFC) << 3) | (0xEF >> 3)},
        {15, ((0xAB & 0xF8) << 7) | ((0xCD & 0xF8) << 2) | (0xEF >> 3)},
        {24, 0xABCDEF},
        {32, 0x12ABCDEF}, // the alpha byte comes along
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        StartDisplay(c.bits);
        ImageRecord rec = SolidRecord(1, 1, 0xAB, 0xCD, 0xEF, 0x12);
        CopyRecordToSurface(ComposeSurface, 3, 4, &rec, nullptr);
        EXPECT_EQ(SurfacePixel(ComposeSurface, 3, 4), c.value);
        // An opaque pixel blended is the copied value; on 32 bits with its
        // alpha, while a mixed one has a zero top byte.
        ImageRecord opaque = SolidRecord(1, 1, 0xAB, 0xCD, 0xEF, 255);
        BlendRecord(5, 5, &opaque, nullptr);
        // The copied value in the table carries alpha 0x12, but the blended record has alpha 255,
        // so on 32 bits the top byte differs. The other formats store no alpha and share one
        // value.
        uint32_t expected = c.bits == 32 ? 0xFFABCDEF : c.value;
        EXPECT_EQ(SurfacePixel(ComposeSurface, 5, 5), expected);
        StopDisplay();
    }
}

// The blend adds five bit shares and shifts green left by 6, so the lowest of the six green bits,
// 0x20, gets no value. Pure green is put down first because 0x07E0 has that bit set: a clear bit
// afterwards must come from the blend.
TEST_F(Surfaces, HalfBlendOn565LeavesGreenBitFiveClear) {
    StartDisplay(16);
    ImageRecord green = SolidRecord(1, 1, 0, 255, 0, 255);
    ImageRecord half = SolidRecord(1, 1, 40, 200, 90, 100);
    CopyRecordToSurface(ComposeSurface, 0, 0, &green, nullptr);
    EXPECT_EQ(SurfacePixel(ComposeSurface, 0, 0), 0x07E0u);
    BlendRecord(0, 0, &half, nullptr);
    EXPECT_EQ(SurfacePixel(ComposeSurface, 0, 0) & 0x20, 0u);
}

TEST_F(Surfaces, AlphaZeroNeverChangesTheTarget) {
    for (int bits : {16, 15, 24, 32}) {
        StartDisplay(bits);
        ImageRecord under = SolidRecord(4, 1, 10, 20, 30, 255);
        CopyRecordToSurface(ComposeSurface, 0, 0, &under, nullptr);
        // Keeps the whole buffer and not just the four pixels, so a write anywhere in the surface
        // is noticed, including a changed alpha byte on 32 bits.
        std::vector<uint8_t> before = ComposeSurface->pixels;
        // The invisible record is strongly coloured, so that even a small share of it would alter
        // the dark pixels beneath.
        ImageRecord clear = SolidRecord(4, 1, 255, 0, 255, 0);
        EXPECT_EQ(BlendRecord(0, 0, &clear, nullptr), DD_OK);
        EXPECT_EQ(ComposeSurface->pixels, before) << bits;
        StopDisplay();
    }
}

TEST_F(Surfaces, ClippingOnEverySide) {
    StartDisplay(32);
    PlatformSurface* s = CreatePlainSurface(8, 4);
    ASSERT_NE(s, nullptr);
    // The record is larger than the surface in both directions. At (-2, -1) its columns 2 to 9 and
    // rows 1 to 4 stay visible, so surface pixel (0, 0) must show blue 2 and green 1. The test
    // runs on 32 bits because there both numbers can be read back without loss.
    ImageRecord rec = Numbered(12, 6);
    // Off the left and right edges at once, and off the top and bottom.
    ASSERT_EQ(CopyRecordToSurface(s, -2, -1, &rec, nullptr), DD_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t v = SurfacePixel(s, x, y);
            EXPECT_EQ(v & 0xFF, static_cast<uint32_t>(x + 2));
            EXPECT_EQ((v >> 8) & 0xFF, static_cast<uint32_t>(y + 1));
        }
    // A source rectangle, clipped on the right only.
    ClearSurface(s);
    // The order is left, top, right, bottom, with right and bottom exclusive: columns 3 to 8 of
    // row 2. Drawn at x = 5 on a surface 8 wide, columns 3, 4 and 5 land on 5, 6 and 7 and the
    // other three are cut off.
    PlatformRect r{3, 2, 9, 3};
    CopyRecordToSurface(s, 5, 0, &rec, &r);
    EXPECT_EQ(SurfacePixel(s, 4, 0), 0u);
    EXPECT_EQ(SurfacePixel(s, 5, 0) & 0xFF, 3u);
    EXPECT_EQ(SurfacePixel(s, 7, 0) & 0xFF, 5u);
    EXPECT_EQ((SurfacePixel(s, 7, 0) >> 8) & 0xFF, 2u);
    EXPECT_EQ(SurfacePixel(s, 5, 1), 0u);
    DestroySurface(s);
}

// The record is 12 x 6, so at (10, 5) it marks up to the exclusive corner (22, 11). At (60, 30) on
// the 64 x 32 surface the mark stops at (64, 32), and at (-2, -1) it begins at 0 and ends at (10,
// 5). A record entirely outside adds no rectangle.
TEST_F(Surfaces, RecordsMarkWrittenOnlyWhatTheyCover) {
    // What a screen draws over its background every frame is all that is
    // copied again and compared: a record marks its own rectangle, clipped.
    struct Case {
        int x, y;
        bool blend; // BlendRecord onto ComposeSurface, else a copy onto s
        PlatformRect marked;
    } cases[] = {{10, 5, false, {10, 5, 22, 11}},
                 {60, 30, false, {60, 30, 64, 32}},
                 {64, 0, false, {0, 0, 0, 0}},
                 {-2, -1, true, {0, 0, 10, 5}},
                 {636, 478, true, {636, 478, 640, 480}}};
    StartDisplay(16);
    PlatformSurface* s = CreatePlainSurface(64, 32);
    ASSERT_NE(s, nullptr);
    ImageRecord rec = Numbered(12, 6);
    for (const Case& c : cases) {
        PlatformSurface* target = c.blend ? ComposeSurface : s;
        // The list gathers rectangles from one drawing call to the next, and ComposeSurface is
        // used by two cases, so it is emptied here to leave only the mark of the coming call.
        target->written = {};
        if (c.blend)
            BlendRecord(c.x, c.y, &rec, nullptr);
        else
            CopyRecordToSurface(s, c.x, c.y, &rec, nullptr);
        // A rectangle clipped to the surface and not empty has a right edge of at least 1, so 0
        // can stand for a case that marks nothing.
        bool empty = c.marked.right == 0;
        ASSERT_EQ(target->written.count, empty ? 0 : 1) << c.x << "," << c.y;
        if (empty) continue;
        const PlatformRect& m = target->written.rects[0];
        EXPECT_TRUE(m.left == c.marked.left && m.top == c.marked.top && m.right == c.marked.right &&
                    m.bottom == c.marked.bottom)
            << c.x << "," << c.y << ": " << m.left << "," << m.top << "-" << m.right << ","
            << m.bottom;
    }
    DestroySurface(s);
}

// Drawing nothing counts as success here: both calls must return DD_OK for empty, reversed and
// outlying rectangles. The record is opaque white, so a single stray pixel would leave nonzero
// bytes in one of the buffers checked after the loop.
TEST_F(Surfaces, NothingDrawnForEmptyOrOutlyingRectangles) {
    StartDisplay(16);
    PlatformSurface* s = CreatePlainSurface(8, 4);
    ImageRecord rec = SolidRecord(4, 4, 255, 255, 255, 255);
    struct Case {
        int x, y;
        PlatformRect r;
        // Passes a null rectangle, which means the whole record; r is then not used.
        bool whole;
    } cases[] = {
        {0, 0, {2, 0, 2, 4}, false}, // right == left
        {0, 0, {3, 0, 1, 4}, false}, // right < left
        {0, 0, {0, 2, 4, 2}, false}, // bottom == top
        {8, 0, {}, true},            // x = W
        {0, 4, {}, true},            // y = H
        {-5, 0, {}, true},           // x + w < 0
        {-4, 0, {}, true},           // x + w = 0: nothing left after clipping
        {0, -5, {}, true},
        {0, 0, {4, 4, 9, 9}, false}, // entirely outside the image
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyRecordToSurface(s, c.x, c.y, &rec, c.whole ? nullptr : &c.r), DD_OK);
        // The blend's target is the 640 x 480 ComposeSurface.
        int bx = c.x >= 8 ? 640 : c.x, by = c.y >= 4 ? 480 : c.y;
        EXPECT_EQ(BlendRecord(bx, by, &rec, c.whole ? nullptr : &c.r), DD_OK);
    }
    for (uint8_t b : s->pixels)
        ASSERT_EQ(b, 0);
    for (uint8_t b : ComposeSurface->pixels)
        ASSERT_EQ(b, 0);
    // A rectangle reaching past the image draws what lies inside, in place.
    PlatformRect past{-1, 0, 6, 1};
    CopyRecordToSurface(s, 0, 0, &rec, &past);
    EXPECT_EQ(SurfacePixel(s, 0, 0), 0u);
    EXPECT_EQ(SurfacePixel(s, 1, 0), 0xFFFFu);
    EXPECT_EQ(SurfacePixel(s, 4, 0), 0xFFFFu);
    EXPECT_EQ(SurfacePixel(s, 5, 0), 0u);
    DestroySurface(s);
}

TEST_F(Surfaces, ColourKeyIsTheTopLeftPixel) {
    for (int bits : {16, 15, 24, 32}) {
        StartDisplay(bits);
        PlatformSurface* s = CreateImageSurface(3, 2, 0);
        ImageRecord rec = SolidRecord(3, 2, 0x11, 0x22, 0x33, 0x80);
        // Byte 4 is the blue of the second pixel. With all pixels alike the test could not tell
        // the top left pixel from any other as the source of the key.
        rec.Pixels[4] = 0xFF; // a second pixel that differs
        CopyRecordToSurface(s, 0, 0, &rec, nullptr);
        uint32_t key = SetSourceColorKey(s);
        EXPECT_EQ(key, SurfacePixel(s, 0, 0));
        // On 32 bits the alpha byte is part of the key.
        uint32_t expected = bits == 32   ? 0x80112233u
                            : bits == 24 ? 0x112233u
                            : bits == 16 ? 0x1106u
                                         : 0x0886u;
        EXPECT_EQ(key, expected);
        EXPECT_TRUE(s->hasColorKey);
        EXPECT_EQ(s->colorKey, key);
        DestroySurface(s);
        StopDisplay();
    }
}

TEST_F(Surfaces, CreationFallsBackAndClears) {
    StartDisplay(32);
    // Capability bits the platform does not know fail like DDERR_INVALIDCAPS:
    // the next attempt, a plain surface, is taken.
    PlatformSurface* a = CreateImageSurface(5, 5, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->caps, DDSCAPS_OFFSCREENPLAIN);
    PlatformSurface* b = CreateImageSurface(5, 5, DDSCAPS_SYSTEMMEMORY);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->caps, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    // A size of zero or less gives null instead of an empty surface.
    EXPECT_EQ(CreateImageSurface(0, 5, 0), nullptr);
    EXPECT_EQ(CreatePlainSurface(5, -1), nullptr);
    PlatformSurface* c = CreateScreenSurface();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 640);
    EXPECT_EQ(c->layout, PixelLayout::XRGB8888);
    // Puts nonzero bytes into the surface first, as otherwise the zeros after ClearSurface could
    // simply be those of a new surface.
    FillSurface(c, nullptr, 0x123456);
    ClearSurface(c);
    for (uint8_t v : c->pixels)
        ASSERT_EQ(v, 0);
    DestroySurface(a);
    DestroySurface(b);
    DestroySurface(c);
}

// The rows of eight go through vector code and the tails through the table:
// both must give the table's values for every pixel.
TEST_F(Surfaces, WideRowsEqualTheTableFormula) {
    for (int bits : {16, 15, 24, 32}) {
        SCOPED_TRACE(bits);
        StartDisplay(bits);
        // A fixed starting value makes the pixels the same on every run, so a failing x and y can
        // be reproduced.
        uint32_t state = 99;
        auto next = [&] {
            state = state * 214013 + 2531011;
            return (state >> 16) & 0x7FFF;
        };
        // 37 is four groups of eight and five left over, so each row passes through both the wide
        // code and the tail.
        ImageRecord rec = SolidRecord(37, 3, 0, 0, 0, 0);
        for (size_t i = 0; i < rec.Pixels.size(); ++i)
            rec.Pixels[i] = static_cast<uint8_t>(next());
        // Sets the alpha of every fourth pixel, in turn 255 and 0: pixel 0 is opaque, pixel 4
        // clear, pixel 8 opaque again. One group of eight thus mixes copied, kept and blended
        // pixels, which random alpha alone would seldom produce.
        for (size_t i = 3; i < rec.Pixels.size(); i += 16)
            rec.Pixels[i] = (i / 16) % 2 ? 0 : 255;
        int bpp = BytesPerPixel(ComposeSurface->layout);
        for (uint8_t& b : ComposeSurface->pixels)
            b = static_cast<uint8_t>(next());
        // Remembers the target under the record before it is overwritten, since the blend formula
        // needs the old pixel. The x + 1 matches the blend at column 1, and the index is y * 37 +
        // x as in the record.
        std::vector<uint32_t> before;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x)
                before.push_back(SurfacePixel(ComposeSurface, x + 1, y));
        ASSERT_EQ(BlendRecord(1, 0, &rec, nullptr), DD_OK);
        auto T = [](uint32_t a, uint32_t n) {
            return static_cast<uint32_t>(BlendTable[a * 256 + n]);
        };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x) {
                const uint8_t* s = &rec.Pixels[(y * 37 + x) * 4];
                uint32_t a = s[3], ia = 255 - a, t = before[y * 37 + x], want = 0;
                uint32_t word =
                    s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(a) << 24);
                uint32_t copy =
                    bits == 16   ? ((s[2] & 0xF8) << 8) | ((s[1] & 0xFC) << 3) | (s[0] >> 3)
                    : bits == 15 ? ((s[2] & 0xF8) << 7) | ((s[1] & 0xF8) << 2) | (s[0] >> 3)
                    : bits == 24 ? (word & 0xFFFFFF)
                                 : word;
                // Alpha 0 and 255 are cases of their own because the mixing formula would not give
                // the same value: on 16 bits it drops the lowest green bit, and on 32 bits it
                // leaves the top byte zero where a copy keeps the alpha.
                if (a == 0) {
                    want = t;
                } else if (a == 255) {
                    want = copy;
                } else if (bits == 16) {
                    // Target channels are widened to eight bits before the lookup, so five bit red
                    // 31 goes in as 248 and six bit green 63 as 252. The table returns five bit
                    // shares, which is why green is shifted by 6 and not 5.
                    want = ((T(a, s[2]) + T(ia, ((t >> 11) & 31) << 3)) << 11) |
                           ((T(a, s[1]) + T(ia, ((t >> 5) & 63) << 2)) << 6) |
                           (T(a, s[0]) + T(ia, (t & 31) << 3));
                } else if (bits == 15) {
                    want = ((T(a, s[2]) + T(ia, ((t >> 10) & 31) << 3)) << 10) |
                           ((T(a, s[1]) + T(ia, ((t >> 5) & 31) << 3)) << 5) |
                           (T(a, s[0]) + T(ia, (t & 31) << 3));
                } else {
                    want = ((T(a, s[2]) + T(ia, (t >> 16) & 255)) << 16) |
                           ((T(a, s[1]) + T(ia, (t >> 8) & 255)) << 8) |
                           (T(a, s[0]) + T(ia, t & 255));
                }
                ASSERT_EQ(SurfacePixel(ComposeSurface, x + 1, y), want) << x << "," << y;
            }
        // The copy ignores alpha, so pixels with alpha 0 must now replace what the blend had left
        // alone. Moving it to column 2 shifts every pixel against its earlier place, so a leftover
        // from the blend does not pass for a copied one.
        ASSERT_EQ(CopyRecordToSurface(ComposeSurface, 2, 0, &rec, nullptr), DD_OK);
        for (int x = 0; x < 37; ++x) {
            const uint8_t* s = &rec.Pixels[x * 4];
            uint32_t word = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(s[3]) << 24);
            uint32_t copy = bits == 16   ? ((s[2] & 0xF8) << 8) | ((s[1] & 0xFC) << 3) | (s[0] >> 3)
                            : bits == 15 ? ((s[2] & 0xF8) << 7) | ((s[1] & 0xF8) << 2) | (s[0] >> 3)
                            : bits == 24 ? (word & 0xFFFFFF)
                                         : word;
            ASSERT_EQ(SurfacePixel(ComposeSurface, x + 2, 0), copy) << x;
        }
        (void)bpp;
        StopDisplay();
    }
}
