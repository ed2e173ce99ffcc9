// yunmira-tool save: a slot in words and back to the same bytes, odd bytes
// the game does not read included; sources with mistakes are refused with
// their file and line, damaged slots with their file.
#include <gtest/gtest.h>

#include <cstring>

#include "game/save_file.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "tests/support/support.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> out;
    ReadHostFile(path, 1 << 30, &out);
    return out;
}

// The string is built from an iterator pair, so it takes its length from the vector and zero bytes
// do not end it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

RunResult Tool(const std::vector<std::string>& args) {
    return RunProgram(ToolBinary(), args);
}

// Must match the dump character for character, including its comment lines, line order and last
// newline, because the test compares the whole output with it. A change to the dump's wording has
// to be made here too.
const char* const Slot =
    R"(# Yunmira save slot: the header, GameState, the story flags that are not 0, the items held
name "小狐"
level 3
year 2026
month 12
day 18
hour 9
minute 5
FoxName "小狐"
TaskName "找藥草"
SavedPlace "市集"
SavedEvent ""
ManaLevel 3
Mana 120
Fame -4
Charm 7
Sin 0
Money 2500
Book 1
Month 4
Hour 13
Day 2
DayCount 33
# flag N VALUE
flag 0 1
flag 61 3
flag 119 65535
# item "NAME" HELD, in file order
item "藥草" 12
item "" 1
item "蘑菇" -1
)";

TEST(SaveTool, ASlotInWordsBuildsAndDumpsBackToItself) {
    std::string dir = MakeTempDir();
    WriteTextFile(dir + "/slot.txt", Slot);
    RunResult r = Tool({"save", "build", dir + "/slot.txt", dir + "/f01.sav"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Tool({"save", "dump", dir + "/f01.sav"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, Slot);

    // The file holds what the words say, where the game reads it.
    SaveFile f;
    std::vector<uint8_t> bytes = ReadBytes(dir + "/f01.sav");
    ASSERT_TRUE(ParseSaveFile(bytes, &f));
    // Each item takes its name in Big5 plus eight bytes: 12 for 藥草, 8 for the empty name and 12
    // for 蘑菇, 32 in all beyond the fixed part.
    EXPECT_EQ(bytes.size(), SAVE_FIXED_BYTES + (4 + 4 + 4) + (4 + 0 + 4) + (4 + 4 + 4));
    EXPECT_STREQ(f.Header.Name, Big5FromUtf8("小狐").c_str());
    EXPECT_EQ(f.Header.Minute, 5);
    EXPECT_EQ(f.State.Fame, -4);
    EXPECT_EQ(f.State.DayCount, 33);
    // Flags are two bytes each, so flag 61 is at 1240 + 122 = 1362, low byte first.
    EXPECT_EQ(bytes[1240 + 2 * 61], 3);
    EXPECT_EQ(f.Items[0].Held, 12);
    EXPECT_EQ(f.Items[2].Held, -1);
}

TEST(SaveTool, EveryByteOfAnOddSlotSurvivesTheRoundTrip) {
    SaveFile f;
    // Fills the whole field, so a reader that looks for a terminating zero would run past its end.
    std::memset(f.Header.Name, 'n', sizeof f.Header.Name); // no zero at all
    std::strcpy(f.State.FoxName, "ab");
    // strcpy put the zero at index 2; a dump that stopped there would lose this byte.
    f.State.FoxName[10] = 'x'; // a byte after the zero
    f.State.SavedEvent[0] = '\x81';
    f.State.SavedEvent[1] = '\xFF'; // bytes no character stands for
    // The values wrap at a byte: i = 86 gives 258, stored as 2.
    for (int i = 0; i < 212; ++i)
        f.State.Reserved[i] = uint8_t(i * 3);
    f.Flags[1] = 0x8001;
    // The first name has a quote, a backslash and a control byte, which quoted text cannot hold as
    // they are. The second has 255 bytes, the longest allowed, and the counts are both ends of the
    // 32-bit range.
    f.Items = {{std::string("a\"\\\x01", 4), INT32_MIN}, {std::string(255, 'z'), INT32_MAX}};
    // Bytes after the last item, which must also come back.
    f.Trailing = {0, 1, 2, 0xFF};
    std::vector<uint8_t> bytes = SaveFileBytes(f);
    std::string dir = MakeTempDir();
    WriteBytes(dir + "/odd.sav", bytes);
    RunResult r = Tool({"save", "dump", dir + "/odd.sav"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    WriteTextFile(dir + "/odd.txt", r.out);
    r = Tool({"save", "build", dir + "/odd.txt", dir + "/again.sav"});
    ASSERT_EQ(r.exitCode, 0) << r.err << ReadTextFile(dir + "/odd.txt");
    EXPECT_EQ(ReadBytes(dir + "/again.sav"), bytes) << ReadTextFile(dir + "/odd.txt");
}

TEST(SaveTool, BadSourcesAndDamagedSlotsAreRefused) {
    std::string dir = MakeTempDir();
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"Money 1\nFoo 2\n", "bad.txt:2: unknown word \"Foo\""},
        {"Money x\n", "bad.txt:1: Money takes a 32-bit number"},
        {"Money 4294967296\n", "bad.txt:1:"},
        {"flag 120 1\n", "bad.txt:1: flag takes"},
        {"flag 3 65536\n", "bad.txt:1:"},
        {"\nitem \"a\"\n", "bad.txt:2: item takes"},
        {"FoxName \"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三\"\n",
         "bad.txt:1: FoxName holds at most 64 bytes"},
        {"FoxName raw 00\n", "bad.txt:1: FoxName raw takes 64 bytes"},
        {"Reserved 00\n", "bad.txt:1: Reserved takes 212 bytes"},
        {"name \"open\n", "bad.txt:1: a quoted text is not closed"},
        {"Money 1\nHour 5\nMoney 2\n", "bad.txt:3: Money is given twice"},
        {"flag 3 1\nflag 03 2\n", "bad.txt:2: flag 3 is given twice"},
        {"name \"a\"\nname raw 00\n", "bad.txt:2: name is given twice"},
    };
    for (const Case& c : cases) {
        WriteTextFile(dir + "/bad.txt", c.text);
        RunResult r = Tool({"save", "build", dir + "/bad.txt", dir + "/bad.sav"});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
    }
    WriteTextFile(dir + "/long.txt", "item \"" + std::string(256, 'a') + "\" 1\n");
    RunResult r = Tool({"save", "build", dir + "/long.txt", dir + "/x.sav"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("long.txt:1: an item name holds at most 255 bytes"), std::string::npos);
    WriteBytes(dir + "/cut.sav", std::vector<uint8_t>(1483, 0));
    r = Tool({"save", "dump", dir + "/cut.sav"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cut.sav"), std::string::npos);
    EXPECT_EQ(Tool({"save", "frobnicate"}).exitCode, 2);
}

} // namespace
