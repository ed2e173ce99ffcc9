// Presenting: the window is given a picture only when it differs from the
// last one or the window needs it again; the last picture is kept either way.
#include <gtest/gtest.h>

#include <vector>

#include "draw/surface.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"
#include "platform/window.h"

namespace {

intptr_t Proc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PlatformDefaultWindowProc(message, wParam, lParam);
}

class PresentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        ASSERT_TRUE(PlatformCreateWindow("Yunmira", Proc));
        PlatformShowWindow();
    }
    void TearDown() override {
        PlatformStop();
        PlatformMessage m;
        while (PlatformPeekMessage())
            PlatformGetMessage(&m);
    }

    // Presents the picture and says whether the backend was given it.
    static bool Shown(const PlatformSurface* s) {
        uint64_t before = PlatformPicturesShown();
        PlatformPresent(SurfacePicture(s));
        return PlatformPicturesShown() != before;
    }
};

TEST_F(PresentTest, ARepeatedPictureIsShownOnlyWhenItChanged) {
    // Each step edits one byte of the picture (or none) and presents it.
    struct Step {
        size_t at;  // byte to change
        int value;  // its new value, -1 to leave the picture as it is
        bool shown; // whether the backend is given the picture
    };
    const Step steps[] = {
        {0, -1, true},  // the window has never shown a picture
        {0, -1, false}, // the same picture
        {0, -1, false},
        {640 * 4 * 479 + 5, 7, true}, // one pixel of the last row
        {0, -1, false},
        {0, -1, false},
        {640 * 4 * 479 + 5, 0, true}, // back as it was: a change again
        {0, -1, false},
        {3, 9, true}, // the unused byte of the first pixel still counts
    };
    for (PixelLayout layout : {PixelLayout::XRGB8888, PixelLayout::RGB565}) {
        PlatformSurface* s = CreateSurface(640, 480, layout);
        ASSERT_NE(s, nullptr);
        // A first picture unlike any other test's.
        for (size_t i = 0; i < s->pixels.size(); ++i)
            s->pixels[i] = static_cast<uint8_t>(i * 13 + (layout == PixelLayout::RGB565));
        int n = 0;
        for (const Step& step : steps) {
            size_t at = step.at % s->pixels.size();
            if (step.value >= 0) s->pixels[at] = static_cast<uint8_t>(step.value);
            EXPECT_EQ(Shown(s), step.shown) << "step " << n << ", layout " << int(layout);
            ++n;
        }
        DestroySurface(s);
    }
}

TEST_F(PresentTest, TheWindowIsGivenTheRectangleOfWhatChanged) {
    struct Pixel {
        int x, y, byte; // the byte of the pixel that changes
    };
    struct Case {
        std::vector<Pixel> changes;
        PlatformRect area;
    };
    const Case cases[] = {
        {{{0, 0, 0}}, {0, 0, 1, 1}},
        {{{639, 479, 1}}, {639, 479, 640, 480}}, // the last byte of the picture
        {{{5, 10, 0}, {600, 300, 0}}, {5, 10, 601, 301}},
        // The leftmost and rightmost changes are on rows between the first
        // and the last changed row.
        {{{100, 50, 0}, {90, 60, 1}, {110, 55, 0}, {95, 61, 0}}, {90, 50, 111, 62}},
        // Pixels beside each other, changed in their first and last bytes.
        {{{317, 200, 1}, {318, 200, 0}, {319, 200, 1}}, {317, 200, 320, 201}},
    };
    for (PixelLayout layout : {PixelLayout::XRGB8888, PixelLayout::RGB565}) {
        PlatformSurface* s = CreateSurface(640, 480, layout);
        ASSERT_NE(s, nullptr);
        for (size_t i = 0; i < s->pixels.size(); ++i)
            s->pixels[i] = static_cast<uint8_t>(i * 11 + 3 * (layout == PixelLayout::RGB565));
        Shown(s);
        int bpp = layout == PixelLayout::RGB565 ? 2 : 4;
        int n = 0;
        for (const Case& c : cases) {
            for (const Pixel& p : c.changes)
                s->pixels[static_cast<size_t>(p.y) * s->pitch + p.x * bpp +
                          (p.byte ? bpp - 1 : 0)] ^= 0x5A;
            EXPECT_TRUE(Shown(s)) << "case " << n;
            PlatformRect a = PlatformLastShownArea();
            EXPECT_EQ(a.left, c.area.left) << "case " << n << ", layout " << int(layout);
            EXPECT_EQ(a.top, c.area.top) << "case " << n << ", layout " << int(layout);
            EXPECT_EQ(a.right, c.area.right) << "case " << n << ", layout " << int(layout);
            EXPECT_EQ(a.bottom, c.area.bottom) << "case " << n << ", layout " << int(layout);
            ++n;
        }
        // An expose needs the whole picture though nothing changed.
        PlatformScriptEvent(WM_PAINT, 0, 0);
        EXPECT_TRUE(Shown(s));
        PlatformRect a = PlatformLastShownArea();
        EXPECT_TRUE(a.left == 0 && a.top == 0 && a.right == 640 && a.bottom == 480);
        DestroySurface(s);
    }
}

