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

TEST(Big5, TheWholeCodePageGivesTheSameCharactersOnEverySystem) {
    // A digest of every two-byte code's UTF-8 and of its way back, the same
    // wherever the program is built (this test runs on Windows too).
    uint32_t h = 2166136261u;
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 16777619u;
        }
    };
    int characters = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8 = Utf8FromBig5(std::string_view(pair, 2));
            if (utf8.compare(0, 3, "\xEF\xBF\xBD") == 0) continue;
            ++characters;
            mix(utf8);
            mix(Big5FromUtf8(utf8));
        }
    }
    EXPECT_EQ(characters, 13911);
    EXPECT_EQ(h, 1157871603u);
}
