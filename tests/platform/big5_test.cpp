// Big5 <-> UTF-8 at the platform boundary.
#include <gtest/gtest.h>

#include "platform/big5.h"

TEST(Big5, ConvertsBothWays) {
    struct Case {
        const char* utf8;
        const char* big5;
    } cases[] = {
        {"靈狐洞", "\xC6\x46\xAA\xB0\xAC\x7D"},
        {"Quit?", "Quit?"},
        {"取檔", "\xA8\xFA\xC0\xC9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Big5FromUtf8(c.utf8), c.big5) << c.utf8;
        EXPECT_EQ(Utf8FromBig5(c.big5), c.utf8) << c.utf8;
    }
}

TEST(Big5, InvalidOrCutPairsBecomeReplacementAndDecodingGoesOn) {
    // A lead byte at the end, and a lead byte followed by an invalid trail.
    EXPECT_EQ(Utf8FromBig5("A\xC6"), "A\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromBig5("\xC6\x20Z"), "\xEF\xBF\xBD Z");
}

TEST(Big5, LiteralHelperConvertsOnceAndKeepsThePointer) {
    const char* a = B5("靈狐洞");
    EXPECT_STREQ(a, "\xC6\x46\xAA\xB0\xAC\x7D");
    EXPECT_EQ(a, B5("靈狐洞"));
}

TEST(Big5, CharacterLengthNeverPassesTheEnd) {
    EXPECT_EQ(Big5CharLength("\xC6\x46"), 2);
    EXPECT_EQ(Big5CharLength("\xC6"), 1); // lead byte right before the zero
    EXPECT_EQ(Big5CharLength("A"), 1);
}

TEST(Big5, AUtf8PrefixEndsBetweenCharacters) {
    struct Case {
        const char* utf8;
        size_t limit;
        const char* prefix;
    } cases[] = {
        {"ab狐", 5, "ab狐"},          // the whole text fits
        {"ab狐", 4, "ab"},            // 狐 is three bytes: not cut after its first two
        {"ab狐", 3, "ab"},            // nor after its first
        {"ab狐c", 5, "ab狐"},         // a cut right after a character keeps it
        {"狐", 0, ""},                // nothing at all fits
        {"\xF0\x9F\xA6\x8A!", 3, ""}, // a four-byte character
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8Prefix(c.utf8, c.limit), c.prefix) << c.utf8 << " " << c.limit;
}
