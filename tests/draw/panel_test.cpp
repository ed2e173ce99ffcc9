// The port's panels cut from a panel picture of the game at any size, the
// drawn parchment without one, and the alpha drawing they use in every
// pixel layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/blend.h"
#include "draw/panel.h"
#include "draw/surface.h"

namespace {

// Builds small panel pictures in memory, cuts them into art with MakePanelArt, draws that art at
// other sizes with PanelPixels and checks chosen pixels against the colours painted in. Pictures
// without usable content go through the same two calls to reach the drawn fallback. The
// parameterized half fills 8 x 8 surfaces in four pixel layouts, blends or shades onto them and
// reads the colours back widened to 8 bits. Those comparisons mostly go through Distance with a
// tolerance of 8, since a 5-bit channel moves in steps of about that size. Tests share only
// constants and helpers, and each destroys the surfaces it makes.
constexpr uint32_t FrameColour = 0x603020, InsideTop = 0xF0E0C0, InsideBottom = 0xD0C0A0;
constexpr uint32_t Words = 0xD00000, Shadow = 0x000000;

// A w x h panel picture: a transparent pixel outside, a frame three pixels
// wide, an inside shading from InsideTop to InsideBottom with words of its
// own in the middle, and a shadow of half alpha under the bottom frame.
std::vector<uint8_t> PanelPicture(int w, int h) {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest edge of the framed part, which ends above the three shadow
            // rows. With h = 80, row 76 gives 0 and is clear, rows 73 to 75 are the bottom frame,
            // and row 72 is the last inside one.
            int side = std::min({x, y, w - 1 - x, h - 4 - y});
            uint32_t rgb = 0;
            int alpha = 255;
            // Tested before the sides, so the shadow runs the full width, corners included.
            if (y >= h - 3) {
                rgb = Shadow, alpha = 128;
            } else if (side < 1) {
                alpha = 0;
            } else if (side < 4) {
                rgb = FrameColour;
            } else if (x >= w / 3 && x < w * 2 / 3 && y >= h / 3 && y < h / 2) {
                rgb = Words;
            } else {
                // Runs from 0 at the first inside row, 4, to 255 at the last, h - 8. For h = 80
                // that is rows 4 to 72, so row 38 gives 34 * 255 / 68 = 127. The height must be
                // above 12 for the divisor to be positive.
                int t = (y - 4) * 255 / (h - 12);
                // Mixes one channel and puts it back at its own shift, so the three results can be
                // joined with or. At t = 127 red goes from 240 towards 208 and comes out as 224.
                auto mix = [&](int shift) {
                    int a = InsideTop >> shift & 0xFF, b = InsideBottom >> shift & 0xFF;
                    return static_cast<uint32_t>((a * (255 - t) + b * t) / 255) << shift;
                };
                rgb = mix(16) | mix(8) | mix(0);
            }
            uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = rgb & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb >> 16 & 0xFF;
            p[3] = static_cast<uint8_t>(alpha);
        }
    return bgra;
}

// Takes bytes stored as blue, green, red, alpha and gives 0xRRGGBB, the form of the constants.
// Alpha is dropped, so a clear pixel reads as black; x and y must lie inside the picture.
uint32_t Rgb(const std::vector<uint8_t>& bgra, int w, int x, int y) {
    const uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

int Alpha(const std::vector<uint8_t>& bgra, int w, int x, int y) {
    return bgra[(static_cast<size_t>(y) * w + x) * 4 + 3];
}

// The largest difference in a single channel, not a sum, so a limit of 8 holds for red, green and
// blue separately.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(
            d, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return d;
}

TEST(Panel, TheFrameAndItsShadowAreFoundAndTheInsideShades) {
    PanelArt art = MakePanelArt(120, 80, PanelPicture(120, 80));
    ASSERT_GT(art.Corner, 0);
    EXPECT_EQ(art.Inset[0], 4) << "left: the clear pixel and the frame";
    EXPECT_EQ(art.Inset[1], 4);
    EXPECT_EQ(art.Inset[2], 4);
    // Three shadow rows, the clear row above them and three frame rows make 7.
    EXPECT_EQ(art.Inset[3], 7) << "bottom: the frame and the shadow under it";
    // Top and Bottom hold red first, the reverse of the picture's byte order.
    uint32_t top = static_cast<uint32_t>(art.Top[0]) << 16 | art.Top[1] << 8 | art.Top[2];
    uint32_t bottom =
        static_cast<uint32_t>(art.Bottom[0]) << 16 | art.Bottom[1] << 8 | art.Bottom[2];
    EXPECT_LE(Distance(top, InsideTop), 8);
    EXPECT_LE(Distance(bottom, InsideBottom), 8);
    EXPECT_TRUE(PanelIsLight(art));
    // The sum of the three channels is compared, so their order within Ink does not matter: the
    // average must be below 110.
    EXPECT_LT((art.Ink & 0xFF) + (art.Ink >> 8 & 0xFF) + (art.Ink >> 16 & 0xFF), 3 * 110)
        << "dark text on a light inside";
}

