// Damaged files: every truncation and lying counts and lengths at every
// position. None may crash, read past the end or allocate more than the
// file could hold (the sanitizer build runs these); each is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "game/gather.h"
#include "game/gather_file.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/settings.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "tests/game/fixtures.h"
#include "tests/support/support.h"

namespace {

// As signed 32-bit numbers these are -1, the largest value, the smallest value and 1048576. The
// last passes a sign check, so only a comparison with the bytes that are left can catch it.
const uint32_t Lies[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00100000u};

// Calls check with a copy of bytes in which 4 bytes at every position hold
// each lying value.
template <typename F> void ForEveryLie(const std::vector<uint8_t>& bytes, F check) {
    // Positions advance by one byte, not four, so a lie also straddles neighbouring fields. Adding
    // 4 to at, rather than subtracting it from the unsigned size, keeps input shorter than 4 bytes
    // from wrapping round. Ten bytes give positions 0 to 6, so 28 calls.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        for (uint32_t lie : Lies) {
            // A fresh copy each time, so that every call sees exactly one lie.
            std::vector<uint8_t> copy = bytes;
            std::memcpy(&copy[at], &lie, 4);
            check(copy);
        }
}

ItemFile SmallItems() {
    ItemFile f = MakeItemFile({{"甲", {"乙", "丙"}}, {"乙"}});
    f.Records[0].Description = "desc";
    return f;
}

// The record p is reused: river keeps forest's Second and its first entry, so the two records hold
// two entries and one.
GatherFile SmallGather() {
    GatherFile f;
    GatherFileRecord p;
    p.Name = "forest";
    p.Second = "s";
    p.Entries.push_back({"a", 30, {}});
    p.Entries.push_back({"bb", 50, {}});
    f.Records.push_back(p);
    p.Name = "river";
    p.Entries.pop_back();
    f.Records.push_back(p);
    return f;
}

TEST(BadInput, EveryTruncationOfATableIsRefused) {
    std::vector<uint8_t> items = ItemFileBytes(SmallItems());
    ItemFile itemOut;
    // The whole file must parse first; otherwise the refusals below could have a cause other than
    // the cut.
    ASSERT_TRUE(ParseItemFile(items, &itemOut));
    ASSERT_EQ(itemOut.Records.size(), 2u);
    for (size_t n = 0; n < items.size(); ++n) {
        std::vector<uint8_t> cut(items.begin(), items.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_FALSE(ParseItemFile(cut, &itemOut)) << n;
    }
    std::vector<uint8_t> vg = GatherFileBytes(SmallGather());
    GatherFile gatherOut;
    ASSERT_TRUE(ParseGatherFile(vg, &gatherOut));
    for (size_t n = 0; n < vg.size(); ++n) {
        std::vector<uint8_t> cut(vg.begin(), vg.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_FALSE(ParseGatherFile(cut, &gatherOut)) << n;
    }
    GameSettingsRecord s{};
    std::vector<uint8_t> settings = GameSettingsBytes(s);
    for (size_t n = 0; n < settings.size(); ++n) {
        std::vector<uint8_t> cut(settings.begin(), settings.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_FALSE(ParseGameSettings(cut, &s)) << n;
    }
}

TEST(BadInput, LyingCountsAndLengthsNeverCrash) {
    ItemFile itemOut;
    ForEveryLie(ItemFileBytes(SmallItems()), [&](const std::vector<uint8_t>& b) {
        // A lie that lands in text or in a plain number can leave a well-formed file, so
        // acceptance is no failure here; only the record count is bounded.
        if (ParseItemFile(b, &itemOut)) {
            EXPECT_LE(itemOut.Records.size(), 2u);
        }
    });
    GatherFile gatherOut;
    ForEveryLie(GatherFileBytes(SmallGather()), [&](const std::vector<uint8_t>& b) {
        if (ParseGatherFile(b, &gatherOut)) {
            EXPECT_LE(gatherOut.Records.size(), 2u);
        }
    });
}

TEST(BadInput, LoadersShowOneMessageAndKeepTheirTablesForEveryCut) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(SetGameDirectory(dir));
    PlatformScriptAnswer(IDOK);
    std::vector<uint8_t> good = ItemFileBytes(MakeItemFile({{"留"}}));
    WriteGameBytes(dir, "prop.pro", good);
    LoadItemTable("prop.pro");
    ASSERT_EQ(CountItems(), 1);
    // These two records differ from the single one already loaded, so a count of 1 below means the
    // old table stayed. In the loop, a jump of 97 starts at size - 200 at the latest and lands at
    // size - 103 or before, so at least the last 103 lengths are all tried.
    std::vector<uint8_t> items = ItemFileBytes(SmallItems());
    // Every cut in the headers and strings, then a sample through the icons.
    for (size_t n = 0; n < items.size(); n += n < 200 || n + 200 > items.size() ? 1 : 97) {
        WriteGameBytes(
            dir, "cut.pro",
            std::vector<uint8_t>(items.begin(), items.begin() + static_cast<ptrdiff_t>(n)));
        size_t before = PlatformMessageLog().size();
        LoadItemTable("cut.pro");
        EXPECT_EQ(PlatformMessageLog().size(), before + 1) << n;
        EXPECT_EQ(CountItems(), 1) << n;
    }
    WriteGameBytes(dir, "vg.vg", GatherFileBytes(SmallGather()));
    LoadGatherTable("vg.vg");
    // The pointer is kept to compare identity: a table emptied by a refused load would give null.
    const GatherPlace* river = FindGatherPlace("river");
    ASSERT_NE(river, nullptr);
    std::vector<uint8_t> vg = GatherFileBytes(SmallGather());
    for (size_t n = 0; n < vg.size(); ++n) {
        WriteGameBytes(dir, "cut.vg",
                       std::vector<uint8_t>(vg.begin(), vg.begin() + static_cast<ptrdiff_t>(n)));
        LoadGatherTable("cut.vg");
        EXPECT_EQ(FindGatherPlace("river"), river) << n;
    }
    // Both tables outlive the test body, so they are released here for whatever test runs next.
    FreeItemTable();
    FreeGatherTable();
}

} // namespace
