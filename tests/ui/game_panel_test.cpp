// The port's boxes in the game folder's own art: the yes/no dialog's
// parchment and the dialogue box read from the folder once, without a
// message box, or drawn panels when the folder lacks them; a box of one line
// of text holds its text inside.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/image_archive.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "tests/display/display_fixture.h"
#include "tests/support/support.h"
#include "ui/game_panel.h"

namespace {

// A w x h picture of one colour (blue, green, red), opaque.
ImageArchiveImage Solid(const char* utf8, int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    ImageArchiveImage im;
    im.Name = Big5FromUtf8(utf8);
    im.Width = w;
    im.Height = h;
    im.Pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < im.Pixels.size(); i += 4) {
        im.Pixels[i] = b, im.Pixels[i + 1] = g, im.Pixels[i + 2] = r;
        im.Pixels[i + 3] = 255;
    }
    return im;
}

class GamePanel : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDisplay(32);
        dir = MakeTempDir();
        std::filesystem::create_directories(dir + "/img");
        ASSERT_TRUE(SetGameDirectory(dir));
        ForgetGamePanelArt();
    }
    void TearDown() override {
        ForgetGamePanelArt();
        StopDisplay();
    }
    void WriteArt(const std::string& archive, const ImageArchiveImage& image) {
        std::vector<uint8_t> bytes = WriteImageArchive(false, {image});
        ASSERT_TRUE(WriteHostFileAtomic(dir + "/img/" + archive, bytes.data(), bytes.size()));
    }
    std::string dir;
};

} // namespace

TEST_F(GamePanel, TheFoldersOwnArtIsReadOnce) {
    WriteArt("yesno.im4", Solid("是否底", 120, 60, 200, 230, 240));
    WriteArt("story.im4", Solid("對話框底", 200, 60, 40, 60, 90));
    size_t before = PlatformMessageLog().size();
    const PanelArt& parchment = GamePanelArt(GamePanelLook::Parchment);
    EXPECT_EQ(parchment.Width, 120);
    EXPECT_EQ(parchment.Fill[0], 240);
    EXPECT_TRUE(PanelIsLight(parchment));
    const PanelArt& dialogue = GamePanelArt(GamePanelLook::Dialogue);
    EXPECT_EQ(dialogue.Width, 200);
    EXPECT_FALSE(PanelIsLight(dialogue));
    // Read once: the art stays when the file goes.
    std::filesystem::remove(dir + "/img/yesno.im4");
    EXPECT_EQ(GamePanelArt(GamePanelLook::Parchment).Width, 120);
    EXPECT_EQ(PlatformMessageLog().size(), before);
}

TEST_F(GamePanel, AFolderWithoutTheArtGetsTheDrawnPanelsAndNoMessage) {
    size_t before = PlatformMessageLog().size();
    EXPECT_EQ(GamePanelArt(GamePanelLook::Parchment).Corner, 0);
    EXPECT_TRUE(PanelIsLight(GamePanelArt(GamePanelLook::Parchment)));
    EXPECT_EQ(GamePanelArt(GamePanelLook::Dialogue).Corner, 0);
    EXPECT_FALSE(PanelIsLight(GamePanelArt(GamePanelLook::Dialogue))) << "white text reads on it";
    EXPECT_EQ(PlatformMessageLog().size(), before);
}

TEST_F(GamePanel, ALineOfTextStandsInsideItsBox) {
    PanelPicture box = MakeTextPanel(B5("快速存檔完成"), GamePanelLook::Parchment);
    const PanelArt& art = GamePanelArt(GamePanelLook::Parchment);
    ASSERT_GT(box.Width, 60);
    ASSERT_GT(box.Height, 16);
    // The ink lies inside the frame, and there is ink.
    int ink = 0, outside = 0;
    for (int y = 0; y < box.Height; ++y)
        for (int x = 0; x < box.Width; ++x) {
            const uint8_t* p = &box.Pixels[(static_cast<size_t>(y) * box.Width + x) * 4];
            bool inked = p[3] == 255 && (p[2] != art.Top[0] || p[1] != art.Top[1]) &&
                         x >= art.Inset[0] && y >= art.Inset[1] && x < box.Width - art.Inset[2] &&
                         y < box.Height - art.Inset[3];
            bool frame = x < art.Inset[0] || y < art.Inset[1] || x >= box.Width - art.Inset[2] ||
                         y >= box.Height - art.Inset[3];
            ink += inked;
            outside += frame && p[3] == 255 && p[2] < 150 && p[2] != art.Frame[0];
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(outside, 0) << "no text on the frame";
}
