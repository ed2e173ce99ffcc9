// Figures: the advance of the frame clock, the visibility rule, layer order,
// textures shared by name, and figure files that lie about their sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "display/figure_file.h"
#include "display/figures.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "tests/display/display_fixture.h"
#include "tests/support/support.h"

namespace {

// A texture of one 1-5-5-5 colour.
FigureTextureData SolidTexture(const std::string& name, uint16_t pixel) {
    // The pixel is stored low byte first: 0xFC00 becomes the bytes 00 FC. The loop steps by two
    // and writes i + 1, so FigureTexturePixelBytes has to be even.
    FigureTextureData t;
    t.Name = name;
    t.Pixels.resize(FigureTexturePixelBytes);
    for (size_t i = 0; i < t.Pixels.size(); i += 2) {
        t.Pixels[i] = static_cast<uint8_t>(pixel);
        t.Pixels[i + 1] = static_cast<uint8_t>(pixel >> 8);
    }
    return t;
}

// Corners are relative to the record's position: with X = 100, a quad from 0 to 10 covers the
// screen from 100 to 110. Blending with one and zero replaces what lies beneath, so a pixel check
// sees the top layer's colour and no mixture.
FigureFrameItem Quad(float x0, float y0, float x1, float y1, uint32_t diffuse = 0xFFFFFFFF) {
    FigureFrameItem f;
    f.SrcBlend = D3DBLEND_ONE;
    f.DestBlend = D3DBLEND_ZERO;
    f.Diffuse = diffuse;
    f.Tu1 = f.Tv1 = 1;
    f.X0 = x0;
    f.Y0 = y0;
    f.X1 = x1;
    f.Y1 = y1;
    return f;
}

// The frame count is stored as given and not taken from the layers. Callers pass the same number
// to Layer, so that each layer has an item for every frame.
FigureAnimationData Animation(const std::string& name, uint32_t frames, uint32_t duration,
                              std::vector<FigureLayerData> layers) {
    FigureAnimationData a;
    a.Name = name;
    a.FrameCount = frames;
    a.FrameDuration = duration;
    a.Layers = std::move(layers);
    return a;
}

// Repeats one item for every frame, so the picture stays the same whichever frame the clock is on.
FigureLayerData Layer(const std::string& texture, uint32_t frames, const FigureFrameItem& item) {
    return {texture, std::vector<FigureFrameItem>(frames, item)};
}

class Figures : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDisplay(32);
        // FigureQuad is shared by the whole program and outlives a test, so its vertices are put
        // back to fixed values before each one.
        for (FigureVertex& v : FigureQuad)
            v = {0, 0, 0.5f, 0.5f, 0, 0, 0, 0};
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
    }
    // Figures go before the display that their textures were made on, and animations before
    // textures, because the layers hold pointers to the textures.
    void TearDown() override {
        FreeAllFigureAnimations();
        FreeAllFigureTextures();
        StopDisplay();
    }
    // Builds the file in memory and stores it in the game directory, where LoadFigure looks for
    // it. On failure the writer's own reason is printed.
    void Write(const FigureFileData& data, const char* name = "f.par") {
        std::vector<uint8_t> bytes;
        std::string why;
        ASSERT_TRUE(WriteFigureFile(data, &bytes, &why)) << why;
        ASSERT_TRUE(WriteGameFileAtomic(name, bytes.data(), bytes.size()));
    }
    // Drops the top byte, which carries no colour in the 32-bit layout this fixture starts.
    uint32_t Pixel(int x, int y) { return SurfacePixel(BackBuffer, x, y) & 0xFFFFFF; }
    // AnimateFigure both moves the clock and draws, so it is given 0 elapsed time here: the frame
    // stays where it is. Culling is off, so the winding of the quad does not matter, and blending
    // is on, so the item's own factors take effect.
    void Draw(FigureRecord* r) {
        Device3DSetRenderState(Device3D, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        Device3DSetRenderState(Device3D, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        ASSERT_EQ(Device3DBeginScene(Device3D), D3D_OK);
        AnimateFigure(r, 0);
        Device3DEndScene(Device3D);
    }
    std::string dir;
};

// Uses plain TEST, because advancing needs a record and its animation but neither display nor
// files.
TEST(FigureAdvance, ClockAndFrameNumbers) {
    // The clock counts down, and a frame passes each time it falls below 0 and gets the duration
    // added. In the first row 0 - 250 = -250 becomes -150, -50, 50, so three frames pass: 1, 2 and
    // back to 0, with 50 left. Without the guards for a zero duration or count this could not end
    // or wrap.
    struct Case {
        int32_t count, duration, frame, clock, elapsed, wantFrame, wantClock;
    } cases[] = {
        {3, 100, 0, 0, 250, 0, 50},   // frames 1 and 2 passed, 3 wraps to 0
        {3, 100, 1, 40, 0, 1, 40},    // nothing elapsed
        {3, 100, 1, 40, 40, 1, 0},    // down to exactly 0: no advance
        {3, 100, 1, 40, 41, 2, 99},   // one past the clock
        {3, 100, 2, 10, 20, 0, 90},   // the loop
        {4, 150, 0, 0, 15, 1, 135},   // the first frame of a fresh record
        {3, 0, 1, 0, 500, 1, 0},      // duration 0: never advances
        {0, 100, 0, 0, 500, 0, 0},    // no frames: never advances
        {2, 10, 0, 0, 1000005, 1, 5}, // a long pause: 100,001 frames on
    };
    for (const Case& c : cases) {
        FigureAnimation a;
        a.FrameCount = c.count;
        a.FrameDuration = c.duration;
        FigureRecord r;
        r.Animation = &a;
        r.Frame = c.frame;
        r.Clock = c.clock;
        // The last row asks for 100,001 steps in one call: 100,001 * 10 - 1,000,005 = 5 is left on
        // the clock, and an odd number of steps over two frames ends on frame 1.
        AdvanceFigure(&r, c.elapsed);
        EXPECT_EQ(r.Frame, c.wantFrame) << c.count << " " << c.duration << " " << c.elapsed;
        EXPECT_EQ(r.Clock, c.wantClock) << c.count << " " << c.duration << " " << c.elapsed;
    }
    FigureRecord none;
    AnimateFigure(&none, 100); // no animation: left alone
    EXPECT_EQ(none.Frame, 0);
    EXPECT_EQ(none.Clock, 0);
}

TEST_F(Figures, TexturesLoadOncePerNameAndLayersReverse) {
    FigureFileData data;
    data.Textures = {SolidTexture("甲", 0xFC00), SolidTexture("乙", 0x83E0)};
    // The three quads end at 8, 4 and 2, so X1 alone tells which layer of the file a loaded one
    // came from.
    data.Animations = {
        Animation(B5("等待"), 2, 100,
                  {Layer("甲", 2, Quad(0, 0, 8, 8)), Layer("乙", 2, Quad(0, 0, 4, 4))}),
        Animation(B5("右下"), 1, 100, {Layer("甲", 1, Quad(0, 0, 2, 2))})};
    Write(data);
    FigureRecord r;
    ASSERT_EQ(LoadFigure(&r, "f.par", B5("等待"), 10, 20), 1);
    EXPECT_EQ(FigureTextures.size(), 2u);
    ASSERT_EQ(r.Animation->Layers.size(), 2u);
    // The file's last layer is first in the list.
    EXPECT_EQ(r.Animation->Layers.front().Frames[0].X1, 4);
    EXPECT_EQ(r.Animation->Layers.back().Frames[0].X1, 8);
    EXPECT_NE(r.Animation->Layers.front().Texture, r.Animation->Layers.back().Texture);

    // Loading the same animation again makes another one, so three loads give three animations.
    // The textures are found by name and stay at two, and the walk layer points to the very
    // texture that the first figure uses.
    FigureRecord again, walk;
    ASSERT_EQ(LoadFigure(&again, "f.par", B5("等待"), 0, 0), 1);
    ASSERT_EQ(LoadFigure(&walk, "f.par", B5("右下"), 0, 0), 1);
    EXPECT_EQ(FigureAnimations.size(), 3u);
    EXPECT_EQ(FigureTextures.size(), 2u);
    EXPECT_EQ(walk.Animation->Layers.front().Texture, r.Animation->Layers.back().Texture);

    // An unknown name: no message, the record keeps what it had.
    size_t messages = PlatformMessageLog().size();
    // A failed search clears Animation but does not touch the position: X is still 10 and not 99.
    // Code that uses a record after a failed load must therefore allow for a null animation.
    EXPECT_EQ(LoadFigure(&r, "f.par", "none", 99, 99), 0);
    EXPECT_EQ(r.Animation, nullptr);
    EXPECT_EQ(r.X, 10);
    EXPECT_EQ(PlatformMessageLog().size(), messages);
}

TEST_F(Figures, FirstLayerOfTheFileIsOnTopAndDiffuseModulates) {
    FigureFileData data;
    // White opaque texture; the top layer green, the one beneath blue.
    data.Textures = {SolidTexture("w", 0xFFFF)};
    // Loading reverses the layers and drawing goes from the front of the list, so the file's first
    // layer is painted last. At (105, 105) both quads overlap and green wins; at (115, 115) only
    // the larger blue one reaches.
    data.Animations = {Animation("a", 1, 100,
                                 {Layer("w", 1, Quad(0, 0, 10, 10, 0xFF00FF00)),
                                  Layer("w", 1, Quad(0, 0, 20, 20, 0xFF0000FF))})};
    Write(data);
    FigureRecord r;
    ASSERT_EQ(LoadFigure(&r, "f.par", "a", 100, 100), 1);
    ClearBackBuffer();
    Draw(&r);
    EXPECT_EQ(Pixel(105, 105), 0x00FF00u);
    EXPECT_EQ(Pixel(115, 115), 0x0000FFu);
    EXPECT_EQ(Pixel(125, 125), 0u);
}

TEST_F(Figures, VisibilityAtTheScreenEdges) {
    FigureFileData data;
    data.Textures = {SolidTexture("w", 0xFFFF)};
    data.Animations = {Animation("a", 1, 100, {Layer("w", 1, Quad(0, 0, 10, 10, 0xFFFF0000))})};
    Write(data);
    FigureRecord r;
    // The quad spans -5 to 5 on the screen, so column 2 lies inside the part that is still to be
    // seen.
    ASSERT_EQ(LoadFigure(&r, "f.par", "a", -5, 50), 1);
    ClearBackBuffer();
    Draw(&r); // overlaps the left edge: drawn
    EXPECT_EQ(r.Animation->Layers.front().Frames[0].Visible, 1u);
    EXPECT_EQ(Pixel(2, 55), 0xFF0000u);

    // Entirely left of the screen: neither texture nor blend state is set.
    r.X = -11;
    // A null texture and the blend value 77 serve as marks. Drawing even one item would overwrite
    // both, so finding them unchanged proves that the item was skipped before any state was set.
    Device3DSetTexture(Device3D, 0, nullptr);
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_SRCBLEND, 77);
    Draw(&r);
    EXPECT_EQ(r.Animation->Layers.front().Frames[0].Visible, 0u);
    EXPECT_EQ(Device3D->texture, nullptr);
    EXPECT_EQ(Device3D->renderStates[D3DRENDERSTATE_SRCBLEND], 77u);

    // The quad is 10 wide and high. At x = -10 its right edge is at 0 and still counts as visible;
    // at -11 the edge is at -1 and does not. On the other side the last column 639 counts and 640
    // does not. The rows for y follow the same rule with 480.
    struct Case {
        float x, y;
        uint32_t visible;
    } cases[] = {{-10, 0, 1}, {639, 0, 1}, {640, 0, 0}, {0, 479, 1},
                 {0, 480, 0}, {0, -10, 1}, {0, -11, 0}};
    for (const Case& c : cases) {
        r.X = c.x;
        r.Y = c.y;
        // Visible is worked out anew on each draw, so one loaded record serves for every position,
        // in either direction.
        Draw(&r);
        EXPECT_EQ(r.Animation->Layers.front().Frames[0].Visible, c.visible) << c.x << "," << c.y;
    }
}

