// yunmira-tool im4: pack PNG files, list and extract them again, exactly;
// bad input exits 2 with a reason naming the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/image_archive.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/png.h"
#include "tests/support/support.h"
#include "tests/support/tool_in_process.h"

namespace {

namespace fs = std::filesystem;

// Builds w*h*4 bytes that depend only on the size and the seed, so a test can make the same
// picture again later and compare it instead of keeping a copy.
std::vector<uint8_t> Picture(int w, int h, uint8_t seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // Every fourth byte, the alpha, also gets its pixel number added. With seed 3 and i = 15 the
    // sum is 93 + 195 + 3 = 291, which the cast wraps to 35.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(seed * 31 + i * 13 + (i % 4 == 3 ? i / 4 : 0));
    return rgba;
}

struct Pic {
    std::string name; // UTF-8
    int w, h;
};

// The index of a picture is also its seed, so writing and checking must both count through this
// list. It is deliberately not in file name order, and "a.b" shows that only the final ".png" is
// dropped from a name.
const std::vector<Pic> Pictures = {
    {"開始遊戲底圖", 5, 3}, {"button", 2, 7}, {"數字", 1, 1}, {"a.b", 4, 4}};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value, which a
// function returning a string cannot do.
std::string MakeSources() {
    std::string dir = MakeTempDir();
    for (size_t i = 0; i < Pictures.size(); ++i) {
        const Pic& p = Pictures[i];
        std::vector<uint8_t> rgba = Picture(p.w, p.h, static_cast<uint8_t>(i));
        EXPECT_TRUE(WritePngRgba(dir + "/" + p.name + ".png", p.w, p.h, rgba.data()));
    }
    // Must be passed over by pack: the round trip expects exactly as many entries as there are
    // pictures.
    WriteTextFile(dir + "/notes.txt", "not a picture");
    return dir;
}

} // namespace

TEST(Im4Tool, PackListExtractRoundTrips) {
    // Each pass makes fresh directories, so no file of the long-header pass can reach the
    // short-header one.
    for (bool shortHeaders : {false, true}) {
        std::string src = MakeSources();
        std::string out = MakeTempDir();
        std::string archive = out + "/pics.im4";
        std::vector<std::string> args = {"im4", "pack"};
        if (shortHeaders) args.push_back("--short");
        args.push_back(src);
        args.push_back(archive);
        RunResult r = RunProgram(ToolBinary(), args);
        ASSERT_EQ(r.exitCode, 0) << r.err;

        // Names are stored in Big5, in the order of the file names.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadHostFile(archive, 1 << 20, &bytes));
        // The source points into bytes, which must therefore stay alive and unresized while s is
        // in use.
        ImageArchiveSource s;
        s.bytes = bytes.data();
        s.size = bytes.size();
        uint32_t version = 0;
        std::vector<ImageArchiveEntry> entries;
        ASSERT_TRUE(ReadImageArchiveDirectory(s, &version, &entries));
        EXPECT_EQ(version, shortHeaders ? 0x10000u : 0x10001u);
        // An ASSERT, because the lines below index entries 0 to 3.
        ASSERT_EQ(entries.size(), Pictures.size());
        EXPECT_EQ(entries[0].Name, "a.b");
        EXPECT_EQ(entries[1].Name, "button");
        // The order is that of the Unicode names, not of the stored bytes: 數 (U+6578) comes before
        // 開 (U+958B), while in Big5 開 has the lower code.
        EXPECT_EQ(entries[2].Name, B5("數字"));
        EXPECT_EQ(entries[3].Name, B5("開始遊戲底圖"));

        // The names are Big5 in the archive, but the listing must print them in UTF-8, with a tab
        // before the size.
        RunResult list = RunProgram(ToolBinary(), {"im4", "list", archive});
        ASSERT_EQ(list.exitCode, 0) << list.err;
        EXPECT_EQ(list.out,
                  std::string("version 0x") + (shortHeaders ? "10000, short" : "10001, long") +
                      " headers, 4 images\na.b\t4x4\nbutton\t2x7\n數字\t1x1\n開始遊戲底圖\t5x3\n");

        // The test does not create this directory; extract has to do it.
        std::string back = out + "/back";
        RunResult ex = RunProgram(ToolBinary(), {"im4", "extract", archive, back});
        ASSERT_EQ(ex.exitCode, 0) << ex.err;
        for (size_t i = 0; i < Pictures.size(); ++i) {
            const Pic& p = Pictures[i];
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            std::string why;
            ASSERT_TRUE(ReadPngRgba(back + "/" + p.name + ".png", 64, &w, &h, &rgba, &why)) << why;
            EXPECT_EQ(w, p.w);
            EXPECT_EQ(h, p.h);
            // The seed is the index in Pictures, not the place in the archive. The file is found
            // by name, so a picture stored under another's name fails here.
            EXPECT_EQ(rgba, Picture(p.w, p.h, static_cast<uint8_t>(i))) << p.name;
        }
        // Packing the extracted pictures gives the same archive again.
        std::vector<std::string> repack = {"im4", "pack"};
        if (shortHeaders) repack.push_back("--short");
        repack.push_back(back);
        repack.push_back(out + "/again.im4");
        ASSERT_EQ(RunProgram(ToolBinary(), repack).exitCode, 0);
        // Compares whole files, so header fields and entry order that the checks above do not look
        // at must repeat too. The new archive goes to out, not into the directory being packed.
        EXPECT_EQ(ReadTextFile(out + "/again.im4"), ReadTextFile(archive));
    }
}

