// The save slots: a file written byte by byte as the format lays it out
// loads, our writer gives back the same bytes, damaged files of every kind
// are refused, held counts of 0 are not written, and a save stopped at any
// step of its write leaves a slot that loads the old game or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "game/byte_reader.h"
#include "game/game_state.h"
#include "game/items.h"
#include "game/save_file.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "tests/game/fixtures.h"
#include "tests/support/support.h"

namespace {

void Le32(std::vector<uint8_t>* b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b->push_back(uint8_t(v >> (8 * i)));
}

// Appends a fixed-size text field: the Big5 text, its zero, then fill bytes
// (which the game does not read).
void Field(std::vector<uint8_t>* b, const std::string& utf8, size_t size, uint8_t fill = 0) {
    std::string big5 = Big5FromUtf8(utf8);
    ASSERT_LT(big5.size(), size);
    b->insert(b->end(), big5.begin(), big5.end());
    b->push_back(0);
    b->insert(b->end(), size - big5.size() - 1, fill);
}

void Record(std::vector<uint8_t>* b, const std::string& name, int32_t held) {
    Le32(b, static_cast<uint32_t>(name.size()));
    b->insert(b->end(), name.begin(), name.end());
    Le32(b, static_cast<uint32_t>(held));
}

// A save as another program would have written it: every offset by hand,
// garbage after the zeros of the texts, and the tail of a longer earlier
// save left behind the records (a writer that did not truncate its file).
std::vector<uint8_t> ForeignSave() {
    std::vector<uint8_t> b;
    Field(&b, "阿狸", 128, 0xCD); // header name
    for (uint32_t v : {7u, 1999u, 12u, 31u, 23u, 59u})
        Le32(&b, v); // level, year, month, day, hour, minute
    EXPECT_EQ(b.size(), 152u);
    Field(&b, "阿狸", 64, 0xEE);
    Field(&b, "找藥草", 256);
    Field(&b, "市集", 256);
    Field(&b, "早晨", 256, 0x11);
    EXPECT_EQ(b.size(), 152u + 832);
    // ManaLevel, Mana, Fame, Charm, Sin, Money, Book, Month, Hour, Day, DayCount
    for (int32_t v : {7, 1234, 56, 78, 9, 4321, 1, 4, 13, 2, 33})
        Le32(&b, static_cast<uint32_t>(v));
    for (int i = 0; i < 212; ++i)
        b.push_back(uint8_t(i));
    EXPECT_EQ(b.size(), 152u + 1088);
    for (int i = 0; i < 120; ++i) {
        uint16_t flag = i == 61 ? 3 : i == 119 ? 0xFFFF : i == 5 ? 0x0102 : 0;
        b.push_back(uint8_t(flag));
        b.push_back(uint8_t(flag >> 8));
    }
    EXPECT_EQ(b.size(), 1480u);
    Le32(&b, 4);
    Record(&b, Big5FromUtf8("藥草"), 12);
    Record(&b, "", 5);                       // empty: skipped
    Record(&b, Big5FromUtf8("不存在"), 9);   // not in the table: skipped
    Record(&b, Big5FromUtf8("蘑菇"), 70000); // held counts are 32-bit
    b.insert(b.end(), {0xAA, 0xBB, 0xCC});
    return b;
}

class SaveFileTest : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
        WriteGameBytes(dir, "prop.pro",
                       ItemFileBytes(MakeItemFile({{"藥草"}, {"蘑菇"}, {"露水"}, {"松果"}})));
        LoadItemTable("prop.pro");
        ASSERT_EQ(CountItems(), 4);
    }
    void TearDown() override {
        SetAtomicWriteHook(nullptr);
        FreeItemTable();
    }
    int32_t Held(const char* utf8) { return FindItem(Big5FromUtf8(utf8))->Held; }
};

