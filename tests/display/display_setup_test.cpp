// The display in each mode on pretended desktops: the picture's format, the
// window's place, the desktop mode saved and given back, the 3D device.
#include <gtest/gtest.h>

#include <cstring>

#include "display/camera.h"
#include "display/display.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"
#include "platform/window.h"

namespace {

// Stops a platform left running by an earlier table row before starting the new one, and forces
// headless on whatever the caller set. The ASSERT here returns from this helper alone: a failed
// start marks the test as failed, but the caller still runs on.
void StartHeadless(const PlatformOptions& base) {
    PlatformStop();
    PlatformOptions o = base;
    o.headless = true;
    ASSERT_TRUE(PlatformStart(o));
}

// Fills in the desktop's size and depth and leaves the other options at their defaults, so a test
// sets its failure switches on the result before it calls StartHeadless.
PlatformOptions Desktop(int w, int h, int bits) {
    PlatformOptions o;
    o.desktopWidth = w;
    o.desktopHeight = h;
    o.desktopBits = bits;
    return o;
}

// TearDown also runs after an ASSERT has cut a test short. The display goes down before the
// platform it was set up on. Several tests have already called ShutdownDisplay themselves, so a
// second call must do no harm.
class Display : public ::testing::Test {
  protected:
    void TearDown() override {
        ShutdownDisplay();
        PlatformStop();
    }
};

} // namespace

TEST_F(Display, ModesOnDesktops) {
    // A window's corner is half the difference between desktop and picture: (1920 - 640) / 2 = 640
    // and (1080 - 480) / 2 = 300. The odd row shows the rounding goes towards zero: (601 - 640) /
    // 2 = -19 and (401 - 480) / 2 = -39, where rounding down would give -20 and -40.
    struct Case {
        int desktopW, desktopH, desktopBits;
        bool modeFails, changeWorks;
        int mode;
        int expectMode;
        PixelLayout layout;
        int left, top; // the client area's corner
        int savedW;    // the saved desktop width (0 = none)
    } cases[] = {
        // Mode 0 on a wide desktop: a centred window in the desktop's format.
        {1920, 1080, 32, false, false, 0, 0, PixelLayout::XRGB8888, 640, 300, 0},
        // Mode 0 on a desktop exactly 640 wide behaves as mode 2.
        {640, 480, 32, false, false, 0, 2, PixelLayout::RGB565, 0, 0, 0},
        // Mode 2 where the mode change works at once: nothing saved.
        {1024, 768, 32, false, false, 2, 2, PixelLayout::RGB565, 0, 0, 0},
        // Mode 2 where only a desktop change works: the desktop is saved.
        {1024, 768, 32, true, true, 2, 2, PixelLayout::RGB565, 0, 0, 1024},
        // Mode 2 where the switch fails: the centred window with its frame.
        {1024, 768, 32, true, false, 2, 2, PixelLayout::XRGB8888, 192, 144, 1024},
        // A desktop narrower than the picture: negative corner, truncated.
        {601, 401, 24, false, false, 3, 3, PixelLayout::BGR24, -19, -39, 0},
        {800, 600, 16, false, false, 7, 7, PixelLayout::RGB565, 80, 60, 0},
        {800, 600, 15, false, false, 7, 7, PixelLayout::RGB555, 80, 60, 0},
        // A desktop with no picture operations of its own gets 32-bit pictures.
        {800, 600, 8, false, false, 7, 7, PixelLayout::XRGB8888, 80, 60, 0},
        // Full screen: 16-bit 5-6-5 whatever the desktop.
        {1920, 1080, 32, false, false, 1, 1, PixelLayout::RGB565, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Puts the desktop and the mode into every failure message of this row, since the checks
        // below are the same lines for each row.
        SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH << "x" << c.desktopBits
                                        << " mode " << c.mode);
        PlatformOptions o = Desktop(c.desktopW, c.desktopH, c.desktopBits);
        // The two switches are separate: the first makes the display mode change fail, the second
        // lets a change of the whole desktop succeed. Mode 2 reaches its windowed result only when
        // the first is set and the second is not.
        o.displayModeFails = c.modeFails;
        o.desktopChangeWorks = c.changeWorks;
        StartHeadless(o);
        ASSERT_EQ(SetupDisplay(nullptr, c.mode, nullptr), 1);
        // Differs from the requested mode in one row only, where mode 0 on a 640 x 480 desktop is
        // turned into mode 2.
        EXPECT_EQ(DisplayMode, c.expectMode);
        ASSERT_NE(BackBuffer, nullptr);
        EXPECT_EQ(BackBuffer->width, 640);
        EXPECT_EQ(BackBuffer->height, 480);
        EXPECT_EQ(BackBuffer->layout, c.layout);
        // The layout is held in three places, the picture, DisplayLayout and DisplayPixelFormat,
        // and they must agree, because surfaces made later take DisplayLayout and are copied to
        // the picture.
        EXPECT_EQ(DisplayLayout, c.layout);
        EXPECT_EQ(DisplayPixelFormat.bitCount, BitsPerPixel(c.layout));
        EXPECT_EQ(WindowRect.left, c.left);
        EXPECT_EQ(WindowRect.top, c.top);
        // Right and bottom are exclusive, so the differences are the full 640 and 480, even when
        // the corner is negative.
        EXPECT_EQ(WindowRect.right, c.left + 640);
        EXPECT_EQ(WindowRect.bottom, c.top + 480);
        EXPECT_EQ(SavedDesktopWidth, c.savedW);
        // A saved width of 0 means that no mode was saved, so height and depth are compared only
        // when there is one.
        if (c.savedW) {
            EXPECT_EQ(SavedDesktopHeight, c.desktopH);
            EXPECT_EQ(SavedDesktopBits, c.desktopBits);
        }
        // Must come before the desktop mode is read: in the rows that save a mode, this call is
        // what has to give it back.
        ShutdownDisplay();
        // Whatever happened, the desktop is as it was.
        int w, h, bits;
        PlatformDesktopMode(&w, &h, &bits);
        EXPECT_EQ(w, c.desktopW);
        EXPECT_EQ(h, c.desktopH);
        EXPECT_EQ(bits, c.desktopBits);
    }
}

