// The content tools: every format dumps to text and builds back to the same
// bytes, scripts the compiler wrote decompile to themselves, and bad sources
// are refused with the file and line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>

#include "game/gather_file.h"
#include "game/item_file.h"
#include "game/settings.h"
#include "platform/files.h"
#include "platform/png.h"
#include "story/story_file.h"
#include "tests/support/support.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> out;
    ReadHostFile(path, 1 << 30, &out);
    return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

RunResult Tool(const std::vector<std::string>& args) {
    return RunProgram(ToolBinary(), args);
}

const char* const Script = R"(# Yunmira story script
header 0x00000007

event "早晨"
  id 3
  place "家"
  altplace "河邊"
  items "藥草,蘑菇"
  month 3
  day 2
  hours 8 0
  priority 5
  flag 1 1
  flag 119 65535
  word 127 9
  SetPicture1 "家"
  SetPicture4
  PlayStoryMusic "m.wav"
  ShowText "早安，\"AAAAAAAA\"\n今天\x01\\"
  AddMoney -100
  SetBook -5
  SetFlag 12 2
  IfValue Flag 12 == 2
    IfValue ManaFame > 100
      Select "問題"
        Option "好"
          EndOption
        Option "不"
          EndOption
      EndSelect
    Else
      GainItem "藥草,3"
    EndIf
    IfItem "藥草"
      IfValue Money op7 0
      EndIf
    EndIf
  EndIf
  ShowText@0x07000009 "x"
  AddFame@0x04200004 5
  raw 0x99000001 0102
  raw 0x82990000
  EndIf
  ShowLargePicture "大圖,1,30,"
  EndWithEndingVideo
end

event ""
end
)";

