// The name-entry line: capacity, Big5 characters, Backspace, the caret and
// the copy out; fed as the window procedure feeds it (app/mainloop.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/dc.h"
#include "frame/frame.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/text_input.h"
#include "tests/support/testfont.h"
#include "tests/ui/pixels.h"
#include "ui/textentry.h"

namespace {

void Type(const char* big5) {
    for (const char* p = big5; *p; ++p)
        TextEntryChar(static_cast<unsigned char>(*p));
}

std::string Entry() {
    return std::string(TextEntry.Text, static_cast<size_t>(TextEntry.Length));
}

class TextEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { BeginTextEntry(9, 500); }
    void TearDown() override { EndTextEntry(); }
};

TEST_F(TextEntryTest, CapacityNineTakesEightBytes) {
    Type("abcdefghij");
    EXPECT_EQ(Entry(), "abcdefgh");
    BeginTextEntry(9, 500);
    EXPECT_EQ(Entry(), "") << "starting again begins with an empty line";
    Type(B5("靈狐洞的狐"));
    EXPECT_EQ(Entry(), B5("靈狐洞的"));
    EXPECT_EQ(TextEntry.Length, 8);
}

TEST_F(TextEntryTest, AHalfCharacterIsNeverStored) {
    // Seven bytes leave room for one: 一 (A4 40) is refused whole, and its
    // trail byte "@" does not slip in as a character of its own.
    Type("abc");
    Type(B5("中文"));
    Type(B5("一"));
    EXPECT_EQ(Entry(), std::string("abc") + B5("中文"));
    Type("x");
    EXPECT_EQ(Entry(), std::string("abc") + B5("中文") + "x");
    // A lead byte whose trail never comes is taken back.
    BeginTextEntry(9, 500);
    TextEntryChar(0xA4);
    TextEntryChar(13);
    Type("b");
    EXPECT_EQ(Entry(), "b");
}

TEST_F(TextEntryTest, ControlBytesAndOtherKeysAreIgnored) {
    Type("a\r\b\x1B");
    EXPECT_EQ(Entry(), "a");
    TextEntryKey(0x41);
    EXPECT_EQ(Entry(), "a");
    EndTextEntry();
    Type("b");
    TextEntryKey(VK_BACK);
    EXPECT_EQ(TextEntry.Length, 0);
    EXPECT_EQ(TextEntry.Active, 0);
}

TEST_F(TextEntryTest, BackspaceRemovesAWholeCharacter) {
    Type("ab");
    Type(B5("中"));
    TextEntryKey(VK_BACK);
    EXPECT_EQ(Entry(), "ab");
    // The trail of 乙 is "A": the walk from the start still finds 乙 whole.
    BeginTextEntry(9, 500);
    Type(B5("乙"));
    Type("A");
    TextEntryKey(VK_BACK);
    EXPECT_EQ(Entry(), B5("乙"));
    TextEntryKey(VK_BACK);
    TextEntryKey(VK_BACK);
    EXPECT_EQ(Entry(), "");
}

TEST_F(TextEntryTest, CopyingOutNeverWritesMoreThanAsked) {
    Type("abcdef");
    char dest[16];
    std::memset(dest, '#', sizeof dest);
    EXPECT_EQ(GetTextEntry(4, dest), 4);
    EXPECT_STREQ(dest, "abc");
    EXPECT_EQ(dest[4], '#');
    EXPECT_EQ(GetTextEntry(sizeof dest, dest), 7);
    EXPECT_STREQ(dest, "abcdef");
    EXPECT_EQ(GetTextEntry(0, dest), 0);
    // A cut falls between characters.
    BeginTextEntry(9, 500);
    Type("a");
    Type(B5("中"));
    EXPECT_EQ(GetTextEntry(3, dest), 2);
    EXPECT_STREQ(dest, "a");
}

