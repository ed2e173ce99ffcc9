// The seen pages: their keys tell a changed text from the same one, the file
// reads back what was written and refuses every kind of damage, and a write
// stopped at any step or killed at a random moment leaves a file that reads
// back the pages of the last write or of the one before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "platform/files.h"
#include "story/seen_pages.h"
#include "tests/support/support.h"

namespace {

// Marks pages as seen, saves and reloads them, and damages or interrupts the file in between. The
// set of seen pages lives in memory for the whole process: MarkPageSeen adds to it, SaveSeenPages
// writes it out, and LoadSeenPages replaces it with what the file holds. The fixture points
// XDG_DATA_HOME and the game directory at separate folders under one temporary root, and must do
// so before LoadSeenPages, which then finds no file and leaves the set empty. The last two tests
// break off writes, one at a chosen step through the write hook, the other by killing a child
// process.
class SeenPages : public ::testing::Test {
  protected:
    void SetUp() override {
        root = MakeTempDir();
        const char* was = std::getenv("XDG_DATA_HOME");
        // Copied because setenv may invalidate the pointer getenv returned. An unset variable is
        // kept as an empty text, which TearDown turns back into unset.
        saved = was ? was : "";
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        std::filesystem::create_directory(root + "/game");
        ASSERT_TRUE(SetGameDirectory(root + "/game"));
        LoadSeenPages();
    }
    void TearDown() override {
        // The hook is global; left in place it would go on stopping writes in later tests.
        SetAtomicWriteHook(nullptr);
        if (saved.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    std::string root, saved;
};

// Stops the write at the stop-th step reached (0: never).
int StopAt = 0, StepsSeen = 0;
// Returning false stops the write. With StopAt 3 the calls give true, true, false; the count is
// raised before comparing, so from 0 it never equals a StopAt of 0.
bool StopHook(int) {
    return ++StepsSeen != StopAt;
}

} // namespace

TEST_F(SeenPages, AKeyChangesWithTheTextTheEventTheFileAndThePage) {
    uint64_t key = SeenTextKey("story\\story.sty", "day1", "Hello AAAAAAAA.");
    // Letter case and the kind of slash do not change the key.
    EXPECT_EQ(key, SeenTextKey("STORY/Story.STY", "day1", "Hello AAAAAAAA.")) << "the same file";
    const uint64_t others[] = {
        SeenTextKey("story\\story.sty", "day1", "Hello AAAAAAAA!"),
        SeenTextKey("story\\story.sty", "day2", "Hello AAAAAAAA."),
        SeenTextKey("story\\role1.sty", "day1", "Hello AAAAAAAA."),
        // The separators keep the parts apart.
        SeenTextKey("story\\story.sty", "day1H", "ello AAAAAAAA."),
    };
    for (uint64_t other : others)
        EXPECT_NE(other, key);
    EXPECT_NE(SeenPageKey(key, 0), SeenPageKey(key, 1));
    EXPECT_EQ(SeenPageKey(key, 2), SeenPageKey(key, 2));
}

TEST_F(SeenPages, MarkedPagesAreKeptInTheFileAndReadBack) {
    EXPECT_EQ(SeenPageCount(), 0u);
    EXPECT_TRUE(SaveSeenPages()) << "nothing to write";
    EXPECT_FALSE(std::filesystem::exists(SeenPagesPath()));
    // Given out of order, with the largest 64-bit value among them, since the file has to hold
    // keys in rising order and at full width.
    for (uint64_t k : {5ull, 1ull, 0xFFFFFFFFFFFFFFFFull, 3ull})
        EXPECT_TRUE(MarkPageSeen(k));
    EXPECT_FALSE(MarkPageSeen(3)) << "marked once";
    EXPECT_TRUE(PageSeen(5));
    EXPECT_FALSE(PageSeen(4));
    ASSERT_TRUE(SaveSeenPages());
    EXPECT_EQ(SeenPagesPath(), PerGameDirectory() + "/seen-pages");
    // 12 bytes before the keys, 4 keys of 8 bytes and a hash of 8: 52 bytes.
    EXPECT_EQ(std::filesystem::file_size(SeenPagesPath()), 12u + 4 * 8 + 8);
    LoadSeenPages();
    EXPECT_EQ(SeenPageCount(), 4u);
    EXPECT_TRUE(PageSeen(0xFFFFFFFFFFFFFFFFull));
    EXPECT_FALSE(std::filesystem::exists(root + "/game/seen-pages")) << "not in the game folder";
}

TEST_F(SeenPages, ADamagedFileCountsAsNothingSeen) {
    std::vector<uint8_t> good = SeenPagesBytes({1, 2, 3});
    std::vector<uint64_t> keys;
    ASSERT_TRUE(ParseSeenPages(good, &keys));
    EXPECT_EQ(keys, (std::vector<uint64_t>{1, 2, 3}));
    auto changed = [&](size_t at, uint8_t value) { return WithByte(good, at, value); };
    // The good file is 12 + 3 * 8 + 8 = 44 bytes, so a cut to 20 leaves one key of three, and byte
    // 12 is the first byte of the first key.
    const DamagedFile cases[] = {
        {"empty", {}},
        {"cut in the keys", CutTo(good, 20)},
        {"without its hash", CutTo(good, good.size() - 8)},
        {"a byte more", WithByteMore(good)},
        {"another magic", changed(0, 'X')},
        {"another version", changed(7, 2)},
        {"a count too large", changed(11, 0x7F)},
        {"a key changed", changed(12, 9)},
        {"the hash changed", changed(good.size() - 1, good.back() ^ 1)},
        {"keys out of order", SeenPagesBytes({1, 3, 2})},
        {"a key twice", SeenPagesBytes({1, 2, 2})},
    };
    for (const DamagedFile& c : cases) {
        // A value none of the files contain, to show that a refused file leaves the caller's list
        // alone.
        keys = {7};
        EXPECT_FALSE(ParseSeenPages(c.bytes, &keys)) << c.what;
        EXPECT_EQ(keys, std::vector<uint64_t>{7}) << c.what << ": left as it was";
    }
    // Nothing has been saved in this test, so the folder may not exist yet.
    std::filesystem::create_directories(PerGameDirectory());
    std::vector<uint8_t> bad = changed(12, 9);
    WriteTextFile(SeenPagesPath(), std::string(bad.begin(), bad.end()));
    testing::internal::CaptureStderr();
    LoadSeenPages();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SeenPageCount(), 0u);
    EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
}

TEST_F(SeenPages, AWriteStoppedAtAnyStepLeavesTheOldPagesOrTheNew) {
    MarkPageSeen(1);
    // A complete write before the hook goes in, so that the first stopped one has old pages to
    // leave behind.
    ASSERT_TRUE(SaveSeenPages());
    SetAtomicWriteHook(StopHook);
    for (uint64_t n = 2; n < 60; ++n) {
        MarkPageSeen(n);
        StepsSeen = 0;
        StopAt = static_cast<int>(n % 7); // 0 and 6: no stop
        bool written = SaveSeenPages();
        EXPECT_EQ(written, StopAt == 0 || StopAt == 6) << n;
        std::vector<uint8_t> bytes;
        std::vector<uint64_t> keys;
        ASSERT_TRUE(ReadHostFile(SeenPagesPath(), 1 << 20, &bytes)) << n;
        ASSERT_TRUE(ParseSeenPages(bytes, &keys)) << "write " << n << " stopped at " << StopAt;
        // Steps 1 to 4 stop before the rename: the last write that went
        // through is there; step 5 stops after it.
        bool renamed = StopAt == 0 || StopAt >= 5;
        // Keys are in rising order and n is the largest, so the last key tells which write the
        // file holds. For n = 10 the stop is at step 3 and the file still ends with 9; for n = 12
        // it is at step 5 and 12 is there, although the save reported failure.
        EXPECT_EQ(keys.back() == n, renamed) << n;
        if (!written) {
            // StepsSeen is not reset, so it is already past StopAt and the hook lets this write
            // through. The next round can thus count on n being in the file.
            EXPECT_TRUE(SaveSeenPages()) << "written the next time";
        }
    }
}

TEST_F(SeenPages, AWriteKilledAtARandomMomentLeavesAFileThatReads) {
    // The fixed seed repeats the same delays, though where a kill lands still depends on
    // scheduling.
    std::mt19937 random(4321);
    size_t known = 0;
    for (int round = 0; round < 150; ++round) {
        // The child inherits the set its parent last loaded, so what it saves contains those pages
        // and the count cannot fall from round to round.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes a larger set each time, as fast as it can.
            for (uint64_t n = known + 1;; ++n) {
                // A block has 64 keys and n starts above the number of pages known, so blocks do
                // not repeat: with 128 known, the next is 129000 to 129063.
                for (uint64_t k = 0; k < 64; ++k)
                    MarkPageSeen(n * 1000 + k);
                SaveSeenPages();
            }
        }
        usleep(static_cast<useconds_t>(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it no longer writes while the file is
        // read.
        waitpid(child, &status, 0);
        // A child killed before its first write went through leaves no file, which is a valid
        // outcome.
        if (!std::filesystem::exists(SeenPagesPath())) continue;
        testing::internal::CaptureStderr();
        LoadSeenPages();
        // A damaged file is reported on stderr, so silence means that it was read whole.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        EXPECT_GE(SeenPageCount(), known) << "round " << round;
        known = SeenPageCount();
    }
    // Without this the test would also pass if each round had ended at the missing file.
    EXPECT_GT(known, 0u) << "no write ever went through";
}