TEST_F(Figures, CoordinatesNoFigureHasAreNotDrawn) {
    // The overlap rule alone is not enough for these values. The huge quad does cover the screen,
    // and 3e9 is beyond a 32-bit integer; a comparison with NaN is false whichever way it is
    // asked.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        FigureFrameItem item;
        float x;
        uint32_t visible;
    } cases[] = {
        {"plain", Quad(0, 0, 10, 10), 100, 1},
        {"NaN corner", Quad(nan, 0, 10, 10), 100, 0},
        {"infinite corner", Quad(0, 0, inf, 10), 100, 0},
        {"huge quad over the screen", Quad(-3e9f, -3e9f, 3e9f, 3e9f), 100, 0},
        {"huge position", Quad(0, 0, 10, 10), 1e30f, 0},
        {"far corner", Quad(0, 0, 70000, 10), 100, 0},
    };
    for (const Case& c : cases) {
        FigureFileData data;
        data.Textures = {SolidTexture("w", 0xFFFF)};
        data.Animations = {Animation("a", 1, 100, {Layer("w", 1, c.item)})};
        Write(data);
        // Each round writes the file again under the same name and drops the animations of the
        // round before. Textures are not freed, so later rounds meet "w" already loaded.
        FreeAllFigureAnimations();
        FigureRecord r;
        ASSERT_EQ(LoadFigure(&r, "f.par", "a", c.x, 50), 1) << c.what;
        Draw(&r);
        EXPECT_EQ(r.Animation->Layers.front().Frames[0].Visible, c.visible) << c.what;
    }
    const float bad[] = {nan, inf, -inf, 1e20f};
    for (float v : bad) {
        for (int field = 0; field < 4; ++field) {
            FigureFrameItem item = Quad(0, 0, 10, 10);
            // Lets the inner loop spoil one texture coordinate at a time, so a check that forgot
            // one of the four would show up under its field number.
            float* t[] = {&item.Tu0, &item.Tv0, &item.Tu1, &item.Tv1};
            *t[field] = v;
            FigureFileData data;
            data.Textures = {SolidTexture("w", 0xFFFF)};
            data.Animations = {Animation("a", 1, 100, {Layer("w", 1, item)})};
            Write(data);
            FreeAllFigureAnimations();
            FigureRecord r;
            ASSERT_EQ(LoadFigure(&r, "f.par", "a", 100, 50), 1);
            Draw(&r);
            EXPECT_EQ(r.Animation->Layers.front().Frames[0].Visible, 0u)
                << "texture field " << field;
        }
    }
}

