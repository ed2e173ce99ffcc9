// The message box drawn inside the game's window: its buttons, where they
// are, and its picture over the dimmed game picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/message_box_picture.h"
#include "draw/panel.h"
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

// The picture behind the box, all one grey, presented as the last picture.
void PresentGrey(PlatformSurface* game) {
    for (size_t i = 0; i < game->pixels.size(); ++i)
        game->pixels[i] = 0xFE;
    PictureView v;
    v.pixels = game->pixels.data();
    v.pitch = game->pitch;
    PlatformPresent(v);
}

// Pixels of the rectangle that are of the colour.
int Count(const PlatformSurface* s, int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += At(s, x, y) == colour;
    return n;
}

// Pixels of the rectangle that are not the background colour.
int Inked(const PlatformSurface* s, int x0, int y0, int x1, int y1, uint32_t background) {
    return (x1 - x0) * (y1 - y0) - Count(s, x0, y0, x1, y1, background);
}

TEST_F(MessageBoxPictureTest, TheBoxStandsOnTheDrawnParchmentOverTheDimmedPicture) {
    SetMessageBoxLook(MessageBoxLook{});
    PlatformSurface* game = CreateSurface(640, 480, PixelLayout::XRGB8888);
    PresentGrey(game);
    MessageBoxLayout layout;
    ASSERT_TRUE(LayOutMessageBox("Quit?", "Yunmira", 2, &layout));
    PlatformSurface* out = CreateSurface(640, 480, PixelLayout::XRGB8888);
    ASSERT_TRUE(DrawMessageBox(out, "Quit?", "Yunmira", layout, 1));
    EXPECT_EQ(At(out, 5, 5), 0x7F7F7Fu) << "the game's picture at half brightness";
    const int* ok = layout.buttons[0];
    const int* cancel = layout.buttons[1];
    EXPECT_EQ(At(out, 120, (ok[1] + ok[3]) / 2), 0xF7E7CEu) << "the parchment beside the buttons";
    uint32_t unlit = At(out, ok[0] + 3, ok[1] + 3), lit = At(out, cancel[0] + 3, cancel[1] + 3);
    EXPECT_NE(unlit, lit) << "Cancel is lit";
    // Text in each button and in the caption row.
    EXPECT_GT(Inked(out, ok[0] + 3, ok[1] + 3, ok[2] - 3, ok[3] - 3, unlit), 10);
    EXPECT_GT(Inked(out, cancel[0] + 3, cancel[1] + 3, cancel[2] - 3, cancel[3] - 3, lit), 10);
    DestroySurface(out);
    DestroySurface(game);
}

// A panel picture of the game: a dark green frame three pixels wide round a
// pale green inside that holds its own words (a red block in the middle).
const PanelArt& GreenPanel() {
    static const PanelArt art = [] {
        const int w = 64, h = 48;
        std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int edge = std::min({x, y, w - 1 - x, h - 1 - y});
                bool words = x >= 24 && x < 40 && y >= 18 && y < 30;
                uint32_t rgb = edge < 3 ? 0x204020 : words ? 0xD00000 : 0xE0F0E0;
                uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = rgb & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb >> 16, p[3] = 255;
            }
        return MakePanelArt(w, h, bgra);
    }();
    return art;
}

TEST_F(MessageBoxPictureTest, TheBoxWearsTheGivenArtAndWords) {
    PlatformSurface* game = CreateSurface(640, 480, PixelLayout::XRGB8888);
    PresentGrey(game);
    PlatformSurface* out = CreateSurface(640, 480, PixelLayout::XRGB8888);
    MessageBoxLayout layout;
    ASSERT_TRUE(LayOutMessageBox("Quit?", "Yunmira", 2, &layout));
    const int* ok = layout.buttons[0];
    auto okInk = [&](const char* word) {
        MessageBoxLook look;
        look.art = GreenPanel;
        look.ok = word;
        SetMessageBoxLook(look);
        EXPECT_TRUE(DrawMessageBox(out, "Quit?", "Yunmira", layout, -1));
        std::vector<uint32_t> pixels;
        for (int y = ok[1]; y < ok[3]; ++y)
            for (int x = ok[0]; x < ok[2]; ++x)
                pixels.push_back(At(out, x, y));
        return pixels;
    };
    std::vector<uint32_t> ours = okInk("確定");
    EXPECT_NE(okInk("OK"), ours) << "the OK button says what it is given";
    // The frame and the inside are the picture's; its own words stay out.
    int top = 0;
    while (top < 480 && At(out, 320, top) != 0x204020u)
        ++top;
    ASSERT_LT(top, ok[1]) << "the frame above the buttons";
    EXPECT_EQ(At(out, 320, top + 4), 0xE0F0E0u);
    EXPECT_EQ(Count(out, 0, 0, 640, 480, 0xD00000), 0) << "no pixel of the picture's words";
    SetMessageBoxLook(MessageBoxLook{});
    DestroySurface(out);
    DestroySurface(game);
}

} // namespace
