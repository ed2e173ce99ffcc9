// Image archives: the two-pass lookup, short and long headers, the list of
// loaded records, LoadImageSurface, and damaged archives of every kind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "tests/display/display_fixture.h"
#include "tests/support/support.h"

namespace {

// Byte i is seed + 7i, cut to eight bits, so the first byte is the seed itself and tells the tests
// which entry was loaded. A size of 0 gives no pixels.
ImageArchiveImage Image(const std::string& name, int w, int h, uint8_t seed) {
    ImageArchiveImage im;
    im.Name = name;
    im.Width = w;
    im.Height = h;
    im.Pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < im.Pixels.size(); ++i)
        im.Pixels[i] = static_cast<uint8_t>(seed + i * 7);
    return im;
}

// Writes low byte first whatever the machine's own order. There is no check of the range, so at +
// 3 must lie inside the buffer; the same holds for Get32.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The top byte is widened to unsigned before the shift, because a value of 0x80 or more shifted by
// 24 does not fit a signed int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Runs on a 16-bit desktop, so surfaces made from the archive's 32-bit pixels have to be
// converted. The colour key test relies on this.
class Archive : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDisplay(16);
        dir = MakeTempDir();
        std::filesystem::create_directories(dir + "/img");
        ASSERT_TRUE(SetGameDirectory(dir));
    }
    void TearDown() override { StopDisplay(); }

    // Writes by the host's path with a slash, while the tests ask for img\test.im4, so the lookup
    // also has to translate the game's way of writing paths.
    void Write(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteHostFileAtomic(dir + "/img/test.im4", bytes.data(), bytes.size()));
    }
    size_t Messages() const { return PlatformMessageLog().size(); }
    const PlatformMessageRecord& LastMessage() const { return PlatformMessageLog().back(); }

    std::string dir;
};

} // namespace