TEST_F(Figures, LongTextureNameDrawsUntextured) {
    FigureFileData data;
    // The file has no textures at all, so the layer's name finds nothing. The layer keeps a null
    // texture and is still drawn, in its diffuse colour.
    data.Animations = {Animation("a", 1, 100, {Layer("missing", 1, Quad(0, 0, 4, 4, 0xFF00FF00))})};
    Write(data);
    FigureRecord r;
    ASSERT_EQ(LoadFigure(&r, "f.par", "a", 0, 0), 1);
    EXPECT_EQ(r.Animation->Layers.front().Texture, nullptr);
    ClearBackBuffer();
    Draw(&r);
    EXPECT_EQ(Pixel(1, 1), 0x00FF00u);

    // A directory name filling all 32 bytes is refused with its message.
    std::vector<uint8_t> bytes;
    std::string why;
    FigureFileData ok;
    // 31 characters and the closing NUL fill the 32-byte name field exactly, the longest name that
    // can still be ended properly.
    ok.Textures = {SolidTexture(std::string(31, 'x'), 0xFFFF)};
    ok.Animations = {Animation("b", 1, 100, {Layer(std::string(31, 'x'), 1, Quad(0, 0, 4, 4))})};
    ASSERT_TRUE(WriteFigureFile(ok, &bytes, &why));
    // Overwrite the NUL of both names with a 32nd byte.
    for (size_t i = 0; i + 31 < bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, std::string(31, 'x').data(), 31) == 0 &&
            bytes[i + 31] == 0)
            bytes[i + 31] = 'x';
    ASSERT_TRUE(WriteGameFileAtomic("long.par", bytes.data(), bytes.size()));
    size_t before = PlatformMessageLog().size();
    // The load succeeds all the same: only the texture is refused. There is one message although
    // both the directory and the layer carry the overlong name.
    ASSERT_EQ(LoadFigure(&r, "long.par", "b", 0, 0), 1);
    EXPECT_EQ(r.Animation->Layers.front().Texture, nullptr);
    ASSERT_EQ(PlatformMessageLog().size(), before + 1);
    EXPECT_EQ(PlatformMessageLog().back().text, B5("名稱長度過長"));
    EXPECT_EQ(PlatformMessageLog().back().caption, B5("材質錯誤"));
}

