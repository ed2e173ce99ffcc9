// Numbers, digit pictures, icons from raw pixels, comma lists and name
// substitution.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "draw/dc.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "tests/support/testfont.h"
#include "tests/ui/pixels.h"
#include "ui/hotregion.h"
#include "ui/text.h"

namespace {

// Checks the text helpers by exact pixels and exact byte offsets. The drawing tests give every
// digit or glyph a solid cell, so a count of non-black pixels proves both the size and that
// nothing else was touched. The string tests use Big5 text, whose second bytes can equal ASCII
// characters, to show that searching and cutting go by whole characters.
TEST(DrawNumber, DrawsTheDecimalTextAtItsPlace) {
    ASSERT_TRUE(InstallTestFont());
    PlatformFont* font = PlatformCreateFont(16, TestFontFamily);
    PlatformSurface* s = CreateSurface(100, 40, PixelLayout::XRGB8888);
    PlatformDC* dc = PlatformGetDC(s);
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(0, 255, 0));
    DrawNumber(dc, 10, 5, -305);
    // "-305" is four characters, each a solid cell of 8 x 16, so the ink covers x = 10 to 41 and
    // column 42 is still black.
    EXPECT_EQ(CountOther(s, 0, 0, 100, 40, 0), 4 * 8 * 16);
    EXPECT_EQ(PixelAt(s, 10, 5), 0x00FF00u);
    EXPECT_EQ(PixelAt(s, 41, 20), 0x00FF00u);
    EXPECT_EQ(PixelAt(s, 42, 20), 0u);
    // The dc refers to both the surface and the selected font, so it is released before either of
    // them.
    PlatformReleaseDC(dc);
    DestroySurface(s);
    PlatformDeleteFont(font);
}

class DigitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BackBuffer = CreateSurface(640, 480, PixelLayout::XRGB8888);
        digits = CreateSurface(120, 10, PixelLayout::XRGB8888);
        // Digit d fills the columns from d * 12 in its own grey, from 20 for 0 up to 200 for 9;
        // even 0 differs from the black back buffer.
        for (int d = 0; d < 10; ++d)
            FillRect(digits, d * 12, 0, d * 12 + 12, 10, Colour(d));
    }
    void TearDown() override {
        DestroySurface(BackBuffer);
        BackBuffer = nullptr;
        DestroySurface(digits);
    }
    static uint32_t Colour(int d) { return 0x010101u * static_cast<uint32_t>(20 + d * 20); }
    PlatformSurface* digits = nullptr;
};

TEST_F(DigitsTest, DigitsAreCentredOnTheirColumn) {
    // Three digits of 12 are 36 wide, and half of that left of 100 gives the start at 82.
    DrawDigits(digits, 12, 10, 305, 100, 50, DDBLTFAST_WAIT);
    // 3, 0 and 5 at x = 82, 94 and 106.
    EXPECT_EQ(PixelAt(BackBuffer, 82, 50), Colour(3));
    EXPECT_EQ(PixelAt(BackBuffer, 93, 59), Colour(3));
    EXPECT_EQ(PixelAt(BackBuffer, 94, 50), Colour(0));
    EXPECT_EQ(PixelAt(BackBuffer, 106, 50), Colour(5));
    EXPECT_EQ(PixelAt(BackBuffer, 117, 50), Colour(5));
    EXPECT_EQ(CountOther(BackBuffer, 0, 0, 640, 480, 0), 36 * 10);
}

TEST_F(DigitsTest, NegativeValuesAndEmptyImagesDrawNothing) {
    DrawDigits(digits, 12, 10, -7, 100, 50, DDBLTFAST_WAIT);
    DrawDigits(nullptr, 12, 10, 7, 100, 50, DDBLTFAST_WAIT);
    DrawDigits(digits, 0, 10, 7, 100, 50, DDBLTFAST_WAIT);
    EXPECT_EQ(CountOther(BackBuffer, 0, 0, 640, 480, 0), 0);
    // Zero still draws one digit: 12 wide and centred on 6, it starts at x = 0.
    DrawDigits(digits, 12, 10, 0, 6, 0, DDBLTFAST_WAIT);
    EXPECT_EQ(PixelAt(BackBuffer, 0, 0), Colour(0));
}