TEST_F(SaveFileTest, AForeignSaveLoadsFieldByField) {
    std::vector<uint8_t> bytes = ForeignSave();
    SaveFile f;
    ASSERT_TRUE(ParseSaveFile(bytes, &f));
    EXPECT_STREQ(f.Header.Name, Big5FromUtf8("阿狸").c_str());
    EXPECT_EQ(f.Header.Level, 7);
    EXPECT_EQ(f.Header.Year, 1999);
    EXPECT_EQ(f.Header.Minute, 59);
    ASSERT_EQ(f.Items.size(), 4u);
    EXPECT_EQ(f.Trailing, std::vector<uint8_t>({0xAA, 0xBB, 0xCC}));

    FindItem(Big5FromUtf8("露水"))->Held = 3; // dropped by the load
    ApplySaveFile(f);
    EXPECT_STREQ(GameState.FoxName, Big5FromUtf8("阿狸").c_str());
    EXPECT_STREQ(GameState.TaskName, Big5FromUtf8("找藥草").c_str());
    EXPECT_STREQ(GameState.SavedPlace, Big5FromUtf8("市集").c_str());
    EXPECT_STREQ(GameState.SavedEvent, Big5FromUtf8("早晨").c_str());
    EXPECT_EQ(GameState.ManaLevel, 7);
    EXPECT_EQ(GameState.Mana, 1234);
    EXPECT_EQ(GameState.Fame, 56);
    EXPECT_EQ(GameState.Charm, 78);
    EXPECT_EQ(GameState.Sin, 9);
    EXPECT_EQ(GameState.Money, 4321);
    EXPECT_EQ(GameState.Book, 1);
    EXPECT_EQ(GameState.Month, 4);
    EXPECT_EQ(GameState.Hour, 13);
    EXPECT_EQ(GameState.Day, 2);
    EXPECT_EQ(GameState.DayCount, 33);
    EXPECT_EQ(GameState.Reserved[211], 211);
    EXPECT_EQ(StoryFlags[61], 3);
    EXPECT_EQ(StoryFlags[119], 0xFFFF);
    EXPECT_EQ(StoryFlags[5], 0x0102);
    EXPECT_EQ(StoryFlags[0], 0);
    EXPECT_EQ(Held("藥草"), 12);
    EXPECT_EQ(Held("蘑菇"), 70000);
    EXPECT_EQ(Held("露水"), 0);
    EXPECT_EQ(Held("松果"), 0);

    // Written back, every byte is where it was.
    EXPECT_EQ(SaveFileBytes(f), bytes);
}

TEST_F(SaveFileTest, TextsWithoutTheirZeroAreCutAtTheFieldsEnd) {
    SaveFile f;
    std::memset(f.State.SavedPlace, 'p', sizeof f.State.SavedPlace);
    std::memset(f.State.SavedEvent, 'e', sizeof f.State.SavedEvent);
    ApplySaveFile(f);
    EXPECT_EQ(strnlen(GameState.SavedPlace, 256), 255u);
    EXPECT_EQ(strnlen(GameState.SavedEvent, 256), 255u);
}

TEST_F(SaveFileTest, OnlyItemsHeldMoreThanZeroTimesAreWrittenInTableOrder) {
    ClearItemCounts();
    FindItem(Big5FromUtf8("藥草"))->Held = 2;
    FindItem(Big5FromUtf8("蘑菇"))->Held = 0;
    FindItem(Big5FromUtf8("露水"))->Held = -4;
    FindItem(Big5FromUtf8("松果"))->Held = 1;
    SaveFile f;
    CaptureRunningGame(&f);
    ASSERT_EQ(f.Items.size(), 2u);
    // The table runs from the file's last item to its first.
    EXPECT_EQ(f.Items[0].Name, Big5FromUtf8("松果"));
    EXPECT_EQ(f.Items[1].Name, Big5FromUtf8("藥草"));
    std::vector<uint8_t> bytes = SaveFileBytes(f);
    ByteReader r(bytes);
    r.Skip(1480);
    EXPECT_EQ(r.U32(), 2u);
    ApplySaveFile(f);
    EXPECT_EQ(Held("蘑菇"), 0);
    EXPECT_EQ(Held("露水"), 0);
    EXPECT_EQ(Held("松果"), 1);
}