TEST_F(Archive, LookupTriesTheFullNameThenTheNameWithoutItsExtension) {
    // The first argument chooses short headers; false writes the long ones.
    Write(WriteImageArchive(false, {Image("a", 1, 1, 1), Image("b.bmp", 1, 1, 2),
                                    Image("b", 1, 1, 3), Image("c.x", 1, 1, 4),
                                    Image(B5("開始遊戲底圖"), 2, 1, 5), Image("a", 1, 1, 6)}));
    // The seed names the entry that must win. For "c.x.y" the first pass finds nothing, the cut
    // gives "c.x" and entry 4 matches. Plain "c" has no dot to cut, and the entry "c.x" is not
    // shortened to meet it.
    struct Case {
        const char* request;
        int seed; // 0 = not found
    } cases[] = {
        {"a", 1},     // the first of two equal names
        {"a.png", 1}, // the extension goes on the second pass
        {"b.bmp", 2}, // the full name first
        {"b.tga", 3}, // then the name without extension
        {"c.x.y", 4}, // only the last dot is cut
        {"c", 0},     // an entry's own name is never cut
        {"d", 0},     {"", 0}, {B5("開始遊戲底圖"), 5},
    };
    size_t before = Messages();
    for (const Case& c : cases) {
        ImageRecord* r = LoadImageRecord("img\\test.im4", c.request);
        if (!c.seed) {
            EXPECT_EQ(r, nullptr) << c.request;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.request;
        EXPECT_EQ(r->Pixels[0], c.seed) << c.request;
    }
    // An unknown name is no error.
    EXPECT_EQ(Messages(), before);
}

TEST_F(Archive, EmptyArchiveFindsNothing) {
    Write(WriteImageArchive(true, {}));
    // With a dot in the name both passes run over an empty table; the next request has no
    // extension to remove.
    EXPECT_EQ(LoadImageRecord("img\\test.im4", "a.b"), nullptr);
    EXPECT_EQ(LoadImageRecord("img\\test.im4", "a"), nullptr);
    EXPECT_TRUE(ImageRecords.empty());
}

TEST_F(Archive, ShortAndLongHeaders) {
    // The border lies just above 0x10000: that value still means a short header, and 0x10001 is
    // the first long one.
    for (uint32_t version : {0x100u, 0x10000u, 0x10001u, 0x20000u}) {
        bool isLong = version > 0x10000;
        std::vector<uint8_t> bytes = WriteImageArchive(!isLong, {Image("x", 3, 2, 9)});
        // The writer lays out the record for the wanted kind, and then the version is replaced, so
        // the reader's choice depends on this number alone.
        Put32(bytes, 0, version);
        // The first entry starts after the 16-byte head, and its 64-byte name is followed by the
        // offset of its record.
        size_t rec = Get32(bytes, 16 + 64);
        // Whatever a short header holds at 48..59 is not used.
        for (size_t i = 48; i < 60; ++i)
            bytes[rec + i] = 0xEE;
        if (isLong)
            for (int k = 0; k < 5; ++k)
                Put32(bytes, rec + 48 + k * 4, 10 + k);
        Write(bytes);
        ImageRecord* r = LoadImageRecord("img\\test.im4", "x");
        ASSERT_NE(r, nullptr) << version;
        EXPECT_EQ(r->Width, 3);
        EXPECT_EQ(r->Height, 2);
        EXPECT_EQ(r->DataSize, 24u);
        // Long headers carry five more values from byte 48 on, here 10 to 14. A short one has
        // none, so the record gets fixed values, among them 3 and 2, equal to this image's width
        // and height.
        std::vector<int32_t> extra(r->Extra, r->Extra + 5);
        if (isLong)
            EXPECT_EQ(extra, (std::vector<int32_t>{10, 11, 12, 13, 14})) << version;
        else
            EXPECT_EQ(extra, (std::vector<int32_t>{1, 1, 3, 2, 100})) << version;
        // Would fail if the reader took the wrong header length, since the pixels would then be
        // read from a shifted place.
        EXPECT_EQ(r->Pixels, Image("x", 3, 2, 9).Pixels);
    }
}

TEST_F(Archive, FreeingKeepsTheListLinked) {
    Write(WriteImageArchive(false, {Image("a", 1, 1, 1), Image("b", 1, 1, 2), Image("c", 1, 1, 3),
                                    Image("d", 1, 1, 4), Image("e", 1, 1, 5)}));
    std::vector<ImageRecord*> r;
    for (const char* n : {"a", "b", "c", "d", "e"})
        r.push_back(LoadImageRecord("img\\test.im4", n));
    // Turns the seeds 1 to 5 back into the letters a to e, so the whole list can be compared as
    // one word.
    auto order = [] {
        std::string s;
        for (const ImageRecord& rec : ImageRecords)
            s += static_cast<char>('a' + rec.Pixels[0] - 1);
        return s;
    };
    EXPECT_EQ(order(), "edcba"); // each record read goes in front
    FreeImageRecord(r[4]);       // the head
    EXPECT_EQ(order(), "dcba");
    FreeImageRecord(r[2]); // a middle one
    EXPECT_EQ(order(), "dba");
    FreeImageRecord(r[0]); // the last
    EXPECT_EQ(order(), "db");
    // Freeing null must leave the list as it is.
    FreeImageRecord(nullptr);
    EXPECT_EQ(order(), "db");
    FreeAllImageRecords();
    EXPECT_TRUE(ImageRecords.empty());
}

TEST_F(Archive, MissingArchiveIsReported) {
    size_t before = Messages();
    EXPECT_EQ(LoadImageRecord("img\\none.im4", "a"), nullptr);
    ASSERT_EQ(Messages(), before + 1);
    EXPECT_EQ(LastMessage().caption, B5("取檔"));
    EXPECT_EQ(LastMessage().text, std::string("img\\none.im4") + B5("檔案不存在"));
    // Loading a surface reports the missing archive once and adds no second message of its own.
    EXPECT_EQ(LoadImageSurface("img\\none.im4", "a", 0), nullptr);
    EXPECT_EQ(Messages(), before + 2);
}

// The quiet look-up of the port's panels: no message for a missing or a
// damaged archive, and the record it reads is kept in no list.
TEST_F(Archive, AQuietReadSaysNothingAndKeepsNothing) {
    size_t before = Messages();
    ImageRecord r;
    EXPECT_FALSE(ReadArchiveImage("img\\none.im4", "a", &r));
    // Three bytes cannot even hold the archive's head, so this is the damaged case.
    Write({1, 2, 3});
    EXPECT_FALSE(ReadArchiveImage("img\\test.im4", "a", &r));
    Write(WriteImageArchive(false, {Image("a", 2, 1, 9)}));
    EXPECT_FALSE(ReadArchiveImage("img\\test.im4", "b", &r));
    // The quiet read follows the same rule for names: "a.bmp" falls back to the entry "a".
    ASSERT_TRUE(ReadArchiveImage("img\\test.im4", "a.bmp", &r));
    EXPECT_EQ(r.Width, 2);
    EXPECT_EQ(r.Pixels, Image("a", 2, 1, 9).Pixels);
    EXPECT_TRUE(ImageRecords.empty());
    EXPECT_EQ(Messages(), before);
}

TEST_F(Archive, SurfaceIsTransparentWhereverItsPixelEqualsTheTopLeft) {
    // On 5-6-5, (250, 3, 2) converts to the same 0xF800 as the red corner.
    ImageArchiveImage im = Image("red", 3, 1, 0);
    // The bytes are blue, green, red, alpha. In 5-6-5 the second pixel loses its small parts: 250
    // / 8 = 31, 3 / 4 = 0 and 2 / 8 = 0, which is 0xF800 like the corner. The third has green 8 /
    // 4 = 2, giving 0xF840, and stays visible.
    uint8_t px[3][4] = {{0, 0, 255, 255}, {2, 3, 250, 255}, {0, 8, 250, 255}};
    std::memcpy(im.Pixels.data(), px, sizeof px);
    Write(WriteImageArchive(true, {im}));
    PlatformSurface* s = LoadImageSurface("img\\test.im4", "red", DDSCAPS_SYSTEMMEMORY);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(ImageRecords.empty()); // its record is freed
    EXPECT_EQ(s->colorKey, 0xF800u);
    PlatformSurface* back = CreatePlainSurface(3, 1);
    // A background that differs from the image's colours, so pixels skipped by the key can be
    // recognised.
    FillSurface(back, nullptr, 0x1234);
    ASSERT_EQ(BlitSurfaceFast(back, 0, 0, s, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
              DD_OK);
    EXPECT_EQ(SurfacePixel(back, 0, 0), 0x1234u);
    EXPECT_EQ(SurfacePixel(back, 1, 0), 0x1234u);
    EXPECT_EQ(SurfacePixel(back, 2, 0), 0xF840u);
    // Without the key every pixel is copied.
    BlitSurfaceFast(back, 0, 0, s, nullptr, DDBLTFAST_WAIT);
    EXPECT_EQ(SurfacePixel(back, 0, 0), 0xF800u);
    DestroySurface(back);
    DestroySurface(s);
}

TEST_F(Archive, TruncatedAtEveryByteGivesNullAndOneMessage) {
    std::vector<uint8_t> whole = WriteImageArchive(
        false, {Image("first", 2, 2, 1), Image(B5("第二"), 3, 1, 2), Image("last", 2, 3, 3)});
    for (bool shortHeaders : {false, true}) {
        if (shortHeaders)
            whole = WriteImageArchive(true, {Image("first", 2, 2, 1), Image("last", 1, 2, 3)});
        // The wanted image is the last one in the file, so even a cut of the final byte takes
        // something from it.
        for (size_t len = 0; len < whole.size(); ++len) {
            Write(std::vector<uint8_t>(whole.begin(), whole.begin() + len));
            size_t before = Messages();
            EXPECT_EQ(LoadImageRecord("img\\test.im4", "last.png"), nullptr) << len;
            ASSERT_EQ(Messages(), before + 1) << len;
            EXPECT_EQ(LastMessage().text, std::string("img\\test.im4") + B5("檔案已損壞"));
            EXPECT_EQ(LastMessage().caption, B5("取檔"));
            EXPECT_EQ(Utf8FromBig5(LastMessage().text), "img\\test.im4檔案已損壞");
        }
        Write(whole);
        EXPECT_NE(LoadImageRecord("img\\test.im4", "last"), nullptr);
    }
    // One record from each round's whole archive. None of the cut files may have left one in the
    // list.
    EXPECT_EQ(ImageRecords.size(), 2u);
}

TEST_F(Archive, LyingFieldsGiveNullAndOneMessage) {
    const std::vector<uint8_t> good = WriteImageArchive(false, {Image("x", 4, 4, 1)});
    const size_t rec = Get32(good, 16 + 64);
    // Image x is 4 by 4, so its data size is 4 * 4 * 4 = 64; the rows with 60 and 68 are wrong by
    // a single pixel either way. Width, height and data size stand at 32, 36 and 40 in the record.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"entry count larger than the file", 8, 1000000},
        {"entry count near 2^32", 8, 0xFFFFFFFF},
        {"record offset past the end", 16 + 64, 0x7FFFFFF0},
        {"record offset near 2^32", 16 + 64, 0xFFFFFFFF},
        {"negative width", rec + 32, 0xFFFFFFFC},
        {"negative height", rec + 36, 0x80000000},
        {"huge width", rec + 32, 0x10000},
        {"huge sides whose product wraps", rec + 32, 0x40000000},
        {"data size too small", rec + 40, 60},
        {"data size too large", rec + 40, 68},
        {"data size huge", rec + 40, 0xFFFFFFF0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        Put32(bytes, c.at, c.value);
        // This row needs both sides changed. 2^30 * 2^30 * 4 is 2^62, which comes to 0 in 32 bits,
        // so the size must be checked in wider numbers or by limits on the sides.
        if (std::string(c.what) == "huge sides whose product wraps")
            Put32(bytes, rec + 36, 0x40000000);
        Write(bytes);
        size_t before = Messages();
        EXPECT_EQ(LoadImageRecord("img\\test.im4", "x"), nullptr) << c.what;
        EXPECT_EQ(Messages(), before + 1) << c.what;
        EXPECT_EQ(LoadImageSurface("img\\test.im4", "x", 0), nullptr) << c.what;
    }
    EXPECT_TRUE(ImageRecords.empty());
    // A zero-sized image is consistent, and a name filling its whole field
    // is taken whole.
    std::vector<uint8_t> bytes = WriteImageArchive(false, {Image("y", 0, 0, 1)});
    // Fills all 64 bytes of the name and leaves no NUL, so the comparison has to stop at the
    // field's end by itself.
    std::memset(&bytes[16], 'n', 64);
    Write(bytes);
    ImageRecord* r = LoadImageRecord("img\\test.im4", std::string(64, 'n').c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Width, 0);
    // The record of a zero-sized image can be loaded, but no surface is made from it, so callers
    // get null here without the archive being damaged.
    EXPECT_EQ(LoadImageSurface("img\\test.im4", std::string(64, 'n').c_str(), 0), nullptr);
}