// Looks at the desktop between set-up and shutdown, which the table above does not. The mode must
// really be 640 x 480 x 16 in between, and after the shutdown the saved width returns to 0, the
// mark for nothing saved.
TEST_F(Display, DesktopChangedForModeTwoIsChangedBackAtShutdown) {
    PlatformOptions o = Desktop(1280, 1024, 32);
    o.displayModeFails = true;
    o.desktopChangeWorks = true;
    StartHeadless(o);
    ASSERT_EQ(SetupDisplay(nullptr, 2, nullptr), 1);
    int w, h, bits;
    PlatformDesktopMode(&w, &h, &bits);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(bits, 16);
    ShutdownDisplay();
    PlatformDesktopMode(&w, &h, &bits);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(SavedDesktopWidth, 0);
}

TEST_F(Display, ScreenSaverIsOffWhileRunningAndRestored) {
    // Both starting states are needed. With true alone, a shutdown that simply switched the screen
    // saver on would pass; with false it would be caught.
    for (bool active : {true, false}) {
        PlatformOptions o = Desktop(1920, 1080, 32);
        o.screenSaverActive = active;
        StartHeadless(o);
        // A shutdown before any set-up leaves the screen saver alone.
        ShutdownDisplay();
        EXPECT_EQ(PlatformScreenSaverActive(), active);
        ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
        EXPECT_EQ(SavedScreenSaverActive, active ? 1 : 0);
        EXPECT_FALSE(PlatformScreenSaverActive());
        ShutdownDisplay();
        EXPECT_EQ(PlatformScreenSaverActive(), active);
    }
}