TEST_F(PresentTest, AnExposedOrResizedWindowIsGivenTheSamePictureOnceMore) {
    PlatformSurface* s = CreateSurface(640, 480, PixelLayout::XRGB8888);
    ASSERT_NE(s, nullptr);
    s->pixels[100] = 42;
    Shown(s);
    EXPECT_FALSE(Shown(s));
    for (uint32_t message : {WM_PAINT, WM_SIZE}) {
        // As the window system reports it: an expose, a new size.
        PlatformScriptEvent(message, 0, 0);
        EXPECT_TRUE(Shown(s)) << message;
        EXPECT_FALSE(Shown(s)) << message;
    }
    // A message of the game's own (not the window system's) needs nothing.
    PlatformPostMessage(WM_PAINT, 0, 0);
    EXPECT_FALSE(Shown(s));
    DestroySurface(s);
}

TEST_F(PresentTest, TheLastPictureIsKeptWhetherOrNotItWasShown) {
    PlatformSurface* s = CreateSurface(640, 480, PixelLayout::XRGB8888);
    ASSERT_NE(s, nullptr);
    auto red = [&](int x, int y) {
        return PlatformLastPictureRgba()[(static_cast<size_t>(y) * 640 + x) * 4];
    };
    s->pixels[(10 * 640 + 20) * 4 + 2] = 200; // red of (20, 10)
    EXPECT_TRUE(Shown(s));
    EXPECT_EQ(red(20, 10), 200);
    EXPECT_FALSE(Shown(s));
    EXPECT_EQ(red(20, 10), 200);
    // Without a window nothing is shown, and the picture is still the last.
    PlatformDestroyWindow();
    s->pixels[(10 * 640 + 20) * 4 + 2] = 90;
    EXPECT_FALSE(Shown(s));
    EXPECT_EQ(red(20, 10), 90);
    DestroySurface(s);
}

TEST_F(PresentTest, ASurfaceIsComparedWhereItWasWrittenUnlessAnotherPictureCameBetween) {
    PlatformSurface* s = CreateSurface(640, 480, PixelLayout::XRGB8888);
    PlatformSurface* other = CreateSurface(640, 480, PixelLayout::XRGB8888);
    ASSERT_TRUE(s && other);
    for (size_t i = 0; i < s->pixels.size(); ++i)
        s->pixels[i] = static_cast<uint8_t>(i * 5 + 1);
    MarkSurfaceWritten(s, {0, 0, 640, 480});
    FillSurface(other, nullptr, 0x203040);
    auto shownSurface = [](PlatformSurface* surface) {
        uint64_t before = PlatformPicturesShown();
        PlatformPresentSurface(surface);
        return PlatformPicturesShown() != before;
    };
    auto area = [] {
        PlatformRect a = PlatformLastShownArea();
        return std::vector<int>{a.left, a.top, a.right, a.bottom};
    };
    auto lastIs = [](const PlatformSurface* surface) {
        return PlatformLastPictureRgba() == PlatformPictureRgba(SurfacePicture(surface));
    };
    EXPECT_TRUE(shownSurface(s));
    EXPECT_FALSE(shownSurface(s));
    // A marked one-pixel write: exactly that pixel is shown, and the last
    // picture is the surface's whole.
    const PlatformRect pixel{30, 40, 31, 41}, corner{600, 470, 640, 480};
    FillSurface(s, &pixel, 0xFFFFFF);
    EXPECT_TRUE(shownSurface(s));
    EXPECT_EQ(area(), (std::vector<int>{30, 40, 31, 41}));
    EXPECT_TRUE(lastIs(s));
    // A write that leaves the pixels as they were shows nothing.
    FillSurface(s, &pixel, 0xFFFFFF);
    EXPECT_FALSE(shownSurface(s));
    // A picture given another way (a video's frame) comes between: the
    // surface, unwritten since, is shown again whole.
    EXPECT_TRUE(Shown(other));
    EXPECT_TRUE(shownSurface(s));
    EXPECT_EQ(area(), (std::vector<int>{0, 0, 640, 480}));
    EXPECT_TRUE(lastIs(s));
    // Another surface with the same picture is compared whole, and so is
    // the first one after it.
    BlitSurfaceFast(other, 0, 0, s, nullptr, 0);
    EXPECT_FALSE(shownSurface(other));
    EXPECT_FALSE(shownSurface(s));
    FillSurface(other, &corner, 0);
    EXPECT_TRUE(shownSurface(other));
    EXPECT_EQ(area(), (std::vector<int>{600, 470, 640, 480}));
    EXPECT_TRUE(shownSurface(s));
    EXPECT_EQ(area(), (std::vector<int>{600, 470, 640, 480}));
    EXPECT_TRUE(lastIs(s));
    DestroySurface(s);
    DestroySurface(other);
}

} // namespace
