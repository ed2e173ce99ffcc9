// Damaged story files: every truncation and lying counts and lengths at
// every position, through the file reader and through the store's two
// loaders. None may crash; each damaged file loads nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/message_box.h"
#include "story/event_store.h"
#include "tests/support/support.h"

namespace {

// The test data for both tests in this file: three events, the second with an empty name, each
// with a text payload, an empty payload and a four-byte payload. StoryFileBytes turns them into
// file bytes. The tests cut or overwrite those bytes, then hand them to the two parsers directly
// and, through a file on disk, to the store's loaders.
std::vector<uint8_t> SmallStory() {
    std::list<StoryEvent> events;
    for (const char* name : {"one", "", "three"}) {
        StoryEvent& e = events.emplace_back();
        e.Name = name;
        e.Place = "p";
        e.RequiredItems = "a,b,";
        e.Conditions[COND_PRIORITY] = 3;
        AppendCommand(&e, 0x07100001, {'h', 'i', 0});
        AppendCommand(&e, 0x82000002, {});
        AppendCommand(&e, 0x06300001, {1, 0, 2, 0});
    }
    return StoryFileBytes(0, events);
}

// Binary mode keeps the bytes untranslated, and opening truncates, so one name can be reused for
// each damaged copy. The stream closes on return, before a loader opens the file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(BadStory, EveryTruncationIsRefusedByEveryReader) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(SetGameDirectory(dir));
    PlatformScriptAnswer(IDOK);
    ClearStoryStore();
    std::vector<uint8_t> bytes = SmallStory();
    uint32_t header = 0, count = 0;
    std::list<StoryEvent> events;
    // The undamaged bytes must pass both readers first; otherwise the refusals below would prove
    // nothing about truncation.
    ASSERT_TRUE(ParseStoryFile(bytes, &header, &events));
    ASSERT_TRUE(CheckStoryFile(bytes, &count));
    ASSERT_EQ(count, 3u);
    // Runs from the empty file up to one byte short of the whole.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
        std::list<StoryEvent> out;
        EXPECT_FALSE(ParseStoryFile(cut, &header, &out)) << n;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(CheckStoryFile(cut, &count)) << n;
        WriteBytes(dir + "/cut.sty", cut);
        size_t before = PlatformMessageLog().size();
        LoadStoryFile("cut.sty");
        EXPECT_TRUE(ResidentEvents.empty()) << n;
        // The first event is there whole for most cuts; still nothing is taken.
        EXPECT_EQ(LoadStoryEvent("cut.sty", "one", 1), nullptr) << n;
        EXPECT_EQ(LoadStoryEvent("cut.sty", nullptr, 1), nullptr) << n;
        // Three loader calls, three messages: a refusal must be reported, not just returned.
        EXPECT_EQ(PlatformMessageLog().size(), before + 3) << n;
    }
    ClearStoryStore();
}

TEST(BadStory, LyingCountsAndLengthsNeverCrash) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(SetGameDirectory(dir));
    PlatformScriptAnswer(IDOK);
    std::vector<uint8_t> bytes = SmallStory();
    // Steps by one byte, not four, so the lie also straddles neighbouring fields; memcpy allows
    // the unaligned write.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        for (uint32_t lie : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x100u, 0x4u}) {
            std::vector<uint8_t> copy = bytes;
            std::memcpy(&copy[at], &lie, 4);
            uint32_t header = 0, count = 0;
            std::list<StoryEvent> out;
            bool parsed = ParseStoryFile(copy, &header, &out);
            // A lie may land in plain data and leave the file valid, so the test demands only that
            // both readers agree.
            EXPECT_EQ(parsed, CheckStoryFile(copy, &count)) << at;
            if (parsed) {
                EXPECT_LE(out.size(), 3u);
            }
            // Only the last lie in the list gets past this line, which limits the disk writes to
            // one per position.
            if (lie != 0x4u) continue; // the loaders once per position
            ClearStoryStore();
            WriteBytes(dir + "/lie.sty", copy);
            LoadStoryFile("lie.sty");
            LoadStoryEvent("lie.sty", nullptr, 1);
            LoadStoryEvent("lie.sty", "three", 2);
        }
    ClearStoryStore();
}

} // namespace