TEST_F(Figures, MissingAndDamagedFiles) {
    FigureRecord r;
    EXPECT_EQ(LoadFigure(&r, "par\\leader.par", "a", 0, 0), 0);
    EXPECT_EQ(PlatformMessageLog().back().text, B5("par\\leader.par檔案不存在"));
    EXPECT_EQ(PlatformMessageLog().back().caption, B5("取檔"));

    FigureFileData data;
    data.Textures = {SolidTexture("w", 0xFFFF)};
    data.Animations = {Animation("a", 3, 100, {Layer("w", 3, Quad(0, 0, 4, 4))})};
    std::vector<uint8_t> good;
    std::string why;
    ASSERT_TRUE(WriteFigureFile(data, &good, &why));
    // Every cut of the file, and counts that claim far more than it holds.
    std::vector<std::vector<uint8_t>> bad;
    // The cuts fall at nothing, inside the first bytes, at half the file and one byte before its
    // end, so different stages of the reading meet the shortage.
    for (size_t cut : {size_t{0}, size_t{10}, size_t{40}, good.size() / 2, good.size() - 1})
        bad.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    // Starts from the good bytes each time, so every damaged file contains one false number and
    // the rest is sound.
    auto patched = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &v, 4);
        bad.push_back(b);
    };
    // Finds the first animation by way of the file's own offsets. Byte 4 holds the start of the
    // animation section; 16 bytes on begins its first entry, whose 32-byte name is followed by the
    // animation's offset. The patches below are placed relative to these two.
    uint32_t section = 0;
    std::memcpy(&section, good.data() + 4, 4);
    uint32_t animation = 0;
    std::memcpy(&animation, good.data() + section + 16 + 32, 4);
    patched(4, 0xFFFFFFF0u);              // animation section past the end
    patched(12, 0x40000000u);             // texture count
    patched(section + 12, 0x7FFFFFFFu);   // animation count
    patched(animation + 40, 0xFFFFFFFFu); // frame count
    patched(animation + 56, 0x10000000u); // layer count
    patched(16 + 32, 0xFFFFFF00u);        // texture offset
    for (const auto& b : bad) {
        ASSERT_TRUE(WriteGameFileAtomic("bad.par", b.data(), b.size()));
        FigureRecord rec;
        // The result is ignored on purpose, as some damage spoils the figure and some only its
        // texture. What matters is that the load returns and that whatever it hands back can be
        // drawn.
        LoadFigure(&rec, "bad.par", "a", 0, 0);
        if (rec.Animation) { // only a damaged texture leaves the animation usable
            EXPECT_EQ(rec.Animation->Layers.front().Texture, nullptr);
            ClearBackBuffer();
            Draw(&rec);
        }
    }
    FreeAllFigureAnimations();
    EXPECT_TRUE(FigureAnimations.empty());
}

} // namespace

namespace {

// Without a 3D device the figure loads without texture surfaces and is
// never drawn; nothing fails.
TEST_F(Figures, WithoutADeviceNothingIsDrawn) {
    FigureFileData data;
    data.Textures = {SolidTexture("w", 0xFFFF)};
    data.Animations = {Animation("a", 2, 100, {Layer("w", 2, Quad(0, 0, 10, 10, 0xFFFF0000))})};
    Write(data);
    // The device is only hidden, not destroyed. It is put back before the test ends, because the
    // fixture's shutdown has to find it again.
    PlatformDevice3D* device = Device3D;
    Device3D = nullptr;
    FigureRecord r;
    ASSERT_EQ(LoadFigure(&r, "f.par", "a", 5, 5), 1);
    EXPECT_EQ(r.Animation->Layers.front().Texture, nullptr);
    ClearBackBuffer();
    // The clock runs without a device: 0 - 50 + 100 = 50, so the record is on frame 1 although
    // nothing was drawn.
    AnimateFigure(&r, 50);
    EXPECT_EQ(r.Frame, 1);
    Device3D = device;
    EXPECT_EQ(Pixel(6, 6), 0u);
}

} // namespace