TEST_F(TextEntryTest, CaretBlinksByFrameTime) {
    ASSERT_TRUE(InstallTestFont());
    PlatformFont* font = PlatformCreateFont(16, TestFontFamily);
    PlatformSurface* s = CreateSurface(200, 20, PixelLayout::XRGB8888);
    PlatformDC* dc = PlatformGetDC(s);
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    Type("ab");
    FrameTime = 20;
    // The caret shows in the first frame and for 500 ms after.
    for (int frame = 1; frame <= 26; ++frame) {
        Fill(s, 0);
        DrawTextEntry(dc, 0, 0);
        bool caret = PixelAt(s, 20, 8) != 0;
        EXPECT_EQ(caret, frame <= 25) << frame;
        EXPECT_NE(PixelAt(s, 4, 8), 0u) << "the text is always drawn";
    }
    // Drawn also when switched off, without a caret once it is hidden.
    EndTextEntry();
    Fill(s, 0);
    DrawTextEntry(dc, 0, 0);
    PlatformReleaseDC(dc);
    DestroySurface(s);
    PlatformDeleteFont(font);
    FrameTime = 15;
}

TEST(TextEntryLimits, CapacityIsKeptWithinTheBuffer) {
    BeginTextEntry(100000, 500);
    EXPECT_EQ(TextEntry.Capacity, 256);
    for (int i = 0; i < 300; ++i)
        TextEntryChar('z');
    EXPECT_EQ(TextEntry.Length, 255);
    EXPECT_EQ(TextEntry.Text[255], 0);
    BeginTextEntry(0, 500);
    TextEntryChar('z');
    EXPECT_EQ(TextEntry.Length, 0);
    EndTextEntry();
}

} // namespace

// The input method's composition stands at the caret in grey, the caret
// after it, until it is committed; text input is on only while the line is.
TEST(TextEntryInputMethod, CompositionIsDrawnAtTheCaretUntilCommitted) {
    ASSERT_TRUE(InstallTestFont());
    PlatformFont* font = PlatformCreateFont(16, TestFontFamily);
    PlatformSurface* s = CreateSurface(300, 20, PixelLayout::XRGB8888);
    PlatformDC* dc = PlatformGetDC(s);
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    EXPECT_FALSE(PlatformTextInputOn());
    BeginTextEntry(9, 500);
    Type("ab");
    FrameTime = 15;
    Fill(s, 0);
    DrawTextEntry(dc, 0, 0);
    EXPECT_TRUE(PlatformTextInputOn()) << "the line has focus";
    int textWidth = 0, h = 0;
    ASSERT_TRUE(PlatformGetTextExtent(dc, "ab", 2, &textWidth, &h));

    // Six bytes composed; the line has room for six more after "ab".
    PlatformScriptComposition("小白狐");
    ASSERT_EQ(PlatformComposition(), B5("小白狐"));
    Fill(s, 0);
    DrawTextEntry(dc, 0, 0);
    int composedWidth = 0;
    ASSERT_TRUE(PlatformGetTextExtent(dc, B5("小白狐"), 6, &composedWidth, &h));
    int grey = 0, white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = textWidth; x < textWidth + composedWidth; ++x) {
            grey += PixelAt(s, x, y) == 0x808080;
            white += PixelAt(s, x, y) == 0xFFFFFF;
        }
    EXPECT_GT(grey, 20) << "the composition is drawn in grey at the caret";
    EXPECT_EQ(white, 0);
    EXPECT_GT(CountOther(s, textWidth + composedWidth, 0, 300, 20, 0), 0) << "the caret follows";
    EXPECT_EQ(Entry(), "ab") << "nothing is typed until it is committed";

    // More than the line can take: only what fits, whole characters, shows.
    PlatformScriptComposition("小白狐狸");
    Fill(s, 0);
    DrawTextEntry(dc, 0, 0);
    int fourWidth = 0;
    ASSERT_TRUE(PlatformGetTextExtent(dc, B5("小白狐狸"), 8, &fourWidth, &h));
    EXPECT_EQ(CountOther(s, textWidth + composedWidth + 12, 0, textWidth + fourWidth, 20, 0), 0);

    // Committed: the text arrives typed and the composition is gone.
    PlatformScriptComposition("");
    Type(B5("小白"));
    Fill(s, 0);
    DrawTextEntry(dc, 0, 0);
    EXPECT_EQ(Entry(), std::string("ab") + B5("小白"));
    int greyLeft = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 300; ++x)
            greyLeft += PixelAt(s, x, y) == 0x808080;
    EXPECT_EQ(greyLeft, 0);

    EndTextEntry();
    EXPECT_FALSE(PlatformTextInputOn()) << "no line, no text input";
    PlatformScriptComposition("小");
    EXPECT_EQ(PlatformComposition(), "") << "no composition without text input";
    PlatformReleaseDC(dc);
    DestroySurface(s);
    PlatformDeleteFont(font);
}
