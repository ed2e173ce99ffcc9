// The wrapped text box of Big5 text and of UTF-8 text (a translation),
// measured with the fixed-width test font: ASCII 8 pixels, Chinese 16, a
// replacement mark 12, every cell 16 high and solid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/dc.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "tests/support/testfont.h"
#include "tests/ui/pixels.h"
#include "ui/text.h"

namespace {

constexpr uint32_t White = 0xFFFFFF, Black = 0;

class TextBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTestFont());
        font = PlatformCreateFont(16, TestFontFamily);
        ASSERT_NE(font, nullptr);
        surface = CreateSurface(320, 120, PixelLayout::XRGB8888);
        dc = PlatformGetDC(surface);
        PlatformSelectFont(dc, font);
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    }
    void TearDown() override {
        PlatformReleaseDC(dc);
        DestroySurface(surface);
        PlatformDeleteFont(font);
    }
    // Draws text in a box at (0, 0) of width w and height h.
    const char* Draw(const char* text, int w, int h = 120, int lineHeight = 16) {
        return DrawTextBox(dc, BoxRect{0, 0, w, h}, text, lineHeight, ColourQuotes);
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

TEST_F(TextBoxTest, TokensWrapByTheirWidth) {
    struct Case {
        const char* text;
        int width;
        const char* line0;
        const char* line1;
    } cases[] = {
        // Tokens of 40 (four letters and their space): two fit in 100.
        {"AAAA BBBB CCCC", 100, "0-32 40-72", "0-32"},
        // ASCII wraps between words only.
        {"HELLO WORLD", 70, "0-40", "0-40"},
        // Chinese wraps between any two characters.
        {B5("你好世界"), 40, "0-32", "0-32"},
        // A token wider than the box moves to the next line and runs over.
        {"ABCDEFGHIJ", 70, "", "0-80"},
        // The space after an ASCII run belongs to its token; spaces before
        // a Chinese character are skipped.
        {B5("AB 你"), 100, "0-16 24-40", ""},
        {B5("你   好"), 100, "0-32", ""},
    };
    for (const Case& c : cases) {
        Fill(surface, Black);
        EXPECT_EQ(Draw(c.text, c.width), nullptr) << Utf8FromBig5(c.text);
        EXPECT_EQ(Runs(0), c.line0) << Utf8FromBig5(c.text);
        EXPECT_EQ(Runs(1), c.line1) << Utf8FromBig5(c.text);
    }
}

// A box too small for one character (or for one line) still shows a token
// per page, so that a dialogue always moves on.
TEST_F(TextBoxTest, EveryPageMovesOnEvenInABoxTooSmall) {
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        {B5("你好"), 8, 120}, {B5("你好"), 0, 0},     {"ABCD EFGH", 8, 10},
        {"AB CD", 100, 4},    {B5("你好"), -50, -50},
    };
    for (const Case& c : cases) {
        const char* page = c.text;
        int pages = 0;
        while (page && *page && pages < 10) {
            Fill(surface, Black);
            const char* rest = Draw(page, c.width, c.height);
            EXPECT_TRUE(!rest || rest > page) << Utf8FromBig5(c.text) << " page " << pages;
            if (rest && rest <= page) break;
            page = rest;
            ++pages;
        }
        EXPECT_EQ(page, nullptr) << Utf8FromBig5(c.text);
        EXPECT_LE(pages, 2) << Utf8FromBig5(c.text);
    }
}

TEST_F(TextBoxTest, LineAndPageBreaks) {
    const char* text = "A\r\nB";
    EXPECT_EQ(Draw(text, 200), nullptr);
    EXPECT_EQ(Runs(0), "0-8");
    EXPECT_EQ(Runs(1), "0-8");

    Fill(surface, Black);
    const char* paged = "A[BN]B";
    EXPECT_EQ(Draw(paged, 200), paged + 5);
    EXPECT_EQ(Runs(0), "0-8");
    EXPECT_EQ(CountOther(surface, 0, 16, 320, 120, Black), 0);

    const char* pagedCrLf = "A [BN]\r\nB";
    EXPECT_EQ(Draw(pagedCrLf, 200), pagedCrLf + 8);
    const char* atStart = "[BN]XY";
    EXPECT_EQ(Draw(atStart, 200), atStart + 4);
    // "[BN" alone is text.
    Fill(surface, Black);
    EXPECT_EQ(Draw("[BN", 200), nullptr);
    EXPECT_EQ(Runs(0), "0-24");
}

