// The game state, the settings file, the shared image slots and the hour
// signs.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_state.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "tests/game/fixtures.h"
#include "tests/support/support.h"

namespace {

TEST(GameStateRecord, NewGameStartsOnDayOneOfMonthThree) {
    // A non-zero fill gives the zero checks below their meaning: a field that ResetGameState left
    // alone would show 0xAB bytes instead of passing by chance.
    std::memset(&GameState, 0xAB, sizeof GameState);
    ResetGameState();
    EXPECT_EQ(GameState.Month, 3);
    EXPECT_EQ(GameState.Day, 1);
    EXPECT_EQ(GameState.Hour, 5);
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(GameState.ManaLevel, 1);
    EXPECT_EQ(GameState.DayCount, 1);
    EXPECT_EQ(GameState.Mana, 0);
    EXPECT_EQ(GameState.Book, 0);
    EXPECT_EQ(GameState.FoxName[0], 0);
    for (uint8_t b : GameState.Reserved)
        EXPECT_EQ(b, 0);
}

// The index is (hour - 5) / 2 in integer arithmetic, followed by a range check against the ten
// signs. Hour 4 gives -1 / 2 = 0 and still finds a sign, hour 3 gives -2 / 2 = -1 and finds none,
// and hour 25 gives 20 / 2 = 10, one past the last index, which becomes -1.
TEST(HourSigns, IndexIsHalfTheHoursSinceFiveTruncatedTowardZero) {
    struct {
        int hour, index;
    } cases[] = {{3, -1}, {4, 0},  {5, 0},  {6, 0},  {7, 1},   {19, 7},
                 {20, 7}, {22, 8}, {23, 9}, {24, 9}, {25, -1}, {-100, -1}};
    for (auto c : cases)
        EXPECT_EQ(HourSignIndex(c.hour), c.index) << c.hour;
}

// Fills the pixels as one run of w * h * 4 bytes, which relies on rows without padding, while At
// steps by the pitch. The caller owns the surface until it destroys it or hands it to an image
// slot.
PlatformSurface* Solid(uint32_t value, int w, int h) {
    PlatformSurface* s = CreateSurface(w, h, PixelLayout::XRGB8888);
    for (int i = 0; i < w * h; ++i)
        std::memcpy(&s->pixels[static_cast<size_t>(i) * 4], &value, 4);
    return s;
}

uint32_t At(const PlatformSurface* s, int x, int y) {
    uint32_t v;
    // Copying the four bytes avoids any alignment demand on the byte buffer. The caller must keep
    // x and y inside the surface.
    std::memcpy(&v, &s->pixels[static_cast<size_t>(y) * s->pitch + x * 4], 4);
    return v;
}

TEST(HourSigns, DrawHourSignDrawsTheSignOfTheHourWithItsColourKey) {
    // Each sign is filled with its own number, so a pixel read back tells which sign was drawn:
    // 0x108 is sign 8.
    for (int i = 0; i < 10; ++i)
        HourSigns[i] = Solid(0x100 + i, 4, 4);
    // Sign 8 ("亥") has a keyed corner.
    std::memcpy(&HourSigns[8]->pixels[0], "\0\0\0\0", 4);
    HourSigns[8]->hasColorKey = true;
    HourSigns[8]->colorKey = 0;
    PlatformSurface* target = Solid(7, 10, 10);
    // (22 - 5) / 2 = 8 selects the sign with the keyed corner.
    GameState.Hour = 22;
    DrawHourSign(target, 6, 6);
    EXPECT_EQ(At(target, 6, 6), 7u); // the keyed corner
    EXPECT_EQ(At(target, 7, 6), 0x108u);
    EXPECT_EQ(At(target, 9, 9), 0x108u);
    EXPECT_EQ(At(target, 5, 5), 7u);
    // Past the edge the fast blit refuses the whole sign.
    PlatformSurface* edge = Solid(7, 10, 10);
    // A 4 by 4 sign at (8, 8) would reach x = 11 on a surface 10 wide. Clipping would still change
    // pixel (9, 9), so its old value shows that no part was drawn.
    DrawHourSign(edge, 8, 8);
    EXPECT_EQ(At(edge, 9, 9), 7u);
    DestroySurface(edge);
    PlatformSurface* reference = Solid(7, 10, 10);
    // Both hours have index -1. Comparing the whole buffers catches a stray write at any position.
    for (int hour : {25, 3}) {
        PlatformSurface* clean = Solid(7, 10, 10);
        GameState.Hour = hour;
        DrawHourSign(clean, 0, 0);
        EXPECT_EQ(clean->pixels, reference->pixels) << hour;
        DestroySurface(clean);
    }
    DestroySurface(reference);
    // Slot 0 must not keep the destroyed surface: the draw for hour 5 would read it and
    // ReleaseHourSigns would meet it again.
    DestroySurface(HourSigns[0]);
    HourSigns[0] = nullptr; // a missing sign draws nothing
    GameState.Hour = 5;
    DrawHourSign(target, 0, 0);
    EXPECT_EQ(At(target, 0, 0), 7u);
    // Slot 0 is already empty here, so this also covers a release that passes over a null slot.
    ReleaseHourSigns();
    for (PlatformSurface* s : HourSigns)
        EXPECT_EQ(s, nullptr);
    DestroySurface(target);
}

// The slots own their surfaces, so the test hands them over and destroys none itself. One or two
// slots stand for each group.
TEST(ScreenImageSlots, ReleaseEmptiesEverySlotAndASecondCallFindsNothing) {
    ScreenImages[0] = CreateSurface(2, 2, PixelLayout::XRGB8888);
    ScreenImages[31] = CreateSurface(2, 2, PixelLayout::XRGB8888);
    ScreenBackground = CreateSurface(2, 2, PixelLayout::XRGB8888);
    PanelImages[7] = CreateSurface(2, 2, PixelLayout::XRGB8888);
    DialogButtonImages[1] = CreateSurface(2, 2, PixelLayout::XRGB8888);
    DayCounterImages[0] = CreateSurface(2, 2, PixelLayout::XRGB8888);
    StoryButtonImages[1] = CreateSurface(2, 2, PixelLayout::XRGB8888);
    ReleaseScreenImages();
    EXPECT_EQ(ScreenImages[0], nullptr);
    EXPECT_EQ(ScreenImages[31], nullptr);
    EXPECT_EQ(ScreenBackground, nullptr);
    EXPECT_EQ(PanelImages[7], nullptr);
    EXPECT_EQ(DialogButtonImages[1], nullptr);
    EXPECT_EQ(DayCounterImages[0], nullptr);
    EXPECT_EQ(StoryButtonImages[1], nullptr);
    ReleaseScreenImages(); // nothing left: no double release (the sanitizer build checks)
}

// Each test gets a fresh temporary game directory, so no settings file exists until the test
// writes one. The scripted IDOK answers any message box in place of a user.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
    }
    std::string dir;
};