TEST_F(Display, DeviceFallsBackThroughTheTypesAndKeepsAGivenDescription) {
    StartHeadless(Desktop(1920, 1080, 32));
    uint8_t desc[DeviceDescriptionSize];
    // Numbers the bytes from 1, so that a description which is kept can be told from one which is
    // dropped: the first byte is 1 in the caller's copy and 0 in a cleared one.
    for (int i = 0; i < DeviceDescriptionSize; ++i)
        desc[i] = static_cast<uint8_t>(i + 1);

    // A hardware device named by the configuration does not exist here: the
    // first type that works is taken, and only its identifier is kept.
    std::memcpy(desc + DeviceDescriptionGuidOffset, IID_IDirect3DHALDevice.bytes, 16);
    ASSERT_EQ(SetupDisplay(nullptr, 0, desc), 1);
    ASSERT_NE(Device3D, nullptr);
    // The set-up still succeeds although the requested type is absent; the RGB device is the one
    // the search ends on here.
    EXPECT_TRUE(SameDevice3DType(Device3D->type, IID_IDirect3DRGBDevice));
    EXPECT_EQ(std::memcmp(DeviceDescription + DeviceDescriptionGuidOffset,
                          IID_IDirect3DRGBDevice.bytes, 16),
              0);
    // The caller's first byte was 1, so a 0 shows that nothing but the identifier was stored after
    // the fallback.
    EXPECT_EQ(DeviceDescription[0], 0);

    // A device that exists is made from the description, which is kept whole.
    std::memcpy(desc + DeviceDescriptionGuidOffset, IID_IDirect3DRefDevice.bytes, 16);
    // Set up again without a shutdown in between, so SetupDisplay must also cope with a display
    // that is already running.
    ASSERT_EQ(SetupDisplay(nullptr, 0, desc), 1);
    EXPECT_TRUE(SameDevice3DType(Device3D->type, IID_IDirect3DRefDevice));
    EXPECT_EQ(std::memcmp(DeviceDescription, desc, DeviceDescriptionSize), 0);
}