TEST_F(TextBoxTest, BottomIsComparedOnlyWhenAFurtherLineStarts) {
    // A box lower than a line still shows its first line.
    EXPECT_EQ(Draw("AB", 200, 5), nullptr);
    EXPECT_EQ(Runs(0), "0-16");
    const char* text = "A\r\nB\r\nC";
    Fill(surface, Black);
    EXPECT_EQ(Draw(text, 200, 32), text + 6) << "two lines fit, C begins the next page";
    EXPECT_EQ(Runs(1), "0-8");
    EXPECT_EQ(Runs(2), "");
    // A wrap that would pass the bottom returns the token that did not fit.
    const char* chinese = B5("你好世界我你");
    Fill(surface, Black);
    EXPECT_EQ(Draw(chinese, 40, 32), chinese + 8);
    EXPECT_EQ(Runs(1), "0-32");
    // A CR LF at the very end of a full box leaves nothing over.
    EXPECT_EQ(Draw("A\r\n", 200, 16), nullptr);
}

TEST_F(TextBoxTest, LineHeightDefaultsToTheHeightOfTheFont) {
    EXPECT_EQ(DrawTextBox(dc, BoxRect{0, 0, 200, 120}, "A\r\nB", 0, 0), nullptr);
    EXPECT_EQ(Runs(1), "0-8");
    Fill(surface, Black);
    EXPECT_EQ(DrawTextBox(dc, BoxRect{0, 0, 200, 120}, "A\r\nB", 40, 0), nullptr);
    EXPECT_EQ(PixelAt(surface, 2, 48), White);
}

TEST_F(TextBoxTest, QuotationsTakeTheirColoursAndClosingMarksRestore) {
    // 他 說 「 走 吧 」: 16 pixels each.
    EXPECT_EQ(Draw(B5("他說「走吧」"), 200), nullptr);
    uint32_t green = 0x80FF80;
    const uint32_t expect[] = {White, White, White, green, green, White};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(PixelAt(surface, i * 16 + 8, 8), expect[i]) << i;
    EXPECT_EQ(PlatformGetTextColor(dc), PlatformRgb(255, 255, 255));

    // A closing mark inside another quotation returns to the caller's
    // colour, not to the outer quotation's.
    Fill(surface, Black);
    Draw(B5("＜他「走」吧＞“紅"), 200);
    uint32_t yellow = 0xFFFF00, red = 0xFF8080;
    const uint32_t nested[] = {White, yellow, yellow, green, White, White, White, White, red};
    for (int i = 0; i < 9; ++i) {
        uint32_t p = PixelAt(surface, i * 16 + 8, 8);
        if (i == 8) {
            // 紅 is not in the test font: its mark (12 wide) is drawn in red.
            EXPECT_EQ(PixelAt(surface, i * 16 + 4, 8), red);
            continue;
        }
        EXPECT_EQ(p, nested[i]) << i;
    }
    // The last colour stays on the dc.
    EXPECT_EQ(PlatformGetTextColor(dc), PlatformRgb(255, 128, 128));
    // Without the flag the marks are ordinary characters.
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    Fill(surface, Black);
    DrawTextBox(dc, BoxRect{0, 0, 200, 100}, B5("「走"), 16, 0);
    EXPECT_EQ(PixelAt(surface, 24, 8), White);
}

TEST_F(TextBoxTest, BadBytesAndControlBytesNeverStallOrOverrun) {
    EXPECT_EQ(Draw("", 200), nullptr);
    EXPECT_EQ(CountOther(surface, 0, 0, 320, 120, Black), 0);
    // A lead byte right before the end: one replacement mark.
    EXPECT_EQ(Draw("A\xC6", 200), nullptr);
    EXPECT_EQ(Runs(0), "0-20");
    // A tab is passed over; a lone LF or CR breaks the line.
    Fill(surface, Black);
    EXPECT_EQ(Draw("A\tB\nC\rD", 200), nullptr);
    EXPECT_EQ(Runs(0), "0-16");
    EXPECT_EQ(Runs(1), "0-8");
    EXPECT_EQ(Runs(2), "0-8");
    // Only spaces.
    EXPECT_EQ(Draw("    ", 200), nullptr);
}

TEST_F(TextBoxTest, MeasuringLaysOutAsDrawingDoesAndDrawsNothing) {
    struct Case {
        const char* text;
        int width, boxHeight;
        int height;     // of the lines used
        int restOffset; // -1: nothing left
    } cases[] = {
        {"AB", 200, 120, 16, -1},
        {"AAAA BBBB CCCC", 80, 120, 32, -1}, // two words a line
        {"A\r\nB\r\nC", 200, 120, 48, -1},
        {"A[BN]B", 200, 120, 16, 5},
        {"A\r\nB\r\nC\r\nD", 200, 40, 32, 6}, // the third line does not fit
    };
    for (const Case& c : cases) {
        int height = -1;
        const char* rest =
            MeasureTextBox(dc, BoxRect{0, 0, c.width, c.boxHeight}, c.text, 16, &height);
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(rest, c.restOffset < 0 ? nullptr : c.text + c.restOffset) << c.text;
        EXPECT_EQ(rest, Draw(c.text, c.width, c.boxHeight)) << c.text;
    }
    Fill(surface, Black);
    int height = 0;
    MeasureTextBox(dc, BoxRect{0, 0, 200, 120}, "AB", 16, &height);
    EXPECT_EQ(CountOther(surface, 0, 0, 320, 120, Black), 0);
}