TEST(Panel, EverySizeWearsTheFrameAndNoneTheWordsInside) {
    const int sw = 120, sh = 80;
    std::vector<uint8_t> source = PanelPicture(sw, sh);
    PanelArt art = MakePanelArt(sw, sh, source);
    struct Size {
        int w, h;
    } sizes[] = {{300, 200}, {120, 80}, {60, 30}, {200, 24}, {33, 90}};
    for (const Size& size : sizes) {
        std::vector<uint8_t> out = PanelPixels(art, size.w, size.h);
        ASSERT_EQ(out.size(), static_cast<size_t>(size.w) * size.h * 4);
        int words = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                words += Rgb(out, size.w, x, y) == Words && Alpha(out, size.w, x, y) == 255;
        EXPECT_EQ(words, 0) << size.w << "x" << size.h;
        // The corners are the picture's: clear outside, the shadow's alpha.
        EXPECT_EQ(Alpha(out, size.w, 0, 0), 0);
        EXPECT_EQ(Alpha(out, size.w, size.w - 1, 0), 0);
        // The bottom row belongs to the shadow, whose alpha must come through unchanged.
        EXPECT_EQ(Alpha(out, size.w, size.w / 2, size.h - 1), 128);
        // The frame along each side, the inside within it.
        EXPECT_EQ(Rgb(out, size.w, size.w / 2, 2), FrameColour) << size.w << "x" << size.h;
        EXPECT_EQ(Rgb(out, size.w, 2, size.h / 2), FrameColour) << size.w << "x" << size.h;
        // The right frame covers columns w - 4 to w - 2, so this is its middle one, as column 2 is
        // on the left.
        EXPECT_EQ(Rgb(out, size.w, size.w - 3, size.h / 2), FrameColour);
        EXPECT_LE(Distance(Rgb(out, size.w, size.w / 2, 4), InsideTop), 8);
        // With a bottom inset of 7, row h - 8 is the last inside row, where the shading must have
        // reached its end at every height.
        EXPECT_LE(Distance(Rgb(out, size.w, size.w / 2, size.h - 8), InsideBottom), 8);
    }
}

TEST(Panel, WithoutAPictureTheFallbackIsDrawn) {
    std::vector<uint8_t> tiny(16 * 16 * 4, 255), clear(64 * 64 * 4, 0);
    struct Case {
        int w, h;
        std::vector<uint8_t> pixels;
    } cases[] = {{16, 16, tiny}, {64, 64, {}}, {0, 0, {}}, {64, 64, clear}};
    for (const Case& c : cases) {
        for (bool dark : {false, true}) {
            PanelArt art = MakePanelArt(c.w, c.h, c.pixels, DrawnPanelArt(dark));
            // A Corner of 0 marks drawn art; art cut from a picture has a positive one.
            EXPECT_EQ(art.Corner, 0);
            std::vector<uint8_t> out = PanelPixels(art, 50, 30);
            EXPECT_EQ(Rgb(out, 50, 25, 15), dark ? 0x5C3C2Au : 0xF7E7CEu) << "the inside";
            EXPECT_EQ(Rgb(out, 50, 25, 0), dark ? 0xCEA878u : 0x8A4B3Au) << "its frame";
            EXPECT_EQ(Alpha(out, 50, 0, 0), 0) << "its corners rounded off";
            EXPECT_EQ(PanelIsLight(art), !dark);
            // Compares two truth values, so it also fails if the light panel gets white text.
            EXPECT_EQ(art.Ink == PlatformRgb(255, 255, 255), dark) << "white text on the dark";
        }
    }
    EXPECT_TRUE(PanelPixels(DrawnPanelArt(), 0, 10).empty());
}

TEST(Panel, ADarkPictureHasWhiteText) {
    std::vector<uint8_t> dark(40 * 40 * 4);
    // Bytes go in as blue, green, red, alpha, so the colour is 0x604030.
    for (size_t i = 0; i < dark.size(); i += 4)
        dark[i] = 0x30, dark[i + 1] = 0x40, dark[i + 2] = 0x60, dark[i + 3] = 255;
    PanelArt art = MakePanelArt(40, 40, dark);
    EXPECT_FALSE(PanelIsLight(art));
    EXPECT_EQ(art.Ink, PlatformRgb(255, 255, 255));
}

class BlendLayouts : public ::testing::TestWithParam<PixelLayout> {};