TEST(StoryTool, ACompiledScriptDecompilesToItselfAndRecompilesToTheSameBytes) {
    std::string dir = MakeTempDir();
    WriteTextFile(dir + "/a.txt", Script);
    RunResult r = Tool({"sty", "compile", dir + "/a.txt", dir + "/a.sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Tool({"sty", "decompile", dir + "/a.sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, Script);
    ASSERT_EQ(Tool({"sty", "decompile", dir + "/a.sty", dir + "/b.txt"}).exitCode, 0);
    EXPECT_EQ(ReadTextFile(dir + "/b.txt"), Script);
    ASSERT_EQ(Tool({"sty", "compile", dir + "/b.txt", dir + "/b.sty"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir + "/a.sty"), ReadBytes(dir + "/b.sty"));

    // The compiled file holds what the script says.
    uint32_t header = 0;
    std::list<StoryEvent> events;
    ASSERT_TRUE(ParseStoryFile(ReadBytes(dir + "/a.sty"), &header, &events));
    EXPECT_EQ(header, 7u);
    ASSERT_EQ(events.size(), 2u);
    const StoryEvent& e = events.front();
    EXPECT_EQ(e.Conditions[COND_HOUR_FROM], 8);
    EXPECT_EQ(e.Conditions[119], 65535);
    EXPECT_EQ(e.Commands[1].Type, 0x01100004u);
    // A command written without an argument has an empty payload, not a lone zero byte.
    EXPECT_EQ(e.Commands[1].Length, 0u);
    EXPECT_EQ(e.Commands[0].Length, 3u); // "家" in Big5 and its zero
    const EventCommand& money = e.Commands[4];
    EXPECT_EQ(money.Type, 0x04200007u);
    int32_t v;
    std::memcpy(&v, money.Payload, 4);
    EXPECT_EQ(v, -100);
    // Commands are stored flat, in script order, with block commands counted like the rest:
    // SetPicture1 is 0, AddMoney 4, the IfValue on Flag 7 and the nested one on ManaFame 8.
    const EventCommand& ifValue = e.Commands[8];
    EXPECT_EQ(ifValue.Type, 0x82500006u);
    // Four 16-bit words, low byte first: 0, 0, 1 and 100, the last being the number the script
    // compares with.
    const uint8_t want[8] = {0, 0, 0, 0, 1, 0, 100, 0};
    ASSERT_EQ(ifValue.Length, 8u);
    EXPECT_EQ(std::memcmp(ifValue.Payload, want, 8), 0);
    EXPECT_EQ(events.back().Name, "");
    EXPECT_TRUE(events.back().Commands.empty());
}

TEST(StoryTool, AnyWellFormedFileRoundTripsThroughItsScript) {
    std::list<StoryEvent> events;
    StoryEvent& e = events.emplace_back();
    e.Id = 0xFFFFFFFF;
    e.Name = std::string("\x81\x40\xFF\x01\"\\", 6); // bytes no character stands for
    // The explicit length keeps the b: without it the string would end at the zero.
    e.Place = std::string("a\0b", 3);
    // Gives the conditions different values over the whole 16-bit range. Only the last product,
    // 127 * 517 = 65659, exceeds it and wraps to 123.
    for (int i = 0; i < 128; ++i)
        e.Conditions[i] = static_cast<uint16_t>(i * 517);
    AppendCommand(&e, 0x07100001, {'n', 'o', 'z', 'e', 'r', 'o'}); // text without its zero
    AppendCommand(&e, 0x07100001, {0});
    AppendCommand(&e, 0x07100001, {'a', 0, 'b', 0});
    AppendCommand(&e, 0x04200003, {1, 2, 3});                // short stat payload
    AppendCommand(&e, 0x82500005, {1, 0, 0, 0, 0, 0, 0, 0}); // word 0 not 0
    AppendCommand(&e, 0x82500003, {0, 0, 9, 0, 3, 0, 4, 0});
    AppendCommand(&e, 0x82000001, {5});
    AppendCommand(&e, 0x12345678, {});
    // A4 40 is a whole Big5 character; the second A4 is a lead byte followed only by the closing
    // zero.
    AppendCommand(&e, 0x81100001, {0xA4, 0x40, 0xA4, 0});
    events.emplace_back(); // an event with nothing at all
    std::vector<uint8_t> bytes = StoryFileBytes(0xDEADBEEF, events);
    std::string dir = MakeTempDir();
    WriteBytes(dir + "/odd.sty", bytes);
    RunResult r = Tool({"sty", "decompile", dir + "/odd.sty", dir + "/odd.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Tool({"sty", "compile", dir + "/odd.txt", dir + "/again.sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err << ReadTextFile(dir + "/odd.txt");
    EXPECT_EQ(ReadBytes(dir + "/again.sty"), bytes) << ReadTextFile(dir + "/odd.txt");
}

TEST(StoryTool, BadSourcesAndFilesAreRefusedWithFileAndLine) {
    std::string dir = MakeTempDir();
    struct Case {
        const char* text;
        const char* where; // expected in the message
    } cases[] = {
        {"event \"a\"\n  Foo 1\nend\n", "bad.txt:2: unknown command \"Foo\""},
        {"event \"a\"\n  AddMoney x\nend\n", "bad.txt:2:"},
        {"event \"a\"\n  ShowText \"open\nend\n", "bad.txt:2: a quoted text is not closed"},
        {"event \"a\"\n", "bad.txt:1: the last event has no end"},
        {"ShowText \"x\"\n", "bad.txt:1:"},
        {"event \"a\"\n  flag 120 1\nend\n", "bad.txt:2:"},
        {"event \"a\"\n  ShowText \"😀\"\nend\n", "bad.txt:2: a character that Big5 does not have"},
        {"event \"a\"\n  IfValue Nothing == 1\nend\n", "bad.txt:2: unknown IfValue subject"},
        {"event \"a\"\n  SetBook@0x04200009 1\nend\n", "bad.txt:2:"},
        {"\n\nevent \"a\"\n  raw 0x1 ABC\nend\n", "bad.txt:4:"},
    };
    for (const Case& c : cases) {
        WriteTextFile(dir + "/bad.txt", c.text);
        RunResult r = Tool({"sty", "compile", dir + "/bad.txt", dir + "/bad.sty"});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
    }
    WriteTextFile(dir + "/long.txt", "event \"" + std::string(256, 'a') + "\"\nend\n");
    RunResult r = Tool({"sty", "compile", dir + "/long.txt", dir + "/x.sty"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("long.txt:1:"), std::string::npos);
    // The file stops after two 32-bit words, 1 and 5, with no event data behind them. A binary
    // file has no lines, so the message is only checked for its name.
    WriteBytes(dir + "/cut.sty", {1, 0, 0, 0, 5, 0, 0, 0});
    r = Tool({"sty", "decompile", dir + "/cut.sty"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cut.sty"), std::string::npos);
    EXPECT_EQ(Tool({"sty", "frobnicate"}).exitCode, 2);
}

TEST(PropTool, TableWithIconsBuildsAndDumpsBackToTheSameBytes) {
    std::string dir = MakeTempDir();
    std::vector<uint8_t> rgba(44 * 44 * 4, 255);
    // Gives one corner pixel three different colour values, so that the check on the stored icon
    // can tell both the row order and the channel order.
    rgba[0] = 10, rgba[1] = 20, rgba[2] = 30; // top-left pixel
    // The icon's file name is Chinese: a host name, given in UTF-8.
    ASSERT_TRUE(WritePngRgba(dir + "/藥草.png", 44, 44, rgba.data()));
    WriteTextFile(dir + "/items.txt", R"(version 0x00010001
header 000102030405060708090A0B
item "藥草"
  picture "藥草圖"
  description "一種草\n可以煉丹"
  RefineHours 2
  ManaBonus -3
  SellPrice 40
  word 31 7
  ingredient 1 "露水"
  ingredient 3 "石頭"
  extra 99
  icon "藥草.png"
end
item "露水"
end
)");
    RunResult r = Tool({"prop", "build", dir + "/items.txt", dir + "/prop.pro"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint8_t> bytes = ReadBytes(dir + "/prop.pro");
    ItemFile f;
    ASSERT_TRUE(ParseItemFile(bytes, &f));
    ASSERT_EQ(f.Records.size(), 2u);
    const ItemFileRecord& herb = f.Records[0];
    // Named fields and word lines fill the same array: RefineHours is place 0, ManaBonus place 2,
    // SellPrice place 9 and word 31 place 31.
    EXPECT_EQ(herb.Numbers[0], 2);
    EXPECT_EQ(herb.Numbers[2], -3);
    EXPECT_EQ(herb.Numbers[9], 40);
    EXPECT_EQ(herb.Numbers[31], 7);
    // The script counts ingredients from 1 and the array from 0, so ingredients 1 and 3 fill
    // places 0 and 2 and leave place 1 empty.
    EXPECT_EQ(herb.Ingredients[1], "");
    EXPECT_FALSE(herb.Ingredients[2].empty());
    EXPECT_EQ(herb.Extra, 99);
    EXPECT_EQ(f.HeaderRest[11], 11);
    // The top-left pixel is the first of the file's last (bottom-up) row.
    const uint8_t* p = &herb.IconPixels[43 * 44 * 3];
    // Each pixel is stored as three bytes, blue first, so red 10 and blue 30 trade places; the
    // alpha is gone. The offset is row 43 of 44, at 44 * 3 bytes a row.
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[2], 10);

    ASSERT_EQ(Tool({"prop", "dump", dir + "/prop.pro", dir + "/out"}).exitCode, 0);
    ASSERT_EQ(Tool({"prop", "build", dir + "/out/items.txt", dir + "/again.pro"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir + "/again.pro"), bytes);
    // Without an output folder the table goes to standard output. That text, too, must build to
    // the same bytes, icon included.
    r = Tool({"prop", "dump", dir + "/prop.pro"});
    ASSERT_EQ(r.exitCode, 0);
    WriteTextFile(dir + "/stdout.txt", r.out);
    ASSERT_EQ(Tool({"prop", "build", dir + "/stdout.txt", dir + "/third.pro"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir + "/third.pro"), bytes);

    // The picture file does not exist, and the error has to point to the icon line, not to the
    // item that holds it.
    WriteTextFile(dir + "/bad.txt", "item \"a\"\n  icon \"missing.png\"\nend\n");
    r = Tool({"prop", "build", dir + "/bad.txt", dir + "/x.pro"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.txt:2:"), std::string::npos) << r.err;
    // One missing byte at the end is enough for the dump to refuse the file.
    WriteBytes(dir + "/cut.pro", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ(Tool({"prop", "dump", dir + "/cut.pro"}).exitCode, 2);
}

TEST(VgTool, GatheringPlacesRoundTripWithTheirUnusedFields) {
    GatherFile f;
    f.Header = 0x55;
    GatherFileRecord& a = f.Records.emplace_back();
    a.Name = "forest";
    a.Second = "\xA4\x40";
    // Sets single elements in blocks that are otherwise left alone, so that a dump which skipped
    // them would build a different file.
    a.Block[127] = 1;
    a.Entries.push_back({"herb", 30, {}});
    a.Entries.push_back({"stone", -2, {}});
    a.Entries.back().Block[0] = 9;
    f.Records.emplace_back().Name = "empty";
    std::vector<uint8_t> bytes = GatherFileBytes(f);
    std::string dir = MakeTempDir();
    WriteBytes(dir + "/vg.vg", bytes);
    RunResult r = Tool({"vg", "dump", dir + "/vg.vg"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    WriteTextFile(dir + "/vg.txt", r.out);
    ASSERT_EQ(Tool({"vg", "build", dir + "/vg.txt", dir + "/again.vg"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir + "/again.vg"), bytes);
    EXPECT_EQ(Tool({"vg", "dump", dir + "/again.vg"}).out, r.out);
    WriteTextFile(dir + "/bad.txt", "place \"a\"\n  entry \"x\"\nend\n");
    r = Tool({"vg", "build", dir + "/bad.txt", dir + "/x.vg"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.txt:2:"), std::string::npos) << r.err;
}

TEST(SettingsTool, SettingsRoundTripIncludingBytesAfterThem) {
    // The braces zero the whole record, which is why the dump is expected to show TextRect as 0 0
    // 0 470.
    GameSettingsRecord s{};
    s.FontHeight = -14;
    s.TextRect[3] = 470;
    s.LineHeight = 22;
    s.LevelThresholds[1] = 100;
    s.LevelThresholds[200] = -1;
    std::vector<uint8_t> bytes = GameSettingsBytes(s);
    // One byte beyond the record, which the dump must carry along for the rebuilt file to match.
    bytes.push_back(0xEE);
    std::string dir = MakeTempDir();
    WriteBytes(dir + "/faxsys.tvx", bytes);
    RunResult r = Tool({"settings", "dump", dir + "/faxsys.tvx"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("TextRect 0 0 0 470"), std::string::npos) << r.out;
    WriteTextFile(dir + "/s.txt", r.out);
    ASSERT_EQ(Tool({"settings", "build", dir + "/s.txt", dir + "/again.tvx"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir + "/again.tvx"), bytes);
    WriteTextFile(dir + "/bad.txt", "FontHeight 1\nTextRect 1 2 3\n");
    r = Tool({"settings", "build", dir + "/bad.txt", dir + "/x.tvx"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.txt:2:"), std::string::npos) << r.err;
    WriteBytes(dir + "/short.tvx", std::vector<uint8_t>(100));
    EXPECT_EQ(Tool({"settings", "dump", dir + "/short.tvx"}).exitCode, 2);
}

} // namespace

namespace {

// The example of docs/story-script.md compiles as it stands.
TEST(StoryTool, TheDocumentedExampleCompiles) {
    std::string source = SourceDirectory();
    std::string doc = ReadTextFile(source + "/docs/story-script.md");
    size_t from = doc.find("## Example");
    size_t to = doc.find("## Errors");
    ASSERT_NE(from, std::string::npos);
    std::string script;
    std::istringstream lines(doc.substr(from, to - from));
    // Markdown marks code by four leading spaces; they are cut off and deeper indentation stays.
    // Other lines, blank ones included, are left out, so a line number in an error refers to
    // example.txt and not to the document.
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 4, "    ") == 0) script += line.substr(4) + "\n";
    std::string dir = MakeTempDir();
    WriteTextFile(dir + "/example.txt", script);
    RunResult r = Tool({"sty", "compile", dir + "/example.txt", dir + "/example.sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    uint32_t header = 0;
    std::list<StoryEvent> events;
    ASSERT_TRUE(ParseStoryFile(ReadBytes(dir + "/example.sty"), &header, &events));
    ASSERT_EQ(events.size(), 1u);
    // These numbers belong to the example in the document: whoever changes it has to change them
    // here too.
    EXPECT_EQ(events.front().Conditions[61], 2);
    EXPECT_EQ(events.front().Commands.size(), 15u);
}

} // namespace

// Bytes after the last record are no part of the game's reading, but a dump
// and a build give the file back byte for byte with them.
TEST(ContentTools, BytesAfterTheLastRecordComeBack) {
    std::string dir = MakeTempDir();
    StoryEvent e;
    e.Name = "e";
    AppendCommand(&e, 0x07000001, {'h', 'i', 0});
    std::list<StoryEvent> events;
    events.push_back(std::move(e));
    ItemFile items;
    items.Records.emplace_back().Name = "i";
    GatherFile gather;
    gather.Records.emplace_back().Name = "p";
    struct Case {
        const char* format;
        const char* dump;
        const char* build;
        std::vector<uint8_t> bytes;
        bool dumpToStdout;
    } cases[] = {
        {"sty", "decompile", "compile", StoryFileBytes(0, events), true},
        {"prop", "dump", "build", ItemFileBytes(items), true},
        {"vg", "dump", "build", GatherFileBytes(gather), true},
    };
    for (Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        // The leading zero byte shows that the tail is kept as raw bytes: it has to appear in the
        // dump as 00, not be taken for padding or an end.
        for (uint8_t b : {0x00, 0x01, 0xFF, 0x7E})
            bytes.push_back(b);
        std::string file = dir + "/" + c.format + ".bin", text = dir + "/" + c.format + ".txt";
        WriteBytes(file, bytes);
        RunResult dump = Tool({c.format, c.dump, file});
        ASSERT_EQ(dump.exitCode, 0) << c.format << ": " << dump.err;
        EXPECT_NE(dump.out.find("trailing 0001FF7E"), std::string::npos) << dump.out;
        WriteTextFile(text, dump.out);
        ASSERT_EQ(Tool({c.format, c.build, text, file + ".again"}).exitCode, 0) << c.format;
        EXPECT_EQ(ReadBytes(file + ".again"), bytes) << c.format;
    }
}