TEST(TextBoxMarks, TheMarksAreTheseBig5Bytes) {
    struct Case {
        const char* utf8;
        const char* big5;
    } cases[] = {{"「", "\xA1\x75"}, {"」", "\xA1\x76"}, {"＜", "\xA1\xD5"}, {"＞", "\xA1\xD6"},
                 {"“", "\xA1\xA7"},  {"”", "\xA1\xA8"},  {"我", "\xA7\xDA"}, {"[BN]", "[BN]"}};
    for (const Case& c : cases)
        EXPECT_STREQ(B5(c.utf8), c.big5) << c.utf8;
}

TEST(TextBoxNoDc, NullDcOrTextDrawsNothing) {
    EXPECT_EQ(DrawTextBox(nullptr, BoxRect{0, 0, 10, 10}, "A", 16, 1), nullptr);
}

// The same box with UTF-8 text (a translation): lines break where the
// Unicode rules allow.
class ShownTextBoxTest : public TextBoxTest {
  protected:
    void SetUp() override {
        TextBoxTest::SetUp();
        dc->utf8 = true;
    }
    const char* DrawShown(const char* text, int w, int h = 120) {
        Fill(surface, Black);
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
        return Draw(text, w, h);
    }
};

// Pixels as the surface holds them (0xRRGGBB).
constexpr uint32_t Green = 0x80FF80, Yellow = 0xFFFF00, Red = 0xFF8080;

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
        EXPECT_EQ(DrawShown(c.text, c.width), nullptr) << c.text;
        EXPECT_EQ(Runs(0), c.line0) << c.text;
        EXPECT_EQ(Runs(1), c.line1) << c.text;
        EXPECT_EQ(CountOther(surface, c.width, 0, 320, 120, Black), 0) << c.text;
    }
}

TEST_F(ShownTextBoxTest, MarksColourTheirWordsAtTheEndsOfLinesToo) {
    // 「 and 」 in the caller's colour, 走 and 吧 green, 吧」 on line 1.
    EXPECT_EQ(DrawShown("你好「走吧」", 64), nullptr);
    EXPECT_EQ(PixelAt(surface, 40, 8), White);
    EXPECT_EQ(PixelAt(surface, 56, 8), Green);
    EXPECT_EQ(PixelAt(surface, 8, 24), Green);
    EXPECT_EQ(PixelAt(surface, 24, 24), White);
    // ＜＞ yellow and “” red inside words of Latin text; after the closing
    // mark the caller's colour again.
    EXPECT_EQ(DrawShown("A＜B＞C “D” E", 320), nullptr);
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
    EXPECT_EQ(DrawShown(text, 40, 32), text + 10);
    EXPECT_EQ(Runs(1), "0-32");
    EXPECT_EQ(CountOther(surface, 0, 32, 320, 120, Black), 0);
    int height = 0;
    EXPECT_EQ(MeasureTextBox(dc, BoxRect{0, 0, 40, 32}, text, 16, &height), text + 10);
    EXPECT_EQ(height, 32);
    // A long word broken over the bottom goes on with its next letter.
    const char* word = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(DrawShown(word, 40, 32), word + 10);
    // Every page moves on, even in a box too small for one letter.
    for (const char* t : {"ABCD", "你好", "A B"}) {
        const char* page = t;
        int pages = 0;
        while (page && pages < 10) {
            const char* rest = DrawShown(page, 4, 4);
            EXPECT_TRUE(!rest || rest > page) << t;
            if (rest && rest <= page) break;
            page = rest;
            ++pages;
        }
        EXPECT_EQ(page, nullptr) << t;
    }
}

TEST_F(ShownTextBoxTest, LineAndPageBreaks) {
    EXPECT_EQ(DrawShown("A\r\nB\nC", 200), nullptr);
    EXPECT_EQ(Runs(0), "0-8");
    EXPECT_EQ(Runs(1), "0-8");
    EXPECT_EQ(Runs(2), "0-8");
    const char* paged = "A[BN]B";
    EXPECT_EQ(DrawShown(paged, 200), paged + 5);
    EXPECT_EQ(Runs(1), "");
    const char* pagedLf = "A[BN]\nB";
    EXPECT_EQ(DrawShown(pagedLf, 200), pagedLf + 5);
    // A line break that would start a line below the box ends the page.
    const char* lines = "A\nB\nC";
    EXPECT_EQ(DrawShown(lines, 200, 32), lines + 4);
}

} // namespace
