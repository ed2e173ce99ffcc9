// The reader of compiled catalogues: msgfmt's files, both byte orders, and
// every kind of damage refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lang/mo_file.h"
#include "tests/lang/catalogue_fixture.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& path) {
    std::string text = ReadTextFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Find(const MoCatalogue& c, const char* context, const char* id) {
    const std::string_view* t = FindTranslation(c, context, id);
    return t ? std::string(*t) : "<none>";
}

// A catalogue of the given (key, value) pairs written by hand, in either
// byte order, so that its tables can be damaged at will.
std::vector<uint8_t> HandMade(const std::vector<std::pair<std::string, std::string>>& entries,
                              bool bigEndian) {
    // A 28-byte header, two tables of 8 bytes per entry, then the strings. Both tables are
    // reserved here because put only overwrites bytes that exist; with two entries the first
    // string lands at 28 + 32 = 60.
    std::vector<uint8_t> out(28 + entries.size() * 16);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<size_t>(i)] =
                static_cast<uint8_t>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
    };
    auto n = static_cast<uint32_t>(entries.size());
    // The magic number goes through put too, so its own byte order tells the reader how to read
    // the rest.
    put(0, 0x950412de);
    put(4, 0);
    put(8, n);
    // The keys' table comes right after the header, the values' table after it: at 28 and 44 for
    // two entries.
    put(12, 28);
    put(16, 28 + 8 * n);
    for (size_t i = 0; i < entries.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::string& s = side ? entries[i].second : entries[i].first;
            // Each table entry is a length, without the closing zero, and an offset. The offset is
            // the size of out before the string is appended, so both must be written first.
            put(28 + side * 8 * n + 8 * i, static_cast<uint32_t>(s.size()));
            put(28 + side * 8 * n + 8 * i + 4, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
    }
    return out;
}

TEST(MoFile, ReadsWhatMsgfmtWrites) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(WriteCatalogue(
        dir + "/a.mo", PoEntry("", "Quit?", "Beenden?") +
                           PoEntry("story.sty|Day 1|1", "你好\\n世界", "Hello\\nworld") +
                           PoEntry("other", "你好\\n世界", "Hi") + PoEntry("", "untranslated", "") +
                           "\nmsgid \"one fox\"\nmsgid_plural \"%d foxes\"\n"
                           "msgstr[0] \"ein Fuchs\"\nmsgstr[1] \"%d Füchse\"\n"));
    MoCatalogue c;
    std::string error;
    ASSERT_TRUE(ReadMoCatalogue(Bytes(dir + "/a.mo"), &c, &error)) << error;
    EXPECT_EQ(Find(c, "", "Quit?"), "Beenden?");
    // msgfmt turns the PO escape into a real line feed, so the lookup uses one.
    EXPECT_EQ(Find(c, "story.sty|Day 1|1", "你好\n世界"), "Hello\nworld");
    EXPECT_EQ(Find(c, "other", "你好\n世界"), "Hi");
    EXPECT_EQ(Find(c, "", "你好\n世界"), "<none>") << "a context is part of the key";
    // msgfmt leaves out entries whose msgstr is empty.
    EXPECT_EQ(Find(c, "", "untranslated"), "<none>");
    // A plural entry's key and value each hold several forms parted by zero bytes; the singular
    // alone finds it and gives the first form.
    EXPECT_EQ(Find(c, "", "one fox"), "ein Fuchs");
}

TEST(MoFile, BothByteOrders) {
    for (bool big : {false, true}) {
        MoCatalogue c;
        std::string error;
        // The byte 4 joins context and id in a stored key, so "a\4b" is found as context "a", id
        // "b".
        ASSERT_TRUE(ReadMoCatalogue(
            HandMade({{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"a\4b", "c"}}, big), &c,
            &error))
            << error;
        EXPECT_EQ(Find(c, "a", "b"), "c");
    }
}

TEST(MoFile, DamageIsRefusedWhole) {
    std::vector<uint8_t> good = HandMade({{"", "charset=UTF-8\n"}, {"key", "value"}}, false);
    // Each call damages one byte of a fresh copy, so every case has a single fault.
    auto with = [&](size_t at, uint8_t byte) {
        std::vector<uint8_t> b = good;
        b[at] = byte;
        return b;
    };
    // The file is little-endian, so the last byte of a field is its highest: byte 11 makes the
    // count 0x40000002. Byte 41 belongs to the offset of "key", which goes from 76 to 0x7F4C in a
    // file of 86 bytes; byte 37 belongs to its length.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"too short for the header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"not a catalogue", with(0, 0x00)},
        {"a revision from the future", with(7, 0x05)},
        {"a count larger than the file", with(11, 0x40)},
        {"a table past the end", with(15, 0x7F)},
        {"a string past the end", with(28 + 8 + 4 + 1, 0x7F)},
        {"a length past the end", with(28 + 8 + 1, 0x7F)},
        {"a string without its zero", with(good.size() - 1, 'x')},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"another charset",
         HandMade({{"", "Content-Type: text/plain; charset=BIG5\n"}, {"a", "b"}}, false)},
    };
    for (const Case& c : cases) {
        MoCatalogue out;
        std::string error;
        EXPECT_FALSE(ReadMoCatalogue(c.bytes, &out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Entries that were sound before the damage must not be left behind either.
        EXPECT_TRUE(out.translations.empty()) << c.what;
    }
    MoCatalogue big;
    std::string error;
    EXPECT_FALSE(ReadMoCatalogue(std::vector<uint8_t>(MO_FILE_MAX_BYTES + 1), &big, &error));
}

} // namespace
