// The text box's layout of UTF-8 text (a translation), measured with the
// fixed-width test font: ASCII 8 pixels, the wide characters 16, every cell
// 16 high and solid. Lines break where the Unicode rules allow.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/testfont.h"
#include "tests/ui/pixels.h"
#include "ui/text.h"

namespace {

// Pixels as the surface holds them (0xRRGGBB).
constexpr uint32_t White = 0xFFFFFF, Black = 0, Green = 0x80FF80, Yellow = 0xFFFF00, Red = 0xFF8080;

class ShownTextBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTestFont());
        font = PlatformCreateFont(16, TestFontFamily);
        ASSERT_NE(font, nullptr);
        surface = CreateSurface(320, 120, PixelLayout::XRGB8888);
        dc = PlatformGetDC(surface);
        dc->utf8 = true;
        PlatformSelectFont(dc, font);
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    }
    void TearDown() override {
        PlatformReleaseDC(dc);
        DestroySurface(surface);
        PlatformDeleteFont(font);
    }
    const char* Draw(const char* text, int w, int h = 120) {
        Fill(surface, Black);
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
        return DrawTextBox(dc, BoxRect{0, 0, w, h}, text, 16, ColourQuotes);
    }
    // The inked columns of line (0-based) as "x0-x1 x2-x3".
    std::string Runs(int line) {
        std::string out;
        int y = line * 16 + 8;
        for (int x = 0; x < surface->width; ++x) {
            if (PixelAt(surface, x, y) == Black) continue;
            int start = x;
            while (x < surface->width && PixelAt(surface, x, y) != Black)
                ++x;
            if (!out.empty()) out += ' ';
            out += std::to_string(start) + "-" + std::to_string(x);
        }
        return out;
    }
    PlatformFont* font = nullptr;
    PlatformSurface* surface = nullptr;
    PlatformDC* dc = nullptr;
};

TEST_F(ShownTextBoxTest, LinesBreakWhereTheRulesAllowAndNeverPastTheRightEdge) {
    struct Case {
        const char* text;
        int width;
        const char* line0;
        const char* line1;
    } cases[] = {
        // Between words; the space ending a line takes no room.
        {"AAAA BBBB CCCC", 100, "0-32 40-72", "0-32"},
        {"AAAA BBBB", 72, "0-32 40-72", ""},
        // A word wider than the box is broken between its letters.
        {"ABCDEFGHIJ", 70, "0-64", "0-16"},
        {"AB ABCDEFGHIJ", 70, "0-16", "0-64"},
        // Chinese between any two characters...
        {"你好世界", 40, "0-32", "0-32"},
        // ...but an opening mark stays with what follows it and a closing
        // mark with what it closes.
        {"你好「走吧」", 64, "0-64", "0-32"},
        {"你好世「走」", 56, "0-48", "0-48"},
        // Spaces after a line break do not begin the next line.
        {"AAAA     BBBB", 40, "0-32", "0-32"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draw(c.text, c.width), nullptr) << c.text;
        EXPECT_EQ(Runs(0), c.line0) << c.text;
        EXPECT_EQ(Runs(1), c.line1) << c.text;
        EXPECT_EQ(CountOther(surface, c.width, 0, 320, 120, Black), 0) << c.text;
    }
}

TEST_F(ShownTextBoxTest, MarksColourTheirWordsAtTheEndsOfLinesToo) {
    // 「 and 」 in the caller's colour, 走 and 吧 green, 吧」 on line 1.
    EXPECT_EQ(Draw("你好「走吧」", 64), nullptr);
    EXPECT_EQ(PixelAt(surface, 40, 8), White);
    EXPECT_EQ(PixelAt(surface, 56, 8), Green);
    EXPECT_EQ(PixelAt(surface, 8, 24), Green);
    EXPECT_EQ(PixelAt(surface, 24, 24), White);
    // ＜＞ yellow and “” red inside words of Latin text; after the closing
    // mark the caller's colour again.
    EXPECT_EQ(Draw("A＜B＞C “D” E", 320), nullptr);
    EXPECT_EQ(PixelAt(surface, 4, 8), White);
    EXPECT_EQ(PixelAt(surface, 28, 8), Yellow);
    EXPECT_EQ(PixelAt(surface, 52, 8), White);
    EXPECT_EQ(PixelAt(surface, 84, 8), Red);
    EXPECT_EQ(PixelAt(surface, 116, 8), White);
    EXPECT_EQ(PlatformGetTextColor(dc), PlatformRgb(255, 255, 255));
}

TEST_F(ShownTextBoxTest, APageThatOverflowsGoesOnWhereItsNextWordBegins) {
    const char* text = "AAAA BBBB CCCC DDDD";
    // Two lines of one word each fit: the rest begins at CCCC.
    EXPECT_EQ(Draw(text, 40, 32), text + 10);
    EXPECT_EQ(Runs(1), "0-32");
    EXPECT_EQ(CountOther(surface, 0, 32, 320, 120, Black), 0);
    int height = 0;
    EXPECT_EQ(MeasureTextBox(dc, BoxRect{0, 0, 40, 32}, text, 16, &height), text + 10);
    EXPECT_EQ(height, 32);
    // A long word broken over the bottom goes on with its next letter.
    const char* word = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(Draw(word, 40, 32), word + 10);
    // Every page moves on, even in a box too small for one letter.
    for (const char* t : {"ABCD", "你好", "A B"}) {
        const char* page = t;
        int pages = 0;
        while (page && pages < 10) {
            const char* rest = Draw(page, 4, 4);
            EXPECT_TRUE(!rest || rest > page) << t;
            if (rest && rest <= page) break;
            page = rest;
            ++pages;
        }
        EXPECT_EQ(page, nullptr) << t;
    }
}

TEST_F(ShownTextBoxTest, LineAndPageBreaks) {
    EXPECT_EQ(Draw("A\r\nB\nC", 200), nullptr);
    EXPECT_EQ(Runs(0), "0-8");
    EXPECT_EQ(Runs(1), "0-8");
    EXPECT_EQ(Runs(2), "0-8");
    const char* paged = "A[BN]B";
    EXPECT_EQ(Draw(paged, 200), paged + 5);
    EXPECT_EQ(Runs(1), "");
    const char* pagedLf = "A[BN]\nB";
    EXPECT_EQ(Draw(pagedLf, 200), pagedLf + 5);
    // A line break that would start a line below the box ends the page.
    const char* lines = "A\nB\nC";
    EXPECT_EQ(Draw(lines, 200, 32), lines + 4);
}

} // namespace