TEST_F(SaveFileTest, DamagedFilesAreRefusedWhole) {
    std::vector<uint8_t> good = ForeignSave();
    auto with = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    auto cut = [&](size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
    };
    std::vector<uint8_t> longName(SAVE_FIXED_BYTES, 0);
    longName[1480] = 1;
    Record(&longName, std::string(256, 'a'), 1);
    std::vector<uint8_t> huge(SAVE_FILE_MAX_BYTES + 1, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t listedLevel; // what the slot list shows: the file's own header
    } cases[] = {
        {"empty", {}, 0},
        {"cut inside the header", cut(100), 0},
        {"cut at the fixed part", cut(SAVE_FIXED_BYTES - 1), 7},
        {"cut inside an item record's length", cut(SAVE_FIXED_BYTES + 2), 7},
        {"cut inside an item record's name", cut(SAVE_FIXED_BYTES + 6), 7},
        {"cut inside an item record's count", cut(SAVE_FIXED_BYTES + 4 + 4 + 2), 7},
        {"an item count past the end", with(1480, 5), 7},
        {"a lying item count", with(1480, 0xFFFFFFFF), 7},
        {"a name length past the end", with(SAVE_FIXED_BYTES, 200), 7},
        {"a huge name length", with(SAVE_FIXED_BYTES, 0x7FFFFFFF), 7},
        {"a name of 256 bytes", longName, 0},
        {"larger than any save", huge, 0},
    };
    for (const Case& c : cases) {
        SaveFile f;
        f.Header.Level = 99;
        EXPECT_FALSE(ParseSaveFile(c.bytes, &f)) << c.what;
        EXPECT_EQ(f.Header.Level, 99) << c.what << ": the output is left alone";
        WriteGameBytes(dir, "f04.sav", c.bytes);
        EXPECT_EQ(ReadSaveSlot(4, &f), SLOT_DAMAGED) << c.what;
        EXPECT_EQ(ReadSaveSlotHeader(4).Level, c.listedLevel) << c.what;
    }
    std::vector<uint8_t> fixed(SAVE_FIXED_BYTES, 0);
    SaveFile f;
    EXPECT_TRUE(ParseSaveFile(fixed, &f)) << "no items at all";
    EXPECT_TRUE(f.Items.empty());
}

TEST_F(SaveFileTest, ADamagedSlotLoadsItsSoundBackup) {
    SaveFile a, b;
    a.Header.Level = 1;
    b.Header.Level = 2;
    SaveFile out;
    EXPECT_EQ(ReadSaveSlot(2, &out), SLOT_EMPTY);
    ASSERT_TRUE(WriteSaveSlot(2, SaveFileBytes(a)));
    EXPECT_FALSE(GameFileExists("f02.sav.bak")) << "nothing to keep before the first save";
    ASSERT_TRUE(WriteSaveSlot(2, SaveFileBytes(b)));
    ASSERT_EQ(ReadSaveSlot(2, &out), SLOT_SOUND);
    EXPECT_EQ(out.Header.Level, 2);
    // The file is damaged from outside: the backup holds the save before.
    WriteGameBytes(dir, "f02.sav", {1, 2, 3});
    ASSERT_EQ(ReadSaveSlot(2, &out), SLOT_FROM_BACKUP);
    EXPECT_EQ(out.Header.Level, 1);
    EXPECT_EQ(ReadSaveSlotHeader(2).Level, 1);
    // Saving over the damaged file keeps the sound backup.
    SaveFile c;
    c.Header.Level = 3;
    ASSERT_TRUE(WriteSaveSlot(2, SaveFileBytes(c)));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadGameFile("f02.sav.bak", 1 << 20, &kept));
    EXPECT_EQ(kept, SaveFileBytes(a));
    // Both damaged: nothing loads.
    WriteGameBytes(dir, "f02.sav", {1});
    WriteGameBytes(dir, "f02.sav.bak", {1});
    EXPECT_EQ(ReadSaveSlot(2, &out), SLOT_DAMAGED);
}

TEST_F(SaveFileTest, ASlotThatCannotBeWrittenReportsFailureAndKeepsTheOldSave) {
    SaveFile a;
    a.Header.Level = 5;
    ASSERT_TRUE(WriteSaveSlot(1, SaveFileBytes(a)));
    // A folder where the backup belongs: the backup cannot be written, so
    // neither is the save.
    std::filesystem::create_directory(dir + "/f01.sav.bak");
    SaveFile b;
    b.Header.Level = 6;
    EXPECT_FALSE(WriteSaveSlot(1, SaveFileBytes(b)));
    SaveFile out;
    ASSERT_EQ(ReadSaveSlot(1, &out), SLOT_SOUND);
    EXPECT_EQ(out.Header.Level, 5);
    // A folder in the slot's own place.
    std::filesystem::create_directory(dir + "/f03.sav");
    EXPECT_FALSE(WriteSaveSlot(3, SaveFileBytes(b)));
}

