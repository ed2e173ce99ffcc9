// The slot's info file: the picture and play time read back as written, a
// file of another save of the slot counts as missing, every kind of damage
// is refused, and the picture is shrunk by the mean of what each pixel
// covers.
#include <gtest/gtest.h>

#include "game/slot_info.h"
#include "platform/files.h"
#include "tests/support/support.h"

namespace {

SlotInfo Picture(uint64_t ms) {
    SlotInfo info;
    info.PlayTimeMs = ms;
    info.Width = SLOT_PICTURE_WIDTH;
    info.Height = SLOT_PICTURE_HEIGHT;
    info.Rgb.resize(size_t(info.Width) * info.Height * 3);
    for (size_t i = 0; i < info.Rgb.size(); ++i)
        info.Rgb[i] = static_cast<uint8_t>(i * 7);
    return info;
}

} // namespace

TEST(SlotInfo, ReadsBackWhatWasWrittenForItsOwnSlotFile) {
    std::vector<uint8_t> slot(1484, 1), other(1484, 2);
    SlotInfo in = Picture(3723000), out;
    std::vector<uint8_t> bytes = SlotInfoBytes(in, SlotFileHash(slot));
    EXPECT_EQ(bytes.size(), 32u + in.Rgb.size() + 8);
    ASSERT_EQ(ParseSlotInfo(bytes, SlotFileHash(slot), &out), SLOT_INFO_SOUND);
    EXPECT_EQ(out.PlayTimeMs, 3723000u);
    EXPECT_EQ(out.Width, SLOT_PICTURE_WIDTH);
    EXPECT_EQ(out.Rgb, in.Rgb);
    // Beside another save of the slot (the game saved over it) it is no
    // file at all.
    EXPECT_EQ(ParseSlotInfo(bytes, SlotFileHash(other), &out), SLOT_INFO_MISSING);
    // Without a picture.
    SlotInfo timeOnly;
    timeOnly.PlayTimeMs = 5;
    bytes = SlotInfoBytes(timeOnly, SlotFileHash(slot));
    ASSERT_EQ(ParseSlotInfo(bytes, SlotFileHash(slot), &out), SLOT_INFO_SOUND);
    EXPECT_EQ(out.PlayTimeMs, 5u);
    EXPECT_EQ(out.Width, 0);
    EXPECT_TRUE(out.Rgb.empty());
}

TEST(SlotInfo, EveryKindOfDamageIsRefused) {
    std::vector<uint8_t> slot(1484, 1);
    const std::vector<uint8_t> good = SlotInfoBytes(Picture(1000), SlotFileHash(slot));
    auto changed = [&](size_t at, uint8_t value) { return WithByte(good, at, value); };
    const DamagedFile cases[] = {
        {"empty", {}},
        {"the head only", CutTo(good, 32)},
        {"cut in the picture", CutTo(good, 1000)},
        {"without its hash", CutTo(good, good.size() - 8)},
        {"a byte more", WithByteMore(good)},
        {"another magic", changed(1, 'X')},
        {"another version", changed(7, 9)},
        {"a width too large", changed(25, 0x40)},
        {"a negative height", changed(31, 0x80)},
        {"a pixel changed", changed(40, good[40] ^ 0x10)},
        {"the play time changed", changed(16, good[16] ^ 1)},
        {"the hash changed", changed(good.size() - 2, good[good.size() - 2] ^ 1)},
    };
    for (const DamagedFile& c : cases) {
        SlotInfo out;
        out.PlayTimeMs = 77;
        EXPECT_EQ(ParseSlotInfo(c.bytes, SlotFileHash(slot), &out), SLOT_INFO_DAMAGED) << c.what;
        EXPECT_EQ(out.PlayTimeMs, 77u) << c.what << ": left as it was";
    }
}

TEST(SlotInfo, IsWrittenBesideTheSlotAndMissingWithoutAFile) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(SetGameDirectory(dir));
    std::vector<uint8_t> slot(1500, 3);
    SlotInfo out;
    EXPECT_EQ(ReadSlotInfo(4, slot, &out), SLOT_INFO_MISSING);
    ASSERT_TRUE(WriteSlotInfo(4, slot, Picture(42)));
    EXPECT_TRUE(std::filesystem::exists(dir + "/f04.sav.info"));
    ASSERT_EQ(ReadSlotInfo(4, slot, &out), SLOT_INFO_SOUND);
    EXPECT_EQ(out.PlayTimeMs, 42u);
    EXPECT_EQ(SlotInfoName(10), "f10.sav.info");
    EXPECT_EQ(SlotInfoName(11), "quick.sav.info");
    WriteTextFile(dir + "/f04.sav.info", "YMSLOT");
    EXPECT_EQ(ReadSlotInfo(4, slot, &out), SLOT_INFO_DAMAGED);
}

TEST(SlotInfo, APictureIsShrunkByTheMeanOfWhatEachPixelCovers) {
    // Left half red, right half blue, and white in every other one of the
    // six columns that the last pixel covers.
    std::vector<uint8_t> rgba(640 * 480 * 4);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
            bool stripe = x >= 640 - 6 && x % 2 == 0;
            p[0] = stripe ? 255 : x < 320 ? 200 : 0;
            p[1] = stripe ? 255 : 0;
            p[2] = stripe ? 255 : x < 320 ? 0 : 200;
            p[3] = 255;
        }
    std::vector<uint8_t> small = ShrinkPicture(rgba, 640, 480);
    ASSERT_EQ(small.size(), size_t(SLOT_PICTURE_WIDTH) * SLOT_PICTURE_HEIGHT * 3);
    auto at = [&](int x, int y, int c) {
        return small[(size_t(y) * SLOT_PICTURE_WIDTH + x) * 3 + c];
    };
    EXPECT_EQ(at(0, 0, 0), 200);
    EXPECT_EQ(at(0, 0, 2), 0);
    EXPECT_EQ(at(80, 40, 0), 0);
    EXPECT_EQ(at(80, 40, 2), 200);
    // The stripes: half white, half blue.
    EXPECT_NEAR(at(SLOT_PICTURE_WIDTH - 1, 10, 1), 128, 2);
    EXPECT_NEAR(at(SLOT_PICTURE_WIDTH - 1, 10, 2), 228, 2);
    EXPECT_TRUE(ShrinkPicture(rgba, 640, 479).empty()) << "the bytes do not match";
    EXPECT_TRUE(ShrinkPicture(std::vector<uint8_t>(100 * 50 * 4), 100, 50).empty()) << "too small";
}

TEST(SlotInfo, PlayTimeReadsAsHoursMinutesAndSeconds) {
    EXPECT_EQ(PlayTimeText(0), "0:00:00");
    EXPECT_EQ(PlayTimeText(999), "0:00:00");
    EXPECT_EQ(PlayTimeText(3723000), "1:02:03");
    EXPECT_EQ(PlayTimeText(360000000), "100:00:00");
}
