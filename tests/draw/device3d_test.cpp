// The software 3D device: quads with the blend factors, texture times diffuse,
// linear and point filtering, the fill rule, depth and the scene rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "draw/device3d.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"

namespace {

// Gives each test a running headless platform and a 16 x 8 target with a device that is already
// inside a scene, so a test can set states and draw straight away. Quad and MakeTexture act on
// this one device, and At reads the result back from the target. States and the bound texture last
// until changed, so a test that draws several times must reset what matters to the next draw.
class Device : public ::testing::Test {
  protected:
    void SetUp() override {
        // Ends whatever an earlier test may have left running, so that PlatformStart begins afresh
        // with these options.
        PlatformStop();
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        target = CreateSurface(16, 8, PixelLayout::XRGB8888);
        dev = CreateDevice3D(IID_IDirect3DRGBDevice, target);
        ASSERT_NE(dev, nullptr);
        // Without culling a quad is drawn whichever way its corners turn.
        // CullingAndSixteenBitTargets sets the mode itself.
        Device3DSetRenderState(dev, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        // The second colour argument is what the texel is multiplied by; the textured tests count
        // on it being the vertex colour.
        Device3DSetTextureStageState(dev, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // Draw calls outside a scene return D3DERR_SCENE_NOT_IN_SCENE and draw nothing, so the
        // scene is opened here for all tests.
        ASSERT_EQ(Device3DBeginScene(dev), D3D_OK);
    }
    // The device goes first because it still refers to the target and to the texture set on it. In
    // tests that make no texture tex is null here, so DestroyTexture3D has to accept that.
    void TearDown() override {
        DestroyDevice3D(dev);
        DestroyTexture3D(tex);
        DestroySurface(target);
        PlatformStop();
    }

    // A w x h texture from 1-5-5-5 values, row by row.
    void MakeTexture(int w, int h, std::vector<uint16_t> texels) {
        tex = CreateTexture3D(w, h, Device3DTextureFormats(dev)[0]);
        ASSERT_NE(tex, nullptr);
        uint8_t* p = LockTexture3D(tex);
        for (size_t i = 0; i < texels.size(); ++i) {
            p[i * 2] = static_cast<uint8_t>(texels[i]);
            p[i * 2 + 1] = static_cast<uint8_t>(texels[i] >> 8);
        }
        UnlockTexture3D(tex);
        Device3DSetTexture(dev, 0, tex);
    }

    // The quad (x0, y0)-(x1, y1) as a strip, texture corners (0,0)-(1,1).
    int32_t Quad(float x0, float y0, float x1, float y1, uint32_t diffuse) {
        D3DTLVERTEX v[4] = {
            {x0, y0, 0.5f, 0.5f, diffuse, 0, 0, 0},
            {x1, y0, 0.5f, 0.5f, diffuse, 0, 1, 0},
            {x0, y1, 0.5f, 0.5f, diffuse, 0, 0, 1},
            {x1, y1, 0.5f, 0.5f, diffuse, 0, 1, 1},
        };
        return Device3DDrawPrimitive(dev, D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0);
    }

    // Drops the top byte, which holds no colour in this layout, so the expected values need not
    // say what a draw leaves there.
    uint32_t At(int x, int y) { return SurfacePixel(target, x, y) & 0xFFFFFF; }

    PlatformSurface* target = nullptr;
    PlatformDevice3D* dev = nullptr;
    Texture3D* tex = nullptr;
};

} // namespace

// Pixels are taken at whole coordinates, and the left and top edges belong to the quad while the
// right and bottom ones do not. From 2 to 6 that is columns 2 to 5, and from 1 to 4 rows 1 to 3.
TEST_F(Device, UntexturedQuadShowsItsDiffuseColourOverExactlyItsPixels) {
    ASSERT_EQ(Quad(2, 1, 6, 4, 0xFF102030), D3D_OK);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(At(x, y), inside ? 0x102030u : 0u) << x << "," << y;
        }
}

// Adding source and target makes the number of draws visible: a pixel drawn once is 0x404040, one
// drawn twice 0x808080 and one missed 0. The three quads meet along x = 3 and y = 4, and the
// diagonal inside each strip is tested in the same way.
TEST_F(Device, SharedEdgesAreDrawnOnce) {
    Device3DSetRenderState(dev, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    Device3DSetRenderState(dev, D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    Device3DSetRenderState(dev, D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    Quad(0, 0, 3, 4, 0xFF404040);
    Quad(3, 0, 7, 4, 0xFF404040);
    Quad(0, 4, 7, 8, 0xFF404040);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(At(x, y), 0x404040u) << x << "," << y;
}

TEST_F(Device, TextureTimesDiffuse) {
    MakeTexture(1, 1, {0xFFFF}); // opaque white
    Quad(0, 0, 4, 4, 0xFF808040);
    EXPECT_EQ(At(1, 1), 0x808040u);
    DestroyTexture3D(tex);
    // Five bit green 16 widens to (16 << 3) | (16 >> 2) = 132 = 0x84, and red 31 to 255. Half grey
    // diffuse then gives 255 * 128 / 255 = 0x80 and 132 * 128 / 255 = 66 = 0x42.
    MakeTexture(1, 1, {0x8000 | (31 << 10) | (16 << 5)}); // red, half green
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(At(1, 1), 0xFF8400u);
    Quad(4, 0, 8, 4, 0xFF808080);
    EXPECT_EQ(At(5, 1), 0x804200u);
}

// The diffuse colour is opaque white, so the source colour is the widened texel. In the additive
// case red 16 becomes 0x84, and 0x84 + 0xC0 exceeds 255 and stays at 0xFF, while green and blue
// keep the target's values. In the INVDESTCOLOR case white is scaled by 255 - 0x20, 255 - 0x40 and
// 255 - 0x60, which is 0xDFBF9F.
TEST_F(Device, BlendFactors) {
    struct Case {
        uint32_t src, dst;
        uint16_t texel; // 1-5-5-5
        uint32_t under; // target before
        uint32_t expected;
    } cases[] = {
        // Texture alpha 0 with the usual alpha blend: the target stays.
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x7FFF, 0x123456, 0x123456},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFFFF, 0x123456, 0xFFFFFF},
        // Additive, saturating.
        {D3DBLEND_ONE, D3DBLEND_ONE, 0x8000 | (16 << 10), 0xC01020, 0xFF1020},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0x8000 | (31 << 10), 0x808080, 0x800000},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0xFFFF, 0x204060, 0x204060},
        {D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, 0xFFFF, 0x204060, 0xDFBF9F},
        {D3DBLEND_BOTHSRCALPHA, D3DBLEND_ONE, 0x7FFF, 0x224466, 0x224466},
        {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, 0xFFFF, 0x224466, 0x000000},
    };
    Device3DSetRenderState(dev, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    for (const Case& c : cases) {
        DestroyTexture3D(tex);
        MakeTexture(1, 1, {c.texel});
        // Refills the whole target, since each case is worked out from its own starting colour and
        // the previous quad has changed it.
        FillSurface(target, nullptr, c.under);
        Device3DSetRenderState(dev, D3DRENDERSTATE_SRCBLEND, c.src);
        Device3DSetRenderState(dev, D3DRENDERSTATE_DESTBLEND, c.dst);
        Quad(0, 0, 2, 2, 0xFFFFFFFF);
        EXPECT_EQ(At(0, 0), c.expected) << c.src << " " << c.dst;
        // The quad ends before column 2, so this pixel shows that neither the states nor the draw
        // touch anything beside it.
        EXPECT_EQ(At(2, 0), c.under & 0xFFFFFF);
    }
}

TEST_F(Device, LinearAndPointFiltering) {
    // Two columns, black and white, stretched over four pixels.
    MakeTexture(2, 2, {0x8000, 0xFFFF, 0x8000, 0xFFFF});
    // At pixel 0 linear filtering reaches half a texel past the left edge. Clamping repeats the
    // black column there; with wrapping the white one from the other side would be mixed in.
    Device3DSetTextureStageState(dev, 0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    Device3DSetTextureStageState(dev, 0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    Quad(0, 0, 4, 2, 0xFFFFFFFF);
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(1, 0), 0u);
    EXPECT_EQ(At(2, 0), 0xFFFFFFu);
    EXPECT_EQ(At(3, 0), 0xFFFFFFu);
    Device3DSetTextureStageState(dev, 0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    // Pixel x samples u = x / 4, and the position between texel centres is u * 2 - 0.5. Pixel 1
    // falls exactly on the black texel, pixel 2 halfway, giving 0x80, and pixel 3 exactly on the
    // white one.
    Quad(0, 0, 4, 2, 0xFFFFFFFF);
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(1, 0), 0u);
    EXPECT_EQ(At(2, 0), 0x808080u);
    EXPECT_EQ(At(3, 0), 0xFFFFFFu);
}

TEST_F(Device, DepthClearViewportAndScene) {
    D3DTLVERTEX unused{};
    (void)unused;
    // Has the size of the 16 x 8 target, so every pixel has a depth value of its own.
    ZBuffer3D* z = CreateZBuffer3D(16, 8, Device3DZBufferFormats(dev, 16)[0], DDSCAPS_ZBUFFER);
    ASSERT_EQ(Device3DAttachZBuffer(dev, z), D3D_OK);
    Device3DSetRenderState(dev, D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    Device3DClear(dev, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
    // Layers at the same depth all pass LESSEQUAL: the later one is on top.
    Quad(0, 0, 4, 4, 0xFF0000FF);
    Quad(0, 0, 4, 4, 0xFF00FF00);
    EXPECT_EQ(At(1, 1), 0x00FF00u);
    // A nearer depth stored blocks the quad.
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 0.25f);
    Quad(0, 0, 4, 4, 0xFFFF0000);
    EXPECT_EQ(At(1, 1), 0x00FF00u);
    // Drawing is clipped to the viewport.
    Device3DClear(dev, D3DCLEAR_ZBUFFER | D3DCLEAR_TARGET, 0, 1.0f);
    // The fields are x, y, width, height and the depth range, so columns and rows 2 to 5 can be
    // drawn on. The quad that follows is far larger than the target, which leaves the viewport as
    // the only limit at these pixels.
    ASSERT_EQ(Device3DSetViewport(dev, D3DVIEWPORT7{2, 2, 4, 4, 0, 1}), D3D_OK);
    Quad(-10, -10, 30, 30, 0xFFFFFFFF);
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(At(2, 2), 0xFFFFFFu);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(At(6, 6), 0u);
    // Columns 10 to 19 do not fit into a target 16 wide, so the viewport is refused.
    EXPECT_NE(Device3DSetViewport(dev, D3DVIEWPORT7{10, 0, 10, 4, 0, 1}), D3D_OK);
    // Outside a scene nothing is drawn.
    ASSERT_EQ(Device3DEndScene(dev), D3D_OK);
    EXPECT_EQ(Quad(2, 2, 4, 4, 0xFF123456), D3DERR_SCENE_NOT_IN_SCENE);
    // The pixel keeps the white of the earlier quad: the refused draw has to leave the target
    // alone as well as return an error.
    EXPECT_EQ(At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(Device3DEndScene(dev), D3DERR_SCENE_NOT_IN_SCENE);
    // Reopens the scene so that the second call in a row can fail.
    Device3DBeginScene(dev);
    EXPECT_EQ(Device3DBeginScene(dev), D3DERR_SCENE_IN_SCENE);
    // z is destroyed here, before TearDown destroys the device, so the device must give up its
    // pointer to it first.
    dev->zbuffer = nullptr;
    DestroyZBuffer3D(z);
}

// A clear reaches the depth values only when a triangle tests against a row,
// so clears of other viewports and depths in between must keep their order.
TEST_F(Device, DepthClearsTakeEffectInTheirOrder) {
    ZBuffer3D* z = CreateZBuffer3D(16, 8, Device3DZBufferFormats(dev, 16)[0], DDSCAPS_ZBUFFER);
    ASSERT_EQ(Device3DAttachZBuffer(dev, z), D3D_OK);
    Device3DSetRenderState(dev, D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    const D3DVIEWPORT7 whole{0, 0, 16, 8, 0, 1};
    // Makes the stored depth visible: it clears only the colour, draws over the whole target at
    // 0.5 and returns a picture with # where the depth test let the quad through. Each row has six
    // samples, at x = 0, 3, 6, 9, 12 and 15, and ends with a slash. It leaves the viewport at the
    // full target for the clears that come after it.
    auto drawnWhere = [&](uint32_t colour) {
        Device3DClear(dev, D3DCLEAR_TARGET, 0, 0); // the depth values stay
        Device3DSetViewport(dev, whole);
        Quad(0, 0, 16, 8, colour); // at depth 0.5
        std::string rows;
        for (int y = 0; y < 8; ++y, rows += '/')
            for (int x = 0; x < 16; x += 3)
                rows += At(x, y) ? '#' : '.';
        return rows;
    };
    // A far clear of everything, then a near clear of a smaller viewport.
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 1.0f);
    // Covers columns 3 to 8 and rows 2 to 5. Of the sampled columns only 3 and 6 lie inside, so
    // the middle four rows read #..### once the nearer depth 0.25 holds back the quad at 0.5.
    Device3DSetViewport(dev, D3DVIEWPORT7{3, 2, 6, 4, 0, 1});
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 0.25f);
    EXPECT_EQ(drawnWhere(0xFFFFFFFF), "######/######/#..###/#..###/#..###/#..###/######/######/");
    // A near clear, a far one over it: the far one holds.
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 0.25f);
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 1.0f);
    EXPECT_EQ(drawnWhere(0xFFFFFFFF), "######/######/######/######/######/######/######/######/");
    // Rows no triangle touched between two clears take the second.
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 0.25f);
    // Reaches rows 0 and 1 only, so the near clear takes effect there while rows 2 to 7 still have
    // it pending. The far clear must then replace both the stored and the pending values.
    Quad(0, 0, 16, 2, 0xFFFFFFFF);
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 1.0f);
    EXPECT_EQ(drawnWhere(0xFFFFFFFF), "######/######/######/######/######/######/######/######/");
    // The values themselves, for whoever reads them.
    Device3DClear(dev, D3DCLEAR_ZBUFFER, 0, 0.75f);
    // Writes the clears still pending into the depth array. Code that reads z->depth directly
    // after a clear has to call this first, because no triangle has made the values arrive.
    SettleZBuffer3D(z);
    EXPECT_EQ(z->depth[0], 0.75f);
    EXPECT_EQ(z->depth[16 * 8 - 1], 0.75f);
    dev->zbuffer = nullptr;
    DestroyZBuffer3D(z);
}