// The colour at (x, y) of a surface, widened to 8 bits a channel.
uint32_t ColourAt(const PlatformSurface* s, int x, int y) {
    // Channels come out red first, whatever order the layout stores them in.
    uint8_t rgb[3];
    UnpackPixel(s->layout, SurfacePixel(s, x, y), rgb);
    return static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

void Fill(PlatformSurface* s, int r, int g, int b) {
    FillSurface(s, nullptr, PackPixel(s->layout, r, g, b));
}

TEST_P(BlendLayouts, PixelsBlendByTheirAlphaAndClipToTheSurface) {
    PlatformSurface* s = CreateSurface(8, 8, GetParam());
    Fill(s, 0, 0, 0);
    // A 4 x 2 picture: opaque white, half white, clear, opaque red.
    const uint8_t row[16] = {255, 255, 255, 255, 255, 255, 255, 128, 9, 9, 9, 0, 0, 0, 255, 255};
    std::vector<uint8_t> picture(row, row + 16);
    picture.insert(picture.end(), row, row + 16);
    // Starting at x = -1 drops the first column: half white lands on x = 0, clear on 1 and red on
    // 2. The pitch of 16 is four pixels of four bytes.
    BlendPixels(s, -1, 6, picture.data(), 4, 2, 16);
    EXPECT_LE(Distance(ColourAt(s, 0, 6), 0x808080), 8) << "half white over black";
    EXPECT_EQ(ColourAt(s, 1, 6), 0u) << "clear";
    EXPECT_LE(Distance(ColourAt(s, 2, 7), 0xFF0000), 8);
    EXPECT_EQ(ColourAt(s, 3, 6), 0u) << "nothing beyond the picture";
    // Only the picture's top left pixel falls on the surface here.
    BlendPixels(s, 7, 7, picture.data(), 4, 2, 16);
    EXPECT_LE(Distance(ColourAt(s, 7, 7), 0xFFFFFF), 8) << "cut at the far corner";
    DestroySurface(s);
}

// A white row of width pixels in the layout whose pixel at keyed is of
// another colour, the row's colour key.
PlatformSurface* WhiteRowWithKey(PixelLayout layout, int width, int keyed) {
    PlatformSurface* s = CreateSurface(width, 1, layout);
    Fill(s, 255, 255, 255);
    uint32_t key = PackPixel(layout, 0, 255, 0);
    PlatformRect pixel{keyed, 0, keyed + 1, 1};
    FillSurface(s, &pixel, key);
    SetSurfaceColorKey(s, true, key);
    return s;
}

TEST_P(BlendLayouts, AFaintSurfaceKeepsItsColourKeyClear) {
    PlatformSurface* dst = CreateSurface(8, 8, GetParam());
    PlatformSurface* src = WhiteRowWithKey(GetParam(), 2, 1);
    Fill(dst, 0, 0, 200);
    // 64 of 256 is a quarter: red and green rise from 0 to 64, blue from 200 to 214, giving
    // 0x4040D6. The keyed pixel falls on x = 4, where leaked green would show.
    BlendSurfaceFaint(dst, 3, 3, src, 64);
    EXPECT_LE(Distance(ColourAt(dst, 3, 3), 0x4040D6), 8) << "a quarter of white over blue";
    EXPECT_LE(Distance(ColourAt(dst, 4, 3), 0x0000C8), 8) << "the key leaves blue";
    EXPECT_LE(Distance(ColourAt(dst, 3, 4), 0x0000C8), 8);
    DestroySurface(src);
    DestroySurface(dst);
}

TEST_P(BlendLayouts, AShadedAreaDimsOnlyWhereItsMaskIsNotClear) {
    PlatformSurface* dst = CreateSurface(8, 8, GetParam());
    PlatformSurface* mask = WhiteRowWithKey(GetParam(), 3, 0);
    Fill(dst, 200, 200, 200);
    // The area is columns 2 to 5 of row 2, its right and bottom edges excluded. The mask covers
    // columns 2 to 4 with its key on 2, so just 3 and 4 dim, from 200 to 200 * 128 / 256 = 100.
    ShadeArea(dst, PlatformRect{2, 2, 6, 3}, mask, 128);
    EXPECT_LE(Distance(ColourAt(dst, 2, 2), 0xC8C8C8), 8) << "clear in the mask";
    EXPECT_LE(Distance(ColourAt(dst, 3, 2), 0x646464), 8) << "grey at half its brightness";
    EXPECT_LE(Distance(ColourAt(dst, 5, 2), 0xC8C8C8), 8) << "beyond the mask";
    // Without a mask the whole area is shaded, and level 0 makes it black. Cut to the surface, the
    // area is the single pixel (0, 0).
    ShadeArea(dst, PlatformRect{-4, -4, 1, 1}, nullptr, 0);
    EXPECT_EQ(ColourAt(dst, 0, 0), 0u);
    EXPECT_LE(Distance(ColourAt(dst, 1, 1), 0xC8C8C8), 8);
    DestroySurface(mask);
    DestroySurface(dst);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, BlendLayouts,
                         ::testing::Values(PixelLayout::RGB565, PixelLayout::RGB555,
                                           PixelLayout::BGR24, PixelLayout::XRGB8888));

} // namespace
