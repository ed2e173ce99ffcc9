// What each write marks on a surface, the rectangle lists that hold the
// marks, and the whole copies that copy again only what was written over.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "draw/dc.h"
#include "draw/device3d.h"
#include "draw/rect_list.h"
#include "draw/surface.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"
#include "tests/support/testfont.h"

namespace {

// The edges may coincide, so a rectangle is inside itself. No rectangle that holds a pixel is
// inside an empty one, so a bound of {0, 0, 0, 0} allows no real mark.
bool Inside(const PlatformRect& inner, const PlatformRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Asks for one rectangle that holds the whole pixel, which is enough because a single pixel cannot
// be split between two.
bool Covers(const RectList& list, int x, int y) {
    for (int i = 0; i < list.count; ++i)
        if (Inside({x, y, x + 1, y + 1}, list.rects[i])) return true;
    return false;
}

// Coverage alone would pass with one huge rectangle, and the count alone with lost pixels, so each
// case checks both.
TEST(RectListTest, HoldsEveryPixelAddedAndKeepsFarWritesApart) {
    struct Case {
        const char* what;
        std::vector<PlatformRect> added;
        int count; // rectangles in the list after them
    };
    // Right and bottom are exclusive: {7, 3, 2, 4} is empty because its right is left of its left.
    // The glyphs share only an edge and still become one. The order matters in the joining case:
    // the first two are apart until {5, 0, 25, 10} overlaps both.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"an empty rectangle adds nothing", {{5, 5, 5, 9}, {7, 3, 2, 4}}, 0},
        {"a figure's overlapping triangles are one",
         {{10, 10, 30, 40}, {20, 15, 50, 45}, {12, 30, 25, 60}},
         1},
        {"glyphs side by side are one", {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}}, 1},
        {"a counter and a figure far apart stay two",
         {{500, 10, 600, 50}, {200, 360, 260, 400}},
         2},
        {"a rectangle that joins two others makes them one",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}},
         1},
        {"nine far apart: the ninth joins the one it grows least",
         {{0, 0, 4, 4},
          {100, 0, 104, 4},
          {200, 0, 204, 4},
          {300, 0, 304, 4},
          {0, 100, 4, 104},
          {100, 100, 104, 104},
          {200, 100, 204, 104},
          {300, 100, 304, 104},
          {305, 100, 309, 104}},
         8},
    };
    for (const Case& c : cases) {
        RectList list;
        for (const PlatformRect& r : c.added)
            RectListAdd(&list, r);
        EXPECT_EQ(list.count, c.count) << c.what;
        // Empty and inverted rectangles run no iterations here, so for them only the count is
        // checked.
        for (const PlatformRect& r : c.added)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    ASSERT_TRUE(Covers(list, x, y)) << c.what << " at " << x << "," << y;
    }
    // The ninth small square joined its neighbour, not a far one.
    RectList list;
    // The index picks the case of nine squares, so a case inserted before it must move the index
    // too.
    for (const PlatformRect& r : cases[6].added)
        RectListAdd(&list, r);
    int64_t area = 0;
    for (int i = 0; i < list.count; ++i)
        area += RectArea(list.rects[i]);
    // Seven squares stay 4 x 4, 16 pixels each. The ninth, at 305, joins the one at 300 to 304
    // across a gap of one pixel, giving 300 to 309 by 4, or 36. The sum is 148; joining a farther
    // square would make it larger.
    EXPECT_EQ(area, 7 * 16 + 9 * 4);
}

// A picture of bytes unlike its neighbours', so that any write shows.
void Pattern(PlatformSurface* s, int seed) {
    // i * 7 alone repeats every 256 bytes, and a 640-pixel row is a multiple of that in both
    // layouts, so all rows would look alike. Adding i / 2048 shifts the pattern down the picture.
    for (size_t i = 0; i < s->pixels.size(); ++i)
        s->pixels[i] = static_cast<uint8_t>(i * 7 + seed + i / 2048);
    // Bytes stored straight into pixels pass by the functions that mark, so the whole surface is
    // marked by hand.
    MarkSurfaceWritten(s, {0, 0, s->width, s->height});
}

