// yunmira-tool par: a description and PNG textures build a figure file that
// the game's reader takes, dump gives the same description back, and bad
// input exits 2 naming file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "display/figure_file.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/png.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

// After the two blend numbers and the colour, a frame line gives four texture coordinates and then
// X0, Y0, X1, Y1. The fractions (0.25, -32.5, 24.125) are exact in binary, so the checks can
// compare floats with plain equality. Layer 影 has no texture line, and the build must still accept
// it.
const char* Description = R"(# the fox
texture 狐 fox.png
  record 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b
animation 等待 2 150
  layer 狐
    frame 6 5 FFFFFFFF 0 0 0.25 0.25 -32 -40 32 24
    frame 6 5 80FF0000 0.25 0 0.5 0.25 -32.5 -40 32 24.125
  layer 影
    frame 2 1 FF000000 0 0 1 1 0 0 1 1
    frame 2 1 FF000000 0 0 1 1 0 0 1 1
)";

// Fills a fresh folder with the description and the picture it names. Red is the column, green the
// row, and alpha is 100 where the pixel index divides by 3, otherwise 255, so the expected value
// of a pixel can be worked out from its index.
std::string MakeSources() {
    std::string dir = MakeTempDir();
    std::vector<uint8_t> rgba(256 * 256 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i / 4 % 256);
        // i counts bytes and a row is 256 * 4 = 1024 of them, so this is the row number.
        rgba[i + 1] = static_cast<uint8_t>(i / 1024);
        rgba[i + 2] = 200;
        rgba[i + 3] = (i / 4) % 3 ? 255 : 100;
    }
    // EXPECT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(WritePngRgba(dir + "/fox.png", 256, 256, rgba.data()));
    WriteTextFile(dir + "/fox.txt", Description);
    return dir;
}

