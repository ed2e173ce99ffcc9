// The message box drawn inside the game's window: its buttons, where they
// are, and its picture over the dimmed game picture.
#include <gtest/gtest.h>

#include <string>

#include "draw/message_box_picture.h"
#include "draw/surface.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/start.h"

namespace {

uint32_t At(const PlatformSurface* s, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(s->pixels.data() + static_cast<size_t>(y) * s->pitch +
                                              static_cast<size_t>(x) * 4) &
           0xFFFFFF;
}

class MessageBoxPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        PlatformScriptAnswer(IDOK);
    }
    void TearDown() override { PlatformStop(); }
};

TEST_F(MessageBoxPictureTest, ButtonsAreThoseOfTheSystemsBox) {
    struct Case {
        int buttons, count;
    } cases[] = {{1, 1}, {2, 2}, {0, 1}};
    for (const Case& c : cases) {
        MessageBoxLayout layout;
        ASSERT_TRUE(LayOutMessageBox("找不到檔案", "Yunmira", c.buttons, &layout));
        ASSERT_EQ(layout.buttonCount, c.count);
        for (int i = 0; i < c.count; ++i) {
            const int* b = layout.buttons[i];
            EXPECT_EQ(MessageBoxButtonAt(layout, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2), i);
            EXPECT_EQ(MessageBoxButtonAt(layout, b[0] - 1, b[1]), -1);
        }
        EXPECT_EQ(MessageBoxButtonAt(layout, 0, 0), -1);
        // OK is left of Cancel, and a single OK stands in the middle.
        if (c.count == 2) {
            EXPECT_LT(layout.buttons[0][2], layout.buttons[1][0]);
        } else {
            EXPECT_EQ(layout.buttons[0][0] + layout.buttons[0][2], 640);
        }
    }
}

TEST_F(MessageBoxPictureTest, ALongTextMakesATallerBox) {
    MessageBoxLayout one, many;
    ASSERT_TRUE(LayOutMessageBox("Quit?", "Yunmira", 2, &one));
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "狐";
    text += "\nend";
    ASSERT_TRUE(LayOutMessageBox(text, "Yunmira", 2, &many));
    EXPECT_GT(many.buttons[0][1], one.buttons[0][1]) << "the buttons stay below all the rows";
    EXPECT_LT(many.buttons[0][3], 480);
}

TEST_F(MessageBoxPictureTest, TheBoxStandsOverTheDimmedPicture) {
    PlatformSurface* game = CreateSurface(640, 480, PixelLayout::XRGB8888);
    for (size_t i = 0; i < game->pixels.size(); ++i)
        game->pixels[i] = 0xFE;
    PictureView v;
    v.pixels = game->pixels.data();
    v.pitch = game->pitch;
    PlatformPresent(v);
    MessageBoxLayout layout;
    ASSERT_TRUE(LayOutMessageBox("Quit?", "Yunmira", 2, &layout));
    PlatformSurface* out = CreateSurface(640, 480, PixelLayout::XRGB8888);
    ASSERT_TRUE(DrawMessageBox(out, "Quit?", "Yunmira", layout, 1));
    EXPECT_EQ(At(out, 5, 5), 0x7F7F7Fu) << "the game's picture at half brightness";
    EXPECT_EQ(At(out, 115, 240), 0x1C1830u) << "the panel";
    const int* ok = layout.buttons[0];
    const int* cancel = layout.buttons[1];
    EXPECT_EQ(At(out, ok[0] + 3, ok[1] + 3), 0x2C2644u) << "OK is not lit";
    EXPECT_EQ(At(out, cancel[0] + 3, cancel[1] + 3), 0x6E5C3Cu) << "Cancel is lit";
    // Text in each button and in the caption row.
    auto inked = [&](int x0, int y0, int x1, int y1, uint32_t background) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(out, x, y) != background;
        return n;
    };
    EXPECT_GT(inked(ok[0] + 2, ok[1] + 2, ok[2] - 2, ok[3] - 2, 0x2C2644), 10);
    EXPECT_GT(inked(cancel[0] + 2, cancel[1] + 2, cancel[2] - 2, cancel[3] - 2, 0x6E5C3C), 10);
    DestroySurface(out);
    DestroySurface(game);
}

} // namespace