// Each test runs once per pixel layout. The writers draw on dst, taking src as their blit source,
// and background is the known picture that Restore copies over dst between writes.
class WrittenArea : public ::testing::TestWithParam<PixelLayout> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTestFont());
        PlatformStop();
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        layout = GetParam();
        dst = CreateSurface(640, 480, layout);
        src = CreateSurface(64, 64, layout);
        background = CreateSurface(640, 480, layout);
        font = PlatformCreateFont(16, TestFontFamily);
        ASSERT_TRUE(dst && src && background && font);
        Pattern(src, 91);
        // The key is read from the pattern, so this must follow Pattern. At least pixel (0, 0) is
        // then skipped by a keyed blit.
        SetSurfaceColorKey(src, true, SurfacePixel(src, 0, 0));
        Pattern(background, 17);
    }
    void TearDown() override {
        PlatformDeleteFont(font);
        DestroySurface(dst);
        DestroySurface(src);
        DestroySurface(background);
        PlatformStop();
    }

    void Text(int x, int y, const char* text, int mode) {
        PlatformDC* dc = PlatformGetDC(dst);
        PlatformSelectFont(dc, font);
        PlatformSetBkMode(dc, mode);
        PlatformSetTextColor(dc, PlatformRgb(250, 10, 10));
        PlatformTextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
        PlatformReleaseDC(dc);
    }

    void Triangles(float x0, float y0, float x1, float y1) {
        PlatformDevice3D* dev = CreateDevice3D(IID_IDirect3DRGBDevice, dst);
        ASSERT_NE(dev, nullptr);
        // With culling off the winding of the corners does not matter, and selecting the diffuse
        // argument gives the vertex colour without a texture.
        Device3DSetRenderState(dev, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        Device3DSetTextureStageState(dev, 0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        Device3DSetTextureStageState(dev, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        Device3DBeginScene(dev);
        D3DTLVERTEX v[4] = {
            {x0, y0, 0.5f, 0.5f, 0xFF20C040, 0, 0, 0},
            {x1, y0, 0.5f, 0.5f, 0xFF20C040, 0, 1, 0},
            {x0, y1, 0.5f, 0.5f, 0xFF20C040, 0, 0, 1},
            {x1, y1, 0.5f, 0.5f, 0xFF20C040, 0, 1, 1},
        };
        Device3DDrawPrimitive(dev, D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0);
        Device3DEndScene(dev);
        DestroyDevice3D(dev);
    }

    struct Writer {
        const char* name;
        std::function<void()> write;
        // An empty bound means that the write must change nothing at all.
        PlatformRect bound; // what it may mark at most
    };
    // The lambdas run after this function has returned, so they hold copies of the local
    // rectangles, while dst and src are reached through this.
    std::vector<Writer> Writers() {
        const PlatformRect part{0, 0, 30, 40}, fill{10, 20, 50, 60}, stretched{200, 100, 260, 130};
        return {
            {"fill", [=, this] { FillSurface(dst, &fill, 0x1234); }, {10, 20, 50, 60}},
            {"fast blit",
             [=, this] { BlitSurfaceFast(dst, 100, 50, src, &part, 0); },
             {100, 50, 130, 90}},
            {"keyed fast blit",
             [=, this] { BlitSurfaceFast(dst, 0, 440, src, &part, DDBLTFAST_SRCCOLORKEY); },
             {0, 440, 30, 480}},
            {"stretched blit",
             [=, this] { BlitSurface(dst, &stretched, src, &part, 0); },
             {200, 100, 260, 130}},
            {"a locked area",
             [this] {
                 // Row 6, column 7, counted from the surface's first pixel, lies inside the locked
                 // 5 to 9. Flipping all bits changes the byte whatever it held. The bound is the
                 // whole locked area, not the one pixel.
                 PlatformRect r{5, 5, 9, 9};
                 uint8_t* p = LockSurfaceArea(dst, &r);
                 p[6 * dst->pitch + 7 * BytesPerPixel(layout)] ^= 0xFF;
                 UnlockSurface(dst);
             },
             {5, 5, 9, 9}},
            {"opaque text", [this] { Text(300, 200, "AB", OPAQUE); }, {300, 200, 316, 216}},
            {"transparent text cut at the right edge",
             [this] { Text(630, 300, "AB", TRANSPARENT); },
             {630, 300, 640, 316}},
            {"text off the surface", [this] { Text(100, 900, "AB", OPAQUE); }, {0, 0, 0, 0}},
            {"triangles", [this] { Triangles(400, 300, 420, 310); }, {400, 300, 421, 311}},
        };
    }

    // The whole background over dst: afterwards nothing is marked.
    void Restore() {
        ASSERT_EQ(BlitSurfaceFast(dst, 0, 0, background, nullptr, DDBLTFAST_WAIT), DD_OK);
        ASSERT_EQ(dst->written.count, 0);
        // A write that changed pixels without marking them shows up here, as a copy of only the
        // marked areas would leave them stale.
        ASSERT_EQ(dst->pixels, background->pixels);
    }

    PixelLayout layout = PixelLayout::XRGB8888;
    PlatformSurface* dst = nullptr;
    PlatformSurface* src = nullptr;
    PlatformSurface* background = nullptr;
    PlatformFont* font = nullptr;
};

// Checks both directions: every changed pixel must be marked, and no mark may reach past the
// writer's bound. A marked pixel that kept its value is allowed.
TEST_P(WrittenArea, EachWriteMarksWhatItChangesAndLittleMore) {
    int bpp = BytesPerPixel(layout);
    for (const Writer& w : Writers()) {
        Restore();
        std::vector<uint8_t> before = dst->pixels;
        w.write();
        int changed = 0;
        for (int y = 0; y < dst->height; ++y)
            for (int x = 0; x < dst->width; ++x) {
                size_t at = static_cast<size_t>(y) * dst->pitch + x * bpp;
                if (std::memcmp(&before[at], &dst->pixels[at], bpp) == 0) continue;
                ++changed;
                ASSERT_TRUE(Covers(dst->written, x, y)) << w.name << ": " << x << "," << y;
            }
        // Keeps the test from passing on a writer that draws nothing, and requires text off the
        // surface to change no pixel.
        EXPECT_EQ(changed > 0, !RectIsEmpty(w.bound)) << w.name;
        for (int i = 0; i < dst->written.count; ++i)
            EXPECT_TRUE(Inside(dst->written.rects[i], w.bound))
                << w.name << ": " << dst->written.rects[i].left << "," << dst->written.rects[i].top
                << "-" << dst->written.rects[i].right << "," << dst->written.rects[i].bottom;
    }
}

TEST_P(WrittenArea, AWholeCopyAgainGivesTheSourceWhateverCameBetween) {
    // Each write in turn, then all of them, each followed by the whole
    // background copied over.
    Restore();
    for (const Writer& w : Writers()) {
        w.write();
        Restore();
    }
    // No copy comes between these writes, so one Restore has to deal with the marks of all of them
    // together.
    for (const Writer& w : Writers())
        w.write();
    Restore();
    // The source itself changes: its new picture is copied.
    const PlatformRect corner{600, 400, 640, 480};
    // dst has no mark in this corner, so a copy guided by dst's marks alone would miss the change.
    FillSurface(background, &corner, 0x77);
    Restore();
    // Another source between two copies of the background.
    PlatformSurface* other = CreateSurface(640, 480, layout);
    // Seed 5 against 17 makes every byte outside the filled corner differ from the background, so
    // a skipped area cannot go unnoticed.
    Pattern(other, 5);
    BlitSurfaceFast(dst, 0, 0, other, nullptr, 0);
    EXPECT_EQ(dst->pixels, other->pixels);
    Restore();
    // A keyed copy of the whole is a write like any other.
    SetSurfaceColorKey(other, true, SurfacePixel(other, 0, 0));
    // The skipped key pixels leave dst a mixture of two pictures, so it must not be taken for a
    // full copy of other.
    BlitSurfaceFast(dst, 0, 0, other, nullptr, DDBLTFAST_SRCCOLORKEY);
    Restore();
    DestroySurface(other);
    // A surface not made by CreateSurface has no versions to trust: its
    // pixels are copied whole every time.
    PlatformSurface made;
    made.width = 640, made.height = 480, made.layout = layout;
    made.pitch = dst->pitch;
    made.pixels = background->pixels;
    for (int round = 0; round < 2; ++round) {
        // One byte changes each round, 1000 and then 1001, with no mark made. In the second round
        // dst already equals the rest of made, so only copying the pixels again brings the new
        // byte over.
        made.pixels[1000 + round] ^= 0x33;
        BlitSurfaceFast(dst, 0, 0, &made, nullptr, 0);
        EXPECT_EQ(dst->pixels, made.pixels) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WrittenArea,
                         ::testing::Values(PixelLayout::XRGB8888, PixelLayout::RGB565));

} // namespace