TEST_F(Settings, FileIsReadFieldByFieldAndFlagsAreCleared) {
    GameSettingsRecord s;
    std::memset(&s, 0, sizeof s);
    s.FontHeight = -16;
    s.Picture3Pos[1] = 33;
    s.TextRect[2] = 600;
    s.LineHeight = 24;
    s.LevelThresholds[1] = 100;
    s.LevelThresholds[255] = 9;
    std::vector<uint8_t> bytes = GameSettingsBytes(s);
    ASSERT_EQ(bytes.size(), 1072u);
    // Picture3Pos starts at offset 12 and its y is the second 32-bit value, hence 12 + 4. The low
    // byte is stored first, so 33 appears right there.
    EXPECT_EQ(bytes[12 + 4], 33); // Picture3Pos y at offset 16
    bytes.push_back(0x55);        // bytes after the settings are not read
    WriteGameBytes(dir, "faxsys.tvx", bytes);
    // A non-zero flag is planted to show that reading the settings file also clears the story
    // flags.
    StoryFlags[61] = 4;
    size_t before = PlatformMessageLog().size();
    ReadGameSettingsFile();
    EXPECT_EQ(PlatformMessageLog().size(), before);
    EXPECT_EQ(GameSettings.FontHeight, -16);
    EXPECT_EQ(GameSettings.Picture3Pos[1], 33);
    EXPECT_EQ(GameSettings.TextRect[2], 600);
    EXPECT_EQ(GameSettings.LineHeight, 24);
    EXPECT_EQ(GameSettings.LevelThresholds[255], 9);
    EXPECT_EQ(StoryFlags[61], 0);
}