TEST(CreateRgbBitmap, RowsFromTheBottomUpWithPadding) {
    // 2 x 2 pixels: rows of 6 bytes padded to 8; the first row in memory is
    // the bottom one.
    const uint8_t bgr[] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    PlatformSurface* s = CreateRgbBitmap(2, 2, bgr, sizeof bgr);
    ASSERT_NE(s, nullptr);
    // The PixelAt checks below read four bytes a pixel, so they need the display layout to be a
    // 32-bit one.
    EXPECT_EQ(s->layout, DisplayLayout);
    EXPECT_EQ(PixelAt(s, 0, 0), 0x090807u);
    EXPECT_EQ(PixelAt(s, 1, 0), 0x0C0B0Au);
    EXPECT_EQ(PixelAt(s, 0, 1), 0x030201u);
    EXPECT_EQ(PixelAt(s, 1, 1), 0x060504u);
    DestroySurface(s);
    // The second row starts at byte 8 and its pixels need 6 bytes, so 13 bytes end one short of
    // the last pixel, even with its padding left out.
    EXPECT_EQ(CreateRgbBitmap(2, 2, bgr, 13), nullptr) << "too little data";
    EXPECT_EQ(CreateRgbBitmap(0, 2, bgr, sizeof bgr), nullptr);
    EXPECT_EQ(CreateRgbBitmap(2, -1, bgr, sizeof bgr), nullptr);
    // A row of 44 pixels is 132 bytes, already a multiple of 4, so this size has no padding.
    std::vector<uint8_t> icon(44 * 3 * 44);
    PlatformSurface* item = CreateRgbBitmap(44, 44, icon.data(), icon.size());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->width, 44);
    DestroySurface(item);
}

TEST(SplitAtChar, CommaLists) {
    char dest[32];
    const char* list = B5("鐵礦,木材,");
    const char* rest = SplitAtChar(dest, sizeof dest, list, ',');
    EXPECT_STREQ(dest, B5("鐵礦"));
    // Two characters of two bytes and the comma make 5.
    EXPECT_EQ(rest, list + 5);
    rest = SplitAtChar(dest, sizeof dest, rest, ',');
    EXPECT_STREQ(dest, B5("木材"));
    // The list ends in a comma, so the rest is an empty string and not null; null means that no
    // separator was found.
    EXPECT_EQ(*rest, 0);
    // Old contents show that a miss empties the destination too.
    std::strcpy(dest, "old");
    EXPECT_EQ(SplitAtChar(dest, sizeof dest, "abc", ','), nullptr);
    EXPECT_STREQ(dest, "");
    // A small destination takes whole characters only.
    char small[4];
    // Four bytes hold one two-byte character and the terminator; a second character would need
    // five. The returned pointer still passes the whole field, so cutting the copy does not upset
    // the walk through the list.
    EXPECT_EQ(SplitAtChar(small, sizeof small, list, ','), list + 5);
    EXPECT_STREQ(small, B5("鐵"));
    // A separator equal to a trail byte is not found inside a character:
    // 一 is A4 40, "@" is 40.
    std::string text = std::string(B5("一")) + "@x";
    rest = SplitAtChar(dest, sizeof dest, text.c_str(), '@');
    EXPECT_STREQ(dest, B5("一"));
    EXPECT_STREQ(rest, "x");
}

TEST(ReplaceAll, ReplacesEveryOccurrenceWithoutOverrun) {
    char buf[64];
    std::strcpy(buf, B5("AAAAAAAA說：「AAAAAAAA，走吧」"));
    ReplaceAll(buf, sizeof buf, "AAAAAAAA", B5("小白"));
    EXPECT_STREQ(buf, B5("小白說：「小白，走吧」"));
    // Not overlapping, left to right.
    std::strcpy(buf, "aaaaa");
    // Matches at 0 and 2 become "b" and the fifth letter is left over; replaced text is not
    // searched again.
    ReplaceAll(buf, sizeof buf, "aa", "b");
    EXPECT_STREQ(buf, "bba");
    // Shrinking and an empty find.
    std::strcpy(buf, "xAAx");
    ReplaceAll(buf, sizeof buf, "AA", "");
    EXPECT_STREQ(buf, "xx");
    // An empty find would match everywhere, so it must change nothing.
    ReplaceAll(buf, sizeof buf, "", "zz");
    EXPECT_STREQ(buf, "xx");

    // A result that does not fit is cut at a character boundary, and the
    // bytes after the buffer are never touched.
    char guarded[16];
    std::memset(guarded, '#', sizeof guarded);
    std::strcpy(guarded, "AB");
    // A size of 7 leaves 6 bytes for text, but "A" and three characters need 7. The third
    // character would be split, so the result stops after 5 bytes.
    ReplaceAll(guarded, 7, "B", B5("中文字"));
    EXPECT_STREQ(guarded, (std::string("A") + B5("中文字")).substr(0, 5).c_str());
    for (size_t i = 7; i < sizeof guarded; ++i)
        EXPECT_EQ(guarded[i], '#') << i;

    // A match must start on a character: the trail byte of 乙 (A4 41) is "A".
    std::string text = std::string(B5("乙")) + "AAAAAAA";
    ASSERT_EQ(static_cast<unsigned char>(text[1]), 0x41);
    std::strcpy(buf, text.c_str());
    // The buffer holds eight 0x41 bytes in a row from offset 1, but the first is the trail byte;
    // only seven letters follow it, so there is no match.
    ReplaceAll(buf, sizeof buf, "AAAAAAAA", "X");
    EXPECT_STREQ(buf, text.c_str());
}

} // namespace