TEST_F(Device, CullingAndSixteenBitTargets) {
    // On screen, with y pointing down, the corners top left, top right, bottom left turn
    // clockwise. Culling clockwise triangles therefore removes the quad and culling the others
    // keeps it.
    Device3DSetRenderState(dev, D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    Quad(0, 0, 4, 4, 0xFFFFFFFF); // clockwise on screen
    EXPECT_EQ(At(1, 1), 0u);
    Device3DSetRenderState(dev, D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);

    PlatformSurface* s16 = CreateSurface(8, 8, PixelLayout::RGB565);
    PlatformDevice3D* d16 = CreateDevice3D(IID_IDirect3DRGBDevice, s16);
    // The scene belongs to a device, so the open scene of dev does not count for d16.
    Device3DBeginScene(d16);
    Device3DSetRenderState(d16, D3DRENDERSTATE_DITHERENABLE, 1);
    D3DTLVERTEX v[4] = {{0, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 0},
                        {8, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 1, 0},
                        {0, 8, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 1},
                        {8, 8, 0.5f, 0.5f, 0xFFFFFFFF, 0, 1, 1}};
    // Full white fits 5-6-5 without a remainder. Dithering may only spread what is lost in the
    // conversion, so no position in its pattern may turn a pixel into something other than 0xFFFF.
    Device3DDrawPrimitive(d16, D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0);
    // Exact colours stay exact under dithering.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(SurfacePixel(s16, x, y), 0xFFFFu);
    DestroyDevice3D(d16);
    DestroySurface(s16);
    // No hardware device exists.
    EXPECT_EQ(CreateDevice3D(IID_IDirect3DHALDevice, target), nullptr);
    EXPECT_EQ(CreateDevice3D(IID_IDirect3DTnLHalDevice, target), nullptr);
}

// Random figure scenes (the figures' state set over every target layout, with
// and without depth, whole and partial groups of four at the row ends, odd
// coordinates and texture edges) drawn four pixels at a time and one pixel at
// a time give the same bits in the target and the depth buffer.
TEST(DeviceFigureRows, FourPixelsAtATimeDrawWhatOnePixelDraws) {
    PlatformStop();
    PlatformOptions o;
    o.headless = true;
    ASSERT_TRUE(PlatformStart(o));
    // A fixed seed repeats the same scenes on every run, so the scene number in a failure message
    // is enough to find the case again with the same standard library.
    std::mt19937 rng(20261218);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    // Gives 0 to n - 1; n must be greater than zero.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const PixelLayout layouts[] = {PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::BGR24,
                                   PixelLayout::XRGB8888};
    for (int scene = 0; scene < 400; ++scene) {
        int w = 9 + below(60), h = 5 + below(40);
        PixelLayout layout = layouts[scene % 4];
        // Sized for four bytes per pixel, the widest layout, so there are enough bytes to fill the
        // pixels of any of the four. A 24 bit row of 9 pixels, for example, takes 28 bytes of the
        // 36 provided.
        std::vector<uint8_t> background(static_cast<size_t>((w * 4 + 3) & ~3) * h);
        for (uint8_t& b : background)
            b = static_cast<uint8_t>(rng());
        std::vector<float> depth(static_cast<size_t>(w) * h);
        for (float& d : depth)
            d = uniform(0, 1);
        // The sides are powers of two from 1 to 128, drawn separately, so narrow and one texel
        // textures occur as well.
        int tw = 1 << below(8), th = 1 << below(8);
        std::vector<uint8_t> texels(static_cast<size_t>(tw) * th * 2);
        for (uint8_t& b : texels)
            b = static_cast<uint8_t>(rng());
        bool useDepth = below(2), dither = below(2);
        // 1 to 8 are the Direct3D comparison functions from never to always, so all of them take a
        // turn.
        uint32_t depthFunc = 1 + below(8), colourArg2 = below(2) ? D3DTA_DIFFUSE : D3DTA_CURRENT;
        D3DTLVERTEX quads[3][4];
        for (auto& q : quads) {
            // Starting up to 8 pixels outside the left and top and ending up to 40 further on,
            // quads get clipped on all sides and begin at any place within a group of four.
            float x0 = uniform(-8, w), y0 = uniform(-8, h);
            float x1 = x0 + uniform(1, 40), y1 = y0 + uniform(1, 40);
            // Half of the quads get whole numbers for these three edges, which puts pixels exactly
            // on an edge, where the fill rule decides. The bottom edge keeps its fraction.
            if (below(2)) x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1);
            // u may go below 0 and above 1, so that the clamping at the left and right texture
            // edges is used.
            float u0 = uniform(-0.2f, 1.2f), u1 = uniform(-0.2f, 1.2f), v0 = uniform(0, 1),
                  v1 = uniform(0, 1), z = uniform(0, 1), rhw = uniform(0.1f, 2);
            uint32_t c = below(2) ? 0xFFFFFFFFu : static_cast<uint32_t>(rng());
            q[0] = {x0, y0, z, rhw, c, 0, u0, v0};
            q[1] = {x1, y0, z, rhw, static_cast<uint32_t>(rng()), 0, u1, v0};
            q[2] = {x0, y1, z, rhw, c, 0, u0, v1};
            q[3] = {x1, y1, z, rhw, c, 0, u1, v1};
            // One corner with a different rhw is enough to require perspective correction. The
            // other quads keep equal values and can be drawn as flat.
            if (below(4) == 0) q[below(4)].rhw = uniform(0.1f, 2); // not flat: perspective
        }
        std::vector<uint8_t> drawn[2];
        std::vector<float> depthAfter[2];
        // All random values have been drawn before this loop. Calling rng inside it would give the
        // two passes different scenes.
        for (int pass = 0; pass < 2; ++pass) {
            Device3DUseFourPixelRows(pass == 0);
            PlatformSurface* target = CreateSurface(w, h, layout);
            std::copy_n(background.begin(), target->pixels.size(), target->pixels.begin());
            PlatformDevice3D* dev = CreateDevice3D(IID_IDirect3DRGBDevice, target);
            ZBuffer3D* z = CreateZBuffer3D(w, h, Device3DZBufferFormats(dev, 16)[0], 0);
            z->depth = depth;
            // The buffer is created and filled in either case but attached only in some scenes.
            // When it is not attached, the comparison at the end shows that its values were left
            // alone.
            if (useDepth) Device3DAttachZBuffer(dev, z);
            Texture3D* tex = CreateTexture3D(tw, th, Device3DTextureFormats(dev)[0]);
            std::copy(texels.begin(), texels.end(), LockTexture3D(tex));
            UnlockTexture3D(tex);
            Device3DSetTexture(dev, 0, tex);
            Device3DSetRenderState(dev, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
            Device3DSetRenderState(dev, D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
            Device3DSetRenderState(dev, D3DRENDERSTATE_ZFUNC, depthFunc);
            Device3DSetRenderState(dev, D3DRENDERSTATE_DITHERENABLE, dither);
            Device3DSetRenderState(dev, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
            Device3DSetRenderState(dev, D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
            Device3DSetRenderState(dev, D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
            Device3DSetTextureStageState(dev, 0, D3DTSS_COLORARG2, colourArg2);
            Device3DSetTextureStageState(dev, 0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
            Device3DSetTextureStageState(dev, 0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
            Device3DSetTextureStageState(dev, 0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
            Device3DBeginScene(dev);
            // The order of the quads matters, as each one is blended over the result of the
            // previous one and tested against the depth it stored.
            for (auto& q : quads)
                Device3DDrawPrimitive(dev, D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q, 4, 0);
            Device3DEndScene(dev);
            drawn[pass] = target->pixels;
            // No clear was made in this scene, so no depth values are pending and they can be read
            // without SettleZBuffer3D.
            depthAfter[pass] = z->depth;
            DestroyTexture3D(tex);
            DestroyZBuffer3D(z);
            DestroyDevice3D(dev);
            DestroySurface(target);
        }
        ASSERT_EQ(drawn[0], drawn[1]) << "scene " << scene;
        ASSERT_EQ(depthAfter[0], depthAfter[1]) << "scene " << scene;
    }
    // The switch takes no device and so applies to whatever is drawn later. It is put back to four
    // pixels at a time for the tests that follow.
    Device3DUseFourPixelRows(true);
    PlatformStop();
}

// Fills and copies of whole surfaces without row padding are done as one
// block; with padding, or a part of the rows, row by row. Both give the
// pixels, and the padding is never written.
TEST(SurfaceBlit, WholeSurfacesAndPaddedRows) {
    for (PixelLayout layout :
         {PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::BGR24, PixelLayout::XRGB8888}) {
        // Width 8 fills its rows exactly in each layout, which allows the single block. Width 5
        // also leaves two bytes of padding in the 16 bit layouts, where 10 bytes are rounded up to
        // 12, but none with four bytes per pixel.
        for (int w : {8, 5}) { // 5 pixels of 3 bytes leave a byte of padding
            PlatformSurface* src = CreateSurface(w, 6, layout);
            PlatformSurface* dst = CreateSurface(w, 6, layout);
            // Marks every byte of the target, padding included, with a value that can be
            // recognised after the copies.
            std::fill(dst->pixels.begin(), dst->pixels.end(), 0xEE);
            for (uint32_t value : {0u, 0x00FFFFFFu, 0x00123456u}) {
                ASSERT_EQ(FillSurface(src, nullptr, value), DD_OK);
                // FillSurface takes a finished pixel value and not a colour to convert, and keeps
                // the bits that fit: in two bytes 0x123456 becomes 0x3456.
                uint32_t want = value & (BytesPerPixel(layout) == 2 ? 0xFFFFu : 0xFFFFFFu);
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(SurfacePixel(src, x, y), want) << x << "," << y;
            }
            for (int y = 0; y < 6; ++y) {
                PlatformRect row{0, y, w, y + 1};
                // Gives each row its own value, 0x010101 for the first and 0x060606 for the last,
                // so a row copied to the wrong place can be told from the right one.
                FillSurface(src, &row, 0x010101u * static_cast<uint32_t>(y + 1));
            }
            ASSERT_EQ(BlitSurfaceFast(dst, 0, 0, src, nullptr, 0), DD_OK);
            // Rows 1 and 2, the bottom being exclusive, go over rows 4 and 5 of the earlier full
            // copy. That is why rowFrom ends in 1, 2, and a partial copy must not disturb the rows
            // above.
            PlatformRect band{0, 1, w, 3};
            ASSERT_EQ(BlitSurfaceFast(dst, 0, 4, src, &band, 0), DD_OK);
            const int rowFrom[6] = {0, 1, 2, 3, 1, 2};
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(SurfacePixel(dst, x, y), SurfacePixel(src, x, rowFrom[y]))
                        << x << "," << y;
            int rowBytes = w * BytesPerPixel(layout);
            for (int y = 0; y < 6; ++y)
                for (int i = rowBytes; i < dst->pitch; ++i)
                    ASSERT_EQ(dst->pixels[static_cast<size_t>(y) * dst->pitch + i], 0xEE);
            DestroySurface(src);
            DestroySurface(dst);
        }
    }
}

TEST(SurfaceBlit, KeyedRowsOfEveryLengthAndTheRectangleRules) {
    for (PixelLayout layout :
         {PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::BGR24, PixelLayout::XRGB8888}) {
        PlatformSurface* src = CreateSurface(21, 3, layout);
        PlatformSurface* dst = CreateSurface(24, 4, layout);
        for (int x = 0; x < 21; ++x) {
            PlatformRect r{x, 0, x + 1, 3};
            // Every third column holds the key and the others a value naming their column, so runs
            // of visible pixels are broken up all along the row. All values fit into 16 bits and
            // are therefore stored alike in the four layouts.
            FillSurface(src, &r, x % 3 == 0 ? 0x5A5A : 0x100 + x);
        }
        SetSurfaceColorKey(src, true, 0x5A5A);
        FillSurface(dst, nullptr, 0x77);
        // The key set on the source counts only because of the flag. Source column 0 lands on x =
        // 2 and is the key, so 0x77 stays there, while x = 3 gets 0x101 from column 1.
        ASSERT_EQ(BlitSurfaceFast(dst, 2, 1, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
        for (int x = 0; x < 24; ++x) {
            bool from = x >= 2 && x < 23;
            uint32_t want = from && (x - 2) % 3 != 0 ? 0x100u + (x - 2) : 0x77u;
            EXPECT_EQ(SurfacePixel(dst, x, 1), want) << x;
            EXPECT_EQ(SurfacePixel(dst, x, 0), 0x77u) << x;
        }
        // Rectangles outside either surface fail and draw nothing.
        std::vector<uint8_t> before = dst->pixels;
        // The source is 21 wide, so a right edge of 22 is one too far. Unlike CopyRecordToSurface,
        // which clips and reports success, this blit refuses such rectangles, and also empty ones.
        PlatformRect outside{15, 0, 22, 3}, empty{4, 1, 4, 2}, negative{-1, 0, 3, 1};
        EXPECT_EQ(BlitSurfaceFast(dst, 0, 0, src, &outside, 0), DDERR_INVALIDRECT);
        EXPECT_EQ(BlitSurfaceFast(dst, 0, 0, src, &empty, 0), DDERR_INVALIDRECT);
        EXPECT_EQ(BlitSurfaceFast(dst, 0, 0, src, &negative, 0), DDERR_INVALIDRECT);
        // The rectangle is fine for the source, but 4 + 21 = 25 exceeds the target's width of 24.
        EXPECT_EQ(BlitSurfaceFast(dst, 4, 0, src, nullptr, 0), DDERR_INVALIDRECT);
        EXPECT_EQ(BlitSurfaceFast(dst, -1, 0, src, nullptr, 0), DDERR_INVALIDRECT);
        EXPECT_EQ(dst->pixels, before);
        // A stretched blit doubles each pixel.
        PlatformRect s1{1, 0, 3, 1}, d1{0, 3, 4, 4};
        ASSERT_EQ(BlitSurface(dst, &d1, src, &s1, 0), DD_OK);
        EXPECT_EQ(SurfacePixel(dst, 0, 3), 0x101u);
        EXPECT_EQ(SurfacePixel(dst, 1, 3), 0x101u);
        EXPECT_EQ(SurfacePixel(dst, 2, 3), 0x102u);
        EXPECT_EQ(SurfacePixel(dst, 3, 3), 0x102u);
        PlatformSurfaceDesc d = DescribeSurface(dst);
        EXPECT_EQ(d.bitCount, BitsPerPixel(layout));
        EXPECT_EQ(d.width, 24);
        // Rows are padded to a multiple of four bytes, which the padding checks of the previous
        // test also build on.
        EXPECT_EQ(d.pitch % 4, 0);
        DestroySurface(src);
        DestroySurface(dst);
    }
}