TEST_F(Settings, MissingFileKeepsStartValuesSilentlyAndShortFileIsReported) {
    // A value is planted in the global record to show that the read first puts back the start
    // values, even when there is no file: it must return to 0.
    GameSettings.TextRect[0] = 5;
    size_t before = PlatformMessageLog().size();
    ReadGameSettingsFile();
    EXPECT_EQ(PlatformMessageLog().size(), before);
    EXPECT_EQ(GameSettings.LineHeight, 20);
    EXPECT_EQ(GameSettings.TextRect[0], 0);
    EXPECT_EQ(GameSettings.FontHeight, 0);
    GameSettingsRecord s;
    std::memset(&s, 0, sizeof s);
    s.LineHeight = 30;
    std::vector<uint8_t> bytes = GameSettingsBytes(s);
    // One byte less than the 1072 the record needs is enough to refuse the file.
    bytes.resize(1071);
    WriteGameBytes(dir, "faxsys.tvx", bytes);
    ReadGameSettingsFile();
    ASSERT_EQ(PlatformMessageLog().size(), before + 1);
    EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().text), "faxsys.tvx檔案格式錯誤");
    // The start value 20 stands and the file's 30 is not taken over, so a short file changes no
    // part of the layout.
    EXPECT_EQ(GameSettings.LineHeight, 20);
}

// Layout values far beyond any screen are brought inside a range where the
// screens' sums of them cannot overflow; the level table is left alone.
TEST_F(Settings, LayoutValuesAreKeptInsideASaneRange) {
    GameSettingsRecord s;
    std::memset(&s, 0, sizeof s);
    // INT32_MIN has no positive counterpart in 32 bits, so a limit check that negated the value
    // first would overflow. The font height has a limit of its own, apart from the layout limit.
    s.FontHeight = INT32_MIN;
    s.Picture2Pos[0] = INT32_MAX;
    s.Picture4Pos[1] = -40000;
    s.TextRect[0] = INT32_MIN;
    s.TextRect[2] = INT32_MAX;
    s.TextRect[3] = 440;
    // Two such values already add up to 2^31, one more than a 32-bit int can hold.
    s.LineHeight = 1 << 30;
    s.LevelThresholds[0] = INT32_MAX;
    WriteGameBytes(dir, "faxsys.tvx", GameSettingsBytes(s));
    ReadGameSettingsFile();
    EXPECT_EQ(GameSettings.FontHeight, -GAME_FONT_HEIGHT_LIMIT);
    EXPECT_EQ(GameSettings.Picture2Pos[0], GAME_LAYOUT_LIMIT);
    EXPECT_EQ(GameSettings.Picture4Pos[1], -GAME_LAYOUT_LIMIT);
    EXPECT_EQ(GameSettings.TextRect[0], -GAME_LAYOUT_LIMIT);
    EXPECT_EQ(GameSettings.TextRect[2], GAME_LAYOUT_LIMIT);
    EXPECT_EQ(GameSettings.TextRect[3], 440);
    EXPECT_EQ(GameSettings.LineHeight, GAME_LAYOUT_LIMIT);
    EXPECT_EQ(GameSettings.LevelThresholds[0], INT32_MAX);
}

} // namespace