// A loaded calendar is held to what any game reaches; the stats, which a
// game can take to their 32-bit limits, are loaded as they are.
TEST_F(SaveFileTest, ALoadedCalendarIsHeldToWhatAGameReaches) {
    struct Case {
        int32_t hour, day, count;
        int32_t toHour, toDay, toCount;
    } cases[] = {
        {13, 2, 33, 13, 2, 33},
        {INT32_MAX, INT32_MAX, INT32_MAX, SAVE_HOUR_LIMIT, SAVE_DAY_LIMIT, SAVE_DAY_LIMIT},
        {INT32_MIN, INT32_MIN, INT32_MIN, -SAVE_HOUR_LIMIT, -SAVE_DAY_LIMIT, -SAVE_DAY_LIMIT},
        {-3, 0, -1, -3, 0, -1},
    };
    for (const Case& c : cases) {
        SaveFile f;
        f.State.Hour = c.hour;
        f.State.Day = c.day;
        f.State.DayCount = c.count;
        f.State.Money = INT32_MAX;
        f.State.Sin = INT32_MIN;
        ApplySaveFile(f);
        EXPECT_EQ(GameState.Hour, c.toHour);
        EXPECT_EQ(GameState.Day, c.toDay);
        EXPECT_EQ(GameState.DayCount, c.toCount);
        EXPECT_EQ(GameState.Money, INT32_MAX);
        EXPECT_EQ(GameState.Sin, INT32_MIN);
    }
}

// Stops the write at the stop-th step reached (0: never).
int StopAt = 0, StepsSeen = 0;
bool StopHook(int) {
    return ++StepsSeen != StopAt;
}

TEST_F(SaveFileTest, ASaveStoppedAtAnyStepLeavesTheOldGameOrTheNew) {
    SaveFile a;
    a.Header.Level = 1;
    a.Items = {{"a", 1}};
    ASSERT_TRUE(WriteSaveSlot(0, SaveFileBytes(a)));
    SetAtomicWriteHook(StopHook);
    // Every step of a save over an existing slot (its backup is a link
    // made in one step).
    StepsSeen = 0;
    StopAt = 0;
    SaveFile b = a;
    b.Header.Level = 2;
    ASSERT_TRUE(WriteSaveSlot(0, SaveFileBytes(b)));
    const int steps = StepsSeen;
    EXPECT_EQ(steps, 5);

    // A few hundred saves in a row, each stopped at a step picked in turn
    // or let through; the slot always loads, and loads the last save that
    // went through or the one that was stopped.
    uint32_t lastDone = 2;
    for (uint32_t n = 3; n < 400; ++n) {
        SaveFile next;
        next.Header.Level = static_cast<int32_t>(n);
        next.Items.assign(n % 7, {"item", static_cast<int32_t>(n)});
        StepsSeen = 0;
        StopAt = static_cast<int>((n * 7) % (steps + 3)); // 0 and past the end: no stop
        bool done = WriteSaveSlot(0, SaveFileBytes(next));
        EXPECT_EQ(done, StopAt == 0 || StopAt > steps) << n;
        SaveFile out;
        SlotReadResult r = ReadSaveSlot(0, &out);
        ASSERT_TRUE(r == SLOT_SOUND || r == SLOT_FROM_BACKUP) << "save " << n << " step " << StopAt;
        uint32_t level = static_cast<uint32_t>(out.Header.Level);
        EXPECT_TRUE(level == n || level == lastDone) << "save " << n << " step " << StopAt;
        if (level == n) lastDone = n;
    }
}

// The same with real deaths: a child process saves into the slot as fast as
// it can and is killed at a random moment, a couple of hundred times.
TEST_F(SaveFileTest, ASaveKilledAtARandomMomentLeavesASlotThatLoads) {
    std::mt19937 random(12345);
    int32_t level = 1;
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int32_t n = level;; ++n) {
                SaveFile f;
                f.Header.Level = n;
                f.Items.assign(static_cast<size_t>(n % 50), {"item", n});
                WriteSaveSlot(9, SaveFileBytes(f));
            }
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        SaveFile out;
        SlotReadResult r = ReadSaveSlot(9, &out);
        if (r == SLOT_EMPTY) continue; // killed before the first save was in place
        ASSERT_TRUE(r == SLOT_SOUND || r == SLOT_FROM_BACKUP) << "round " << round;
        EXPECT_GE(out.Header.Level, level - 1) << "round " << round;
        level = out.Header.Level + 1;
    }
    EXPECT_GT(level, 1) << "no save ever went through";
    // The next save removes the temporary files the kills left.
    ASSERT_TRUE(WriteSaveSlot(9, SaveFileBytes(SaveFile{})));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".yunmira-"), std::string::npos) << e.path();
}

} // namespace