TEST_F(Display, DeviceStatesAfterSetup) {
    StartHeadless(Desktop(1920, 1080, 16));
    ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    ASSERT_NE(Device3D, nullptr);
    ASSERT_NE(ZBuffer, nullptr);
    // These flags go with the depth buffer: both bits are set when there is one, and the target
    // bit alone when the device needs none, as the next test shows.
    EXPECT_EQ(ClearFlags3D, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    EXPECT_EQ(ZBuffer->bitCount, 16);
    EXPECT_EQ(ZBuffer->caps, DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(Device3D->zbuffer, ZBuffer);
    EXPECT_EQ(Device3D->viewport.dwWidth, 640u);
    EXPECT_EQ(Device3D->viewport.dwHeight, 480u);
    const uint32_t* rs = Device3D->renderStates;
    EXPECT_EQ(rs[D3DRENDERSTATE_AMBIENT], 0xFFFFFFFFu);
    // One and one add the source to what is already in the target. The figures choose their own
    // factors per frame item.
    EXPECT_EQ(rs[D3DRENDERSTATE_SRCBLEND], D3DBLEND_ONE);
    EXPECT_EQ(rs[D3DRENDERSTATE_DESTBLEND], D3DBLEND_ONE);
    EXPECT_EQ(rs[D3DRENDERSTATE_DITHERENABLE], 1u);
    EXPECT_EQ(rs[D3DRENDERSTATE_SPECULARENABLE], 0u);
    EXPECT_EQ(rs[D3DRENDERSTATE_ZENABLE], D3DZB_TRUE);
    const uint32_t* ts = Device3D->stageStates;
    // Colour is texture times diffuse, while alpha is taken from the texture alone, so the diffuse
    // alpha has no part in the stage's result.
    EXPECT_EQ(ts[D3DTSS_COLORARG1], D3DTA_TEXTURE);
    EXPECT_EQ(ts[D3DTSS_COLORARG2], D3DTA_DIFFUSE);
    EXPECT_EQ(ts[D3DTSS_COLOROP], D3DTOP_MODULATE);
    EXPECT_EQ(ts[D3DTSS_MINFILTER], D3DTFN_LINEAR);
    EXPECT_EQ(ts[D3DTSS_MAGFILTER], D3DTFG_LINEAR);
    EXPECT_EQ(ts[D3DTSS_ADDRESSU], D3DTADDRESS_CLAMP);
    EXPECT_EQ(ts[D3DTSS_ADDRESSV], D3DTADDRESS_CLAMP);
    EXPECT_EQ(ts[D3DTSS_ALPHAOP], D3DTOP_SELECTARG1);
    EXPECT_EQ(ts[D3DTSS_ALPHAARG1], D3DTA_TEXTURE);
    D3DMATRIX p;
    ASSERT_EQ(Device3DGetTransform(Device3D, D3DTRANSFORMSTATE_PROJECTION, &p), D3D_OK);
    // Direct3D multiplies row vectors, so x and y are doubled, z becomes z - 1 and w becomes z.
    // The depth after the division is (z - 1) / z: 0 at z = 1, 0.5 at z = 2, and close to 1 far
    // away. The edge of the view lies where 2x = z.
    float expected[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 1}, {0, 0, -1, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(p.m[r][c], expected[r][c]) << r << c;
    D3DMATRIX v;
    ASSERT_EQ(Device3DGetTransform(Device3D, D3DTRANSFORMSTATE_VIEW, &v), D3D_OK);
    // The view is compared byte for byte with the camera's own matrix, which is stricter than the
    // comparison of values above: 0 and -0 would differ here.
    EXPECT_EQ(std::memcmp(&v, &OrbitCamera.View, sizeof v), 0);
    EXPECT_FLOAT_EQ(OrbitCamera.Elevation, 45.0f);
}

TEST_F(Display, DeviceWithoutZBufferNeedKeepsClearFlagsAtOne) {
    PlatformOptions o = Desktop(1920, 1080, 32);
    o.deviceNeedsNoZBuffer = true;
    StartHeadless(o);
    ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    ASSERT_NE(Device3D, nullptr);
    EXPECT_EQ(ZBuffer, nullptr);
    EXPECT_EQ(ClearFlags3D, D3DCLEAR_TARGET);
}

TEST_F(Display, ClearPresentMoveAndShutdown) {
    StartHeadless(Desktop(1920, 1080, 32));
    ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    // Filled with a value other than 0 first, since a buffer that was black already would pass
    // without any clearing.
    std::memset(BackBuffer->pixels.data(), 0x7F, BackBuffer->pixels.size());
    ClearBackBuffer();
    for (uint8_t b : BackBuffer->pixels)
        ASSERT_EQ(b, 0);
    ZBuffer->depth[5] = 0.25f;
    ClearBackBuffer();
    // Called between a clear and the reading of depth values, here and in the test of covering
    // backgrounds. Keep that order when adding depth checks.
    SettleZBuffer3D(ZBuffer);
    EXPECT_EQ(ZBuffer->depth[5], 1.0f);

    // The presented picture is what the BackBuffer holds.
    PlatformRect r{10, 20, 11, 21};
    // The rectangle's far edges are exclusive, so this fills the single pixel (10, 20). On this
    // 32-bit desktop the value holds red FF, green 80 and blue 40.
    FillSurface(BackBuffer, &r, 0x00FF8040);
    PresentFrame();
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    // Four bytes a pixel and 640 pixels a row without padding: (20 * 640 + 10) * 4 = 51240.
    const uint8_t* px = &rgba[(20 * 640 + 10) * 4];
    EXPECT_EQ(px[0], 0xFF);
    EXPECT_EQ(px[1], 0x80);
    EXPECT_EQ(px[2], 0x40);

    // Moving the window moves the destination; the size stays 640 x 480.
    PlatformPlaceWindow(WindowPlacement::Centred, 33, 44);
    UpdateWindowRect();
    EXPECT_EQ(WindowRect.left, 33);
    EXPECT_EQ(WindowRect.top, 44);
    EXPECT_EQ(WindowRect.right - WindowRect.left, 640);
    EXPECT_EQ(WindowRect.bottom - WindowRect.top, 480);

    // The test makes the snapshot itself, so that the shutdown has one to release. The global
    // pointer must be null afterwards, or the next set-up would start with a pointer into the old
    // display.
    MenuSnapshot = CreateSurface(640, 480, DisplayLayout);
    ShutdownDisplay();
    EXPECT_EQ(BackBuffer, nullptr);
    EXPECT_EQ(Device3D, nullptr);
    EXPECT_EQ(ZBuffer, nullptr);
    EXPECT_EQ(MenuSnapshot, nullptr);
    // A second set-up starts from nothing.
    ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    EXPECT_NE(BackBuffer, nullptr);
}

TEST_F(Display, AClearBehindACoveringBackgroundLeavesTheTargetAndClearsTheDepth) {
    StartHeadless(Desktop(1920, 1080, 32));
    ASSERT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    // Only the first surface matches the back buffer in width, height and layout. Each of the
    // others misses in exactly one of the three, by a single pixel or by its format, and must not
    // count as covering.
    PlatformSurface* cover = CreateSurface(640, 480, DisplayLayout);
    PlatformSurface* narrow = CreateSurface(639, 480, DisplayLayout);
    PlatformSurface* low = CreateSurface(640, 479, DisplayLayout);
    PlatformSurface* other = CreateSurface(640, 480, PixelLayout::RGB565);
    struct Case {
        const PlatformSurface* background;
        bool targetCleared;
    } cases[] = {
        {cover, false}, {nullptr, true}, {narrow, true}, {low, true}, {other, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::memset(BackBuffer->pixels.data(), 0x7F, BackBuffer->pixels.size());
        ZBuffer->depth[5] = 0.25f;
        ClearBackBufferBehind(c.background);
        SettleZBuffer3D(ZBuffer);
        EXPECT_EQ(ZBuffer->depth[5], 1.0f) << "case " << n;
        // Counts the bytes still holding the fill. The answer must be none or the whole buffer, so
        // a partly cleared target fails in either kind of row.
        size_t kept = 0;
        for (uint8_t b : BackBuffer->pixels)
            kept += b == 0x7F;
        EXPECT_EQ(kept, c.targetCleared ? 0 : BackBuffer->pixels.size()) << "case " << n;
        ++n;
    }
    // The loop uses EXPECT and not ASSERT, so this is reached after a failed case too.
    for (PlatformSurface* s : {cover, narrow, low, other})
        DestroySurface(s);
}

TEST_F(Display, LastPictureInEveryLayout) {
    StartHeadless(Desktop(1920, 1080, 32));
    // Narrow channels are widened by repeating their top bits. In 5-6-5, 0x8410 has red 16, green
    // 32 and blue 16: 16 * 8 + 16 / 4 = 132 and 32 * 4 + 32 / 16 = 130. Full channels thus reach
    // 255. The top byte AB of the 32-bit value is ignored.
    struct Case {
        PixelLayout layout;
        uint32_t value; // one pixel value
        uint8_t r, g, b;
    } cases[] = {
        {PixelLayout::RGB565, 0xF800, 255, 0, 0},
        {PixelLayout::RGB565, 0x07E0, 0, 255, 0},
        {PixelLayout::RGB565, 0x001F, 0, 0, 255},
        {PixelLayout::RGB565, 0x8410, 132, 130, 132},
        {PixelLayout::RGB555, 0x7C00, 255, 0, 0},
        {PixelLayout::RGB555, 0x03E0, 0, 255, 0},
        {PixelLayout::RGB555, 0x4210, 132, 132, 132},
        {PixelLayout::BGR24, 0x123456, 0x12, 0x34, 0x56},
        {PixelLayout::XRGB8888, 0xAB123456, 0x12, 0x34, 0x56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.layout) << " " << c.value);
        PlatformSurface* s = CreateSurface(640, 480, c.layout);
        // The last pixel of the last row, so an error in the pitch or the row length shows up as a
        // wrong or missing colour.
        PlatformRect r{639, 479, 640, 480};
        FillSurface(s, &r, c.value);
        PictureView v;
        // The view holds a bare pointer into the surface's pixels, so the surface has to live
        // until the picture has been presented.
        v.pixels = s->pixels.data();
        v.pitch = s->pitch;
        v.layout = c.layout;
        PlatformPresent(v);
        std::vector<uint8_t> rgba = PlatformLastPictureRgba();
        ASSERT_EQ(rgba.size(), 640u * 480 * 4);
        const uint8_t* last = &rgba[(479 * 640 + 639) * 4];
        EXPECT_EQ(last[0], c.r);
        EXPECT_EQ(last[1], c.g);
        EXPECT_EQ(last[2], c.b);
        EXPECT_EQ(last[3], 255);
        // The first pixel was never filled and comes out black, yet its alpha is 255: the
        // conversion supplies alpha itself.
        EXPECT_EQ(rgba[0], 0);
        EXPECT_EQ(rgba[3], 255);
        DestroySurface(s);
    }
}

TEST_F(Display, FailedFullScreenLeavesNothingBehind) {
    PlatformOptions o = Desktop(1920, 1080, 32);
    o.displayModeFails = true;
    StartHeadless(o);
    // Mode 1 gives up and returns 0, unlike mode 2, which falls back to a window under the same
    // failure and returns 1.
    EXPECT_EQ(SetupDisplay(nullptr, 1, nullptr), 0);
    EXPECT_EQ(BackBuffer, nullptr);
    EXPECT_EQ(Device3D, nullptr);
    // The failure path must also undo the switching off of the screen saver, because the caller is
    // not expected to shut down a display that never came up.
    EXPECT_TRUE(PlatformScreenSaverActive());
    // The caller's retry starts again from nothing; a window still works.
    EXPECT_EQ(SetupDisplay(nullptr, 0, nullptr), 1);
    EXPECT_NE(BackBuffer, nullptr);
}