TEST(ParTool, BuildReadDumpAndBuildAgain) {
    std::string dir = MakeSources();
    RunResult r = RunProgram(ToolBinary(), {"par", "build", dir + "/fox.txt", dir + "/a.par"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint8_t> a;
    ASSERT_TRUE(ReadHostFile(dir + "/a.par", 1 << 24, &a));
    FigureFileData data;
    std::string why;
    ASSERT_TRUE(ReadFigureFile(a.data(), a.size(), &data, &why)) << why;
    ASSERT_EQ(data.Textures.size(), 1u);
    // The reader hands names back in Big5, so the literal is converted before comparing.
    EXPECT_EQ(data.Textures[0].Name, B5("狐"));
    ASSERT_EQ(data.Textures[0].Records.size(), 1u);
    // The record's 108 bytes count up from 0, so the last one, at index 107, must be 0x6b; a
    // shifted or shortened record would show here.
    EXPECT_EQ(data.Textures[0].Records[0][107], 0x6b);
    // Pixel 0: red 0, green 0, blue 200, alpha 100 (below half: clear).
    EXPECT_EQ(data.Textures[0].Pixels[0] | data.Textures[0].Pixels[1] << 8, 200 >> 3);
    // Pixel 1: red 1 -> 0 in five bits, alpha 255 kept as the alpha bit.
    const std::vector<uint8_t>& px = data.Textures[0].Pixels;
    // Pixels are two bytes, low byte first: 200 >> 3 is 25, which with the alpha bit gives 0x8019.
    EXPECT_EQ(px[2] | px[3] << 8, 0x8000 | 200 >> 3);
    // Pixel 255: red 255, alpha 100.
    EXPECT_EQ(px[510] | px[511] << 8, (255 >> 3) << 10 | 200 >> 3);
    ASSERT_EQ(data.Animations.size(), 1u);
    const FigureAnimationData& anim = data.Animations[0];
    EXPECT_EQ(anim.Name, B5("等待"));
    EXPECT_EQ(anim.FrameCount, 2u);
    EXPECT_EQ(anim.FrameDuration, 150u);
    ASSERT_EQ(anim.Layers.size(), 2u);
    EXPECT_EQ(anim.Layers[0].Texture, B5("狐"));
    // The second frame is checked because its colour and coordinates differ from the first one's,
    // so mixed-up frames show.
    const FigureFrameItem& f = anim.Layers[0].Frames[1];
    EXPECT_EQ(f.DestBlend, 6u);
    EXPECT_EQ(f.SrcBlend, 5u);
    EXPECT_EQ(f.Diffuse, 0x80FF0000u);
    EXPECT_EQ(f.X0, -32.5f);
    EXPECT_EQ(f.Y1, 24.125f);
    EXPECT_EQ(f.Tu0, 0.25f);

    std::string out = dir + "/dump";
    r = RunProgram(ToolBinary(), {"par", "dump", dir + "/a.par", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = RunProgram(ToolBinary(), {"par", "build", out + "/figure.txt", dir + "/b.par"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint8_t> b;
    ASSERT_TRUE(ReadHostFile(dir + "/b.par", 1 << 24, &b));
    // Equal bytes also mean that pixels already cut to five bits per colour survive the trip
    // through the dumped picture unchanged.
    EXPECT_EQ(a, b);
}

TEST(ParTool, BadInputNamesFileAndLine) {
    std::string dir = MakeSources();
    // where must appear in the error text. The NUL case passes its length, 20, since a plain
    // literal would end at the NUL. The last case promises 2 frames and gives 1, so it asks for
    // the file name without a line.
    struct Case {
        std::string text, where;
    } cases[] = {
        {"texture a missing.png\n", "fox.txt:1"},
        {"animation a 1 100\n  layer t\n    frame 1 2 FF 0 0 1 1 0 0 1\n", "fox.txt:3"},
        {"animation a 1 100\n  layer t\n    frame 1 2 FF 0 0 1 1 0 0 1 x\n", "fox.txt:3"},
        {"animation a 1 100\n  layer t\n  frame 1 2 FF 0 0 1 1 0 0 1 1\n  frame 1 2 FF 0 0 1 1 0 "
         "0 1 1\n",
         "fox.txt:4"},
        {"animation aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 1 1\n", "fox.txt:1"},
        {"layer t\n", "fox.txt:1"},
        {std::string("animation a\0b 1 100\n", 20), "fox.txt:1"},
        {"animation a 2 100\n  layer t\n    frame 1 2 FF 0 0 1 1 0 0 1 1\n", "fox.txt"},
    };
    for (const Case& c : cases) {
        WriteTextFile(dir + "/fox.txt", c.text);
        RunResult r = RunProgram(ToolBinary(), {"par", "build", dir + "/fox.txt", dir + "/x.par"});
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        // A failed build must leave no output. The cases share x.par, so a file left by one would
        // fail the later ones too.
        EXPECT_FALSE(fs::exists(dir + "/x.par"));
    }
    // A folder given as the description is none (it read as an empty one).
    fs::create_directories(dir + "/folder.txt");
    RunResult folder =
        RunProgram(ToolBinary(), {"par", "build", dir + "/folder.txt", dir + "/x.par"});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.err.find("folder.txt: cannot read the description"), std::string::npos)
        << folder.err;
    EXPECT_FALSE(fs::exists(dir + "/x.par"));
    WriteTextFile(dir + "/junk.par", "not a figure file");
    RunResult r = RunProgram(ToolBinary(), {"par", "dump", dir + "/junk.par", dir + "/d"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("junk.par"), std::string::npos);
}

} // namespace

// Floats no decimal text of "par build" used to take (subnormal ones, NaN,
// infinities) and an animation without layers dump and build back to the
// same bytes; a damaged file's message names the animation in UTF-8.
TEST(ParTool, EveryFloatAndEmptyAnimationsComeBack) {
    std::string dir = MakeTempDir();
    FigureFrameItem f;
    f.Tu0 = 1e-40f;                                    // subnormal
    f.Tv0 = -std::numeric_limits<float>::denorm_min(); // the smallest negative
    f.Tu1 = std::numeric_limits<float>::quiet_NaN();
    f.Tv1 = std::numeric_limits<float>::infinity();
    f.X0 = -0.0f;
    FigureAnimationData empty;
    empty.Name = "e";
    // With no layers there are no frames to match this count, yet 1000 must come back.
    empty.FrameCount = 1000;
    FigureAnimationData a;
    a.Name = B5("等待");
    a.FrameCount = 1;
    a.Layers.push_back({"t", {f}});
    FigureFileData data;
    data.Animations.push_back(empty);
    // Goes in after the empty animation, so that the cut at the end of the file below lands in
    // this one.
    data.Animations.push_back(a);
    std::vector<uint8_t> bytes;
    std::string why;
    // The bytes come straight from the writer, so the expected result does not depend on the text
    // parser.
    ASSERT_TRUE(WriteFigureFile(data, &bytes, &why)) << why;
    ASSERT_TRUE(WriteHostFileAtomic(dir + "/a.par", bytes.data(), bytes.size()));
    RunResult r = RunProgram(ToolBinary(), {"par", "dump", dir + "/a.par", dir + "/d"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = RunProgram(ToolBinary(), {"par", "build", dir + "/d/figure.txt", dir + "/b.par"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint8_t> again;
    ASSERT_TRUE(ReadHostFile(dir + "/b.par", 1 << 24, &again));
    // Compared as bytes because float equality would miss a lost sign on -0.0 and would reject a
    // NaN that came back intact.
    EXPECT_EQ(again, bytes);

    // Cut inside the first animation's frames: the message names it in UTF-8.
    bytes.resize(bytes.size() - 40 - 4);
    ASSERT_TRUE(WriteHostFileAtomic(dir + "/c.par", bytes.data(), bytes.size()));
    r = RunProgram(ToolBinary(), {"par", "dump", dir + "/c.par", dir + "/e"});
    EXPECT_EQ(r.exitCode, 2);
    // The file stores this name in Big5, so a message that copied the stored bytes unconverted
    // would not match.
    EXPECT_NE(r.err.find("等待"), std::string::npos) << r.err;
}