TEST(Im4Tool, BadInputExitsTwoNamingTheFile) {
    std::string dir = MakeTempDir();
    std::vector<uint8_t> one = Picture(1, 1, 0);

    // Each faulty picture gets a directory of its own, so a refusal can have only that one cause.
    std::string lossy = MakeTempDir();
    // The pixels are valid; it is the emoji in the name that has no Big5 code.
    WritePngRgba(lossy + "/smile😀.png", 1, 1, one.data());
    std::string longName = MakeTempDir();
    WritePngRgba(longName + "/" + std::string(64, 'n') + ".png", 1, 1, one.data());
    std::string notPng = MakeTempDir();
    WriteTextFile(notPng + "/fake.png", "not a png");
    struct Case {
        std::vector<std::string> args;
        // Text that the error output must contain: part of the offending path, or "usage" when the
        // command line itself is wrong. Long headers are what pack writes without an option, so
        // "--long" is refused as unknown.
        std::string named;
    } cases[] = {
        {{"im4", "pack", lossy, dir + "/x.im4"}, "smile"},
        {{"im4", "pack", longName, dir + "/x.im4"}, "nnnn"},
        {{"im4", "pack", notPng, dir + "/x.im4"}, "fake.png"},
        {{"im4", "pack", dir + "/missing", dir + "/x.im4"}, "missing"},
        {{"im4", "list", dir + "/none.im4"}, "none.im4"},
        {{"im4", "list"}, "usage"},
        {{"im4", "pack", "--long", dir, dir + "/x.im4"}, "usage"},
        {{"im4", "unpack", dir}, "usage"},
    };
    for (const Case& c : cases) {
        RunResult r = RunProgram(ToolBinary(), c.args);
        EXPECT_EQ(r.exitCode, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

// Writes every proper prefix of a valid archive, from 0 bytes to one byte short, and expects each
// to be refused with the file's name.
TEST(Im4Tool, TruncatedArchivesAreRefusedAtEveryByte) {
    // Two images, so that cuts also fall after a complete first one. Pixels must hold Width *
    // Height * 4 bytes: 4 for the first, 2 * 1 * 4 = 8 for the second.
    std::vector<ImageArchiveImage> images(2);
    images[0].Name = "a";
    images[0].Width = images[0].Height = 1;
    images[0].Pixels = {1, 2, 3, 4};
    images[1].Name = B5("第二");
    images[1].Width = 2;
    images[1].Height = 1;
    images[1].Pixels = {5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<uint8_t> whole = WriteImageArchive(true, images);
    std::string dir = MakeTempDir();
    std::string path = dir + "/cut.im4";
    for (size_t len = 0; len < whole.size(); ++len) {
        ASSERT_TRUE(WriteHostFileAtomic(path, whole.data(), len));
        RunResult list = RunToolInProcess({"im4", "list", path});
        EXPECT_EQ(list.exitCode, 2) << len;
        EXPECT_NE(list.err.find("cut.im4"), std::string::npos) << list.err;
        // Extraction is tried at lengths 0, 5, 10 and so on; listing is tried at every length.
        if (len % 5 == 0) {
            RunResult ex = RunToolInProcess({"im4", "extract", path, dir + "/out"});
            EXPECT_EQ(ex.exitCode, 2) << len;
        }
    }
    // The control: the uncut bytes list with exit code 0, so the refusals above come from the cut
    // and not from a bad archive.
    ASSERT_TRUE(WriteHostFileAtomic(path, whole.data(), whole.size()));
    EXPECT_EQ(RunProgram(ToolBinary(), {"im4", "list", path}).exitCode, 0);
}
