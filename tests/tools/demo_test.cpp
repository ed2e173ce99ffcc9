// The demo game's build: every picture of the manifest is in its archive with
// its size and drawing rule, every sound is a well-formed WAVE file, the
// story files survive the round trip through the script form, every name
// the content uses exists, and every day begins with an event at home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <set>

#include "display/figure_file.h"
#include "game/game_state.h"
#include "game/gather.h"
#include "game/items.h"
#include "game/settings.h"
#include "platform/audio.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/png.h"
#include "platform/start.h"
#include "platform/video.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "story/story_file.h"
#include "tests/support/support.h"
#include "tools/demo/art.h"
#include "tools/demo/manifest.h"
#include "tools/demo/synth.h"

namespace {

namespace fs = std::filesystem;

// The environment variable wins only when it is set and not empty; otherwise the directory fixed
// at build time is used. Either one is the root of the source tree, since "/data/demo" is appended
// to it here.
std::string SourceDir() {
    const char* s = std::getenv("YUNMIRA_SOURCE");
    return std::string(s && *s ? s : YUNMIRA_SOURCE_DIR) + "/data/demo";
}

// The demo tool is looked for in the same directory as ToolBinary(), so the two programs must be
// built side by side.
std::string DemoBinary() {
    return fs::path(ToolBinary()).parent_path().string() + "/yunmira-demo";
}

// Builds the value byte by byte, so neither the host's byte order nor the alignment of at matters:
// 10 00 01 00 gives 0x00010010. Each byte is widened to uint32_t before its shift so that the top
// one cannot reach the sign bit of an int. Nothing is checked here; the caller must know that at +
// 4 is within b.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
// The caller must know that at + 2 is within b. The bytes are promoted to int for the shift and
// the result fits 16 bits.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// A picture as the game would read it: BGRA bytes.
struct ArchiveImage {
    // Signed on purpose: a stored value of 0x80000000 or more turns negative here and ReadArchive
    // refuses it together with zero.
    int width = 0, height = 0;
    // Rows from the top, four bytes a pixel without padding, so an image that ReadArchive accepts
    // holds exactly width * height * 4 bytes.
    std::vector<uint8_t> bgra;
};

// Reads an archive on its own terms (header, directory, records), checking
// every offset against the file, so that the test does not trust the packer.
bool ReadArchive(const std::string& path, std::map<std::string, ArchiveImage>* out,
                 std::string* why) {
    std::vector<uint8_t> b;
    // The comma operator stores the reason and then returns false, which keeps each refusal on one
    // line.
    if (!ReadHostFile(path, 128 << 20, &b)) return *why = "missing", false;
    if (b.size() < 16) return *why = "shorter than its header", false;
    uint32_t version = Le32(b, 0), count = Le32(b, 8);
    // The version decides only how long a record's header is. The three fields read below lie at
    // 32, 36 and 40, inside both lengths, so the same code serves both; the length matters for
    // finding where the pixels begin.
    size_t headerSize = version > 0x10000 ? 88 : 60;
    // A directory entry takes 72 bytes: a name field of 64, then the record's offset at 64. With
    // 1000 entries the directory ends at 16 + 72000 = 72016. This must hold before the loop, which
    // reads the entries without further checks.
    if (16 + size_t(count) * 72 > b.size()) return *why = "directory past the end", false;
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = 16 + size_t(i) * 72;
        const char* name = reinterpret_cast<const char*>(&b[e]);
        // The length is bounded by the field, so a name without its zero is not read on into the
        // offset behind it; a result of 64 means that no zero was found.
        size_t len = strnlen(name, 64);
        if (len == 64) return *why = "unterminated name", false;
        // Held as size_t so that adding the header length to a large offset does not wrap at 32
        // bits on a 64-bit host and slip past the next check.
        size_t at = Le32(b, e + 64);
        if (at + headerSize > b.size()) return *why = "record past the end", false;
        ArchiveImage image;
        image.width = int32_t(Le32(b, at + 32));
        image.height = int32_t(Le32(b, at + 36));
        // The stored byte count must agree with the size: 640 x 480 needs 1,228,800. The product
        // is taken in 64 bits, and only after both sides are known to be positive, because a
        // negative side would become a huge unsigned number.
        uint32_t bytes = Le32(b, at + 40);
        if (image.width <= 0 || image.height <= 0 ||
            uint64_t(bytes) != uint64_t(image.width) * uint64_t(image.height) * 4 ||
            at + headerSize + bytes > b.size())
            return *why = "bad record of " + Utf8FromBig5(std::string(name, len)), false;
        // A repeated name replaces the earlier image in the map, so the map ends up smaller than
        // the directory. CheckManifestPictures notices that when it compares the map's size with
        // the manifest's.
        image.bgra.assign(b.begin() + long(at + headerSize),
                          b.begin() + long(at + headerSize + bytes));
        (*out)[std::string(name, len)] = std::move(image);
    }
    // On success why is left as it was. After a failure out may hold the images read before it, so
    // callers look at the result first.
    return true;
}

// Pixels as RGBA, whichever way they were stored.
std::string RuleBroken(const std::vector<uint8_t>& rgba, int w, int h, DrawRule rule) {
    // The result is the first broken rule in words, or an empty string when the picture keeps its
    // rule. Pixels lie row by row: in a picture 640 wide, (3, 2) starts at (2 * 640 + 3) * 4 =
    // 5132.
    auto px = [&](int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; };
    // These two are gathered over the whole picture and judged after the loop, since they ask for
    // at least one such pixel somewhere and no single pixel can break them.
    bool soft = false, nonKey = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px(x, y);
            // A Key picture must be opaque as well: what is left out is marked by colour, so alpha
            // has no part in it.
            if ((rule == DrawRule::Opaque || rule == DrawRule::Key) && p[3] != 255)
                return "a pixel that is not opaque";
            // Alpha1 allows only the two values that one bit of alpha can express.
            if (rule == DrawRule::Alpha1 && p[3] != 0 && p[3] != 255) return "a partial alpha";
            soft |= p[3] != 0 && p[3] != 255;
            // The key is exactly full red and blue without green. A near miss such as (250, 3,
            // 251) is not the key in 24 bits, but reduced to 5, 6 and 5 bits it becomes 31, 0, 31,
            // the same as the key, and so it is refused below.
            bool key = p[0] == 255 && p[1] == 0 && p[2] == 255;
            nonKey |= !key;
            // On a 5-6-5 display these become the key's value and vanish.
            if (rule == DrawRule::Key && !key && p[0] >= 248 && p[1] < 4 && p[2] >= 248)
                return "a drawn pixel that a 16-bit display turns into the key";
        }
    if (rule == DrawRule::Key) {
        // Reading (0, 0) and the corners below needs a picture of at least one pixel.
        const uint8_t* tl = px(0, 0);
        if (!(tl[0] == 255 && tl[1] == 0 && tl[2] == 255)) return "top-left is not the key colour";
        // Without this, a picture that came out blank would pass every other Key test and draw
        // nothing.
        if (!nonKey) return "nothing but key colour";
    }
    if (rule == DrawRule::Alpha) {
        if (px(0, 0)[3] != 0 || px(w - 1, 0)[3] != 0 || px(0, h - 1)[3] != 0 ||
            px(w - 1, h - 1)[3] != 0)
            return "corners that are not clear";
        // A picture with alpha of only 0 and 255 has no use for blending and fits Alpha1, so under
        // Alpha it counts as broken.
        if (!soft) return "no soft edge";
    }
    // Opaque and Alpha1 pictures have no test after the loop; reaching this point is enough for
    // them.
    return "";
}

// Takes each image of the manifest either from its archive under game or from its PNG file under
// work, brings both to RGBA and holds them to the manifest's size and rule. It returns void
// because the ASSERT macros need that, and a failed one leaves only this function: the calling
// test goes on with its next check.
void CheckManifestPictures(const std::string& game, const std::string& work) {
    std::vector<ArtSection> sections;
    std::string error;
    ASSERT_TRUE(ReadArtManifest(SourceDir() + "/art/manifest.txt", &sections, &error)) << error;

    int checked = 0;
    for (const ArtSection& section : sections) {
        // Stays empty for a section that is not packed; such a section's images are read from the
        // work folder instead.
        std::map<std::string, ArchiveImage> archive;
        if (section.packed) {
            std::string why;
            ASSERT_TRUE(ReadArchive(game + "/" + HostRelative(section.path), &archive, &why))
                << section.path << ": " << why;
            // Equal counts catch pictures in the archive that the manifest does not name; the
            // lookups below catch the ones that are missing.
            EXPECT_EQ(archive.size(), section.images.size()) << section.path;
        }
        for (const ArtImage& image : section.images) {
            SCOPED_TRACE(section.path + " " + image.name);
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            if (section.packed) {
                bool lossy = false;
                // The manifest is UTF-8 while the archive's names are Big5 bytes, so the name is
                // converted before the lookup. A lossy conversion is reported separately, as it
                // would otherwise show up only as a missing picture.
                std::string big5 = Big5FromUtf8(image.name, &lossy);
                EXPECT_FALSE(lossy) << "name not representable in Big5";
                auto found = archive.find(big5);
                ASSERT_NE(found, archive.end()) << "not in the archive";
                w = found->second.width;
                h = found->second.height;
                rgba = found->second.bgra;
                // Swaps blue and red in place, so that RuleBroken sees one byte order for both
                // sources. The pixel count was settled by ReadArchive, so the buffer divides
                // evenly by four.
                for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                    std::swap(rgba[i], rgba[i + 2]);
            } else {
                // Inputs of the item table and figure file builds stay as PNG files.
                std::string folder = work + "/" + HostRelative(section.path);
                // In the work folder a section's directory has underscores for spaces and ends in
                // ".d": the images of "a b.im4" lie in "a_b.im4.d". The image names are added
                // afterwards and keep their spelling.
                for (char& c : folder)
                    if (c == ' ') c = '_';
                std::string why;
                ASSERT_TRUE(
                    ReadPngRgba(folder + ".d/" + image.name + ".png", 4096, &w, &h, &rgba, &why))
                    << why;
            }
            EXPECT_EQ(w, image.width);
            EXPECT_EQ(h, image.height);
            EXPECT_EQ(RuleBroken(rgba, w, h, image.rule), "") << DrawRuleName(image.rule);
            // Counted only after the picture was found and measured, so the total below shows that
            // the loops did real work; a manifest that parsed to almost nothing would otherwise
            // pass.
            ++checked;
        }
    }
    EXPECT_GT(checked, 70);
}

void CheckScreenNames(const std::string& game) {
    // Names the screens open, spelled here independently of the manifest.
    const struct {
        // A path under the game folder, written with forward slashes because it is appended to a
        // host path directly.
        const char* archive;
        std::vector<const char*> names;
    } wanted[] = {
        {"img/start.im4",
         {"開始遊戲底圖", "靈狐誕生", "繼續修煉", "翻閱繪捲", "回主頁面", "姓名", "確定"}},
        {"img/yesno.im4", {"是否底", "是", "否"}},
        {"img/story.im4",
         {"對話框底", "eye", "卯", "辰", "已", "午", "未", "申", "酉", "戌", "亥", "子"}},
        {"img/day.im4", {"天數標準尺寸", "數字"}},
        {"img/propget.im4", {"採集底", "採集物品說明", "離開", "採集"}},
        {"img/map1.im4",
         {"大地圖", "靈狐洞", "幻異寶居", "長老家外", "長老家內", "明夷仙洞一", "玲瓏塔", "蹇山",
          "無妄森林", "無妄一角", "歸妹大澤", "渙水", "碧喜溫泉"}},
        {"img/map2.im4",
         {"大地圖", "明夷仙洞二", "狐仙廟外", "狐仙廟內", "八卦亭", "萬利商行", "市集", "廂房"}},
        {"img/village.im4",
         {"長老家外", "蹇山", "無妄森林", "無妄一角", "歸妹大澤", "渙水", "八卦亭", "碧喜溫泉",
          "萬利商行", "幻異寶居"}},
        {"img/workroom.im4",
         {"煉製背景", "離開", "更換左", "更換右", "放人材料", "煉製開始", "指針左", "指針右",
          "天書", "練金爐一", "練金爐二", "失敗"}},
        {"img/task.im4", {"任務底圖", "接受任務", "來晃晃", "問候", "交付任務"}},
        {"img/shop.im4", {"買賣底", "賣物品欄", "隨便看看", "買個東西", "賣個東西", "離開"}},
        {"img/gameenum.im4", {"跳出欄", "狀態列", "物品欄", "靈狐", "讀取", "系統"}},
        {"img/stuff.im4", {"狀態列底", "離開", "數字"}},
        {"img/property.im4", {"鍊製物品欄", "離開", "移動鍵", "上", "下"}},
        {"img/book.im4",
         {"第一階底", "離開", "第一階下一頁01", "第一階下一頁02", "第二階底1", "第二階底2", "下頁",
          "上頁"}},
        {"img/levelup.im4", {"法力等級", "數字"}},
        {"img/syssl.im4", {"存取檔案底", "離開遊戲", "遊戲存檔", "遊戲取檔"}},
        {"img/soundwav.im4", {"系統選項底", "音樂開", "音樂關", "音效開", "音效關"}},
        {"img/seeimg0.im4",
         {"回顧", "離開", "down", "up", "赫", "左", "向", "芊", "冷水", "竹笙", "結局圖", "無",
          "未開"}},
        {"img/syssl2.im4", {"存入底", "取檔底", "離開"}},
    };
    // Only the presence of each name is tested here; a picture's size is compared with the
    // manifest in CheckManifestPictures, and the digit strips are measured below.
    for (const auto& w : wanted) {
        std::map<std::string, ArchiveImage> archive;
        std::string why;
        ASSERT_TRUE(ReadArchive(game + "/" + w.archive, &archive, &why)) << w.archive << why;
        for (const char* name : w.names)
            EXPECT_TRUE(archive.count(Big5FromUtf8(name))) << w.archive << " lacks " << name;
    }
    std::map<std::string, ArchiveImage> digits;
    std::string why;
    ASSERT_TRUE(ReadArchive(game + "/img/day.im4", &digits, &why));
    // A missing name makes operator[] insert an empty 0 x 0 image, so the size checks fail with a
    // message and nothing is dereferenced.
    const ArchiveImage& strip = digits[Big5FromUtf8("數字")];
    EXPECT_EQ(strip.width, 120); // ten cells of 12 x 19
    EXPECT_EQ(strip.height, 19);
    // The status screen's and the level-up notice's strips: ten cells of
    // 20 x 14 and of 20 x 30.
    for (auto [archive, height] : {std::pair{"img/stuff.im4", 14}, {"img/levelup.im4", 30}}) {
        // A fresh map for each archive, so that a strip from the previous one cannot stand in for
        // a missing one. Both strips are 10 * 20 = 200 wide and differ only in height.
        std::map<std::string, ArchiveImage> images;
        ASSERT_TRUE(ReadArchive(game + "/" + archive, &images, &why)) << archive;
        EXPECT_EQ(images[Big5FromUtf8("數字")].width, 200) << archive;
        EXPECT_EQ(images[Big5FromUtf8("數字")].height, height) << archive;
    }
}

// Walks the chunks of each file by hand, first the structure and then the numbers of the format
// against each other. A failed ASSERT ends the walk for the remaining sounds too, because it
// returns from this function.
void CheckSounds(const std::string& game) {
    const char* sounds[] = {"start", "map1",  "map2",  "ES016", "ES017", "ES018", "ES019",
                            "ES020", "ES021", "ES022", "ES023", "ccc",   "bbb",   "effect"};
    for (const char* name : sounds) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> b;
        ASSERT_TRUE(ReadHostFile(game + "/wav/" + name + ".wav", 16 << 20, &b));
        // The smallest PCM file: 12 bytes of RIFF header, 8 + 16 for the format chunk and 8 for
        // the data chunk's header. It also makes the fixed reads in the first 12 bytes valid.
        ASSERT_GE(b.size(), 44u);
        ASSERT_EQ(std::memcmp(&b[0], "RIFF", 4), 0);
        // The RIFF size leaves out its own tag and size field, 8 bytes together.
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        ASSERT_EQ(std::memcmp(&b[8], "WAVE", 4), 0);
        size_t at = 12;
        uint16_t channels = 0, align = 0, bits = 0, format = 0;
        uint32_t rate = 0, perSecond = 0, dataSize = 0, fmtSize = 0;
        bool data = false;
        // Goes on only while a whole chunk header of 8 bytes is left; fewer stray bytes at the end
        // are caught after the loop, where at must equal the file's size.
        while (at + 8 <= b.size()) {
            uint32_t size = Le32(b, at + 4);
            // Must come before the fields are read: together with the minimum of 16 for the format
            // chunk it proves that every read up to at + 23 is inside the file.
            ASSERT_LE(at + 8 + size, b.size()) << "chunk past the end";
            if (std::memcmp(&b[at], "fmt ", 4) == 0) {
                fmtSize = size;
                ASSERT_GE(size, 16u);
                format = Le16(b, at + 8);
                channels = Le16(b, at + 10);
                rate = Le32(b, at + 12);
                perSecond = Le32(b, at + 16);
                align = Le16(b, at + 20);
                bits = Le16(b, at + 22);
            } else if (std::memcmp(&b[at], "data", 4) == 0) {
                // Kept apart from the size, because a missing data chunk and an empty one would
                // both leave dataSize at 0.
                data = true;
                dataSize = size;
            }
            // Chunks start on even offsets, and the padding byte is not counted in the chunk's
            // size: a chunk at 12 with 5 bytes of content is followed by one at 12 + 8 + 5 + 1 =
            // 26.
            at += 8 + size + (size & 1);
        }
        // Nothing may follow the last chunk. A last chunk of odd size without its padding byte
        // fails as well, since at then ends one past the file.
        EXPECT_EQ(at, b.size());
        // The 16 bytes of PCM fields plus the two-byte count of extra bytes. With this the samples
        // of a file that has only these two chunks begin at 12 + 8 + 18 + 8 = 46.
        EXPECT_EQ(fmtSize, 18u) << "a whole WAVEFORMATEX";
        EXPECT_EQ(format, 1) << "PCM";
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_TRUE(rate == 11025 || rate == 22050);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(align, channels * 2);
        // The rate in bytes follows from the other fields: 22050 samples a second in 16-bit
        // stereo, 4 bytes each, give 88200.
        EXPECT_EQ(perSecond, rate * align);
        ASSERT_TRUE(data);
        // For 22050 Hz in stereo the data must be longer than 88200 / 10 = 8820 bytes. The next
        // line asks for whole sample frames, so that the last one is not cut between its channels.
        EXPECT_GT(dataSize, rate * align / 10) << "shorter than a tenth of a second";
        EXPECT_EQ(dataSize % align, 0u);
    }
}

// Bytes of every file under dir.
uintmax_t FolderBytes(const std::string& dir) {
    // Adds up the lengths of regular files only; directories count for nothing. A missing dir
    // makes the iterator throw, so it cannot pass for an empty folder within the limit.
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}

// The demo is a download: at most 128 MB built (pictures are stored raw,
// 1.2 MB for each full-screen one) from at most 4 MB of sources.
void CheckFolderSize(const std::string& game) {
    // Both sums are printed before they are tested, so the log shows how near the limits they are
    // even when the test passes.
    uintmax_t built = FolderBytes(game), sources = FolderBytes(SourceDir());
    std::printf("demo folder %.1f MB built from %.2f MB of sources\n", built / 1e6, sources / 1e6);
    // The limits are decimal megabytes, 128,000,000 and 4,000,000 bytes, in line with the division
    // by 1e6 in the messages.
    EXPECT_LE(built, 128u * 1000 * 1000) << "the built demo is " << built / 1e6 << " MB";
    EXPECT_LE(sources, 4u * 1000 * 1000) << "the demo's sources are " << sources / 1e6 << " MB";
}

// The checks read a copy of the demo the build made (the game writes into
// its folder), and its work folder as the build left it.
class DemoGame : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the demo is copied once and shared. failure
    // has to exist before the copy, which writes its reason there; SetUp then reports it for each
    // test.
    static void SetUpTestSuite() {
        failure = new std::string;
        game = new std::string(CopyBuiltDemo(failure));
    }
    // Frees the two strings only; the copied folder is not removed here.
    static void TearDownTestSuite() {
        delete game;
        delete failure;
    }
    // Runs before each test, and a failed ASSERT here keeps the test's body from running. The game
    // directory is set again each time, because a test must not depend on where an earlier one
    // left it.
    void SetUp() override {
        ASSERT_EQ(*failure, "");
        ASSERT_TRUE(SetGameDirectory(*game));
        PlatformScriptAnswer(IDOK);
    }
    // One folder for all the tests of the suite, so a file that one test writes there is seen by
    // those that run after it.
    static std::string* game;
    static std::string* failure;
};
std::string* DemoGame::game = nullptr;
std::string* DemoGame::failure = nullptr;

// A build from the sources into a folder of its own gives the whole game,
// with every picture packed and within the download's size.
TEST(DemoBuild, FromItsSourcesGivesTheWholeGame) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers announce the address sanitizer either through __has_feature or through a macro of
// their own; this brings the first kind to a macro as well. The two #if lines are nested because a
// compiler without __has_feature could not parse its use in a combined condition.
#define DEMO_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(DEMO_TEST_SANITIZED)
    // The sanitizer build made its demo with these same tools under the
    // sanitizers, and the other tests here check that folder; a second
    // build would only take a minute of a small machine.
    GTEST_SKIP() << "the build made the demo with the sanitized tools";
#endif
    // Both folders are new, so whatever is found in them afterwards came from this build and not
    // from an earlier one.
    std::string game = MakeTempDir() + "/demo", work = MakeTempDir();
    // The setup program is taken from the directory of the game's binary, while the demo tool is
    // found beside ToolBinary().
    std::string setup = fs::path(GameBinary()).parent_path().string() + "/yunmira-setup";
    // A steady clock, so that a change of the system time during the build cannot distort the
    // duration.
    auto start = std::chrono::steady_clock::now();
    RunResult built = RunProgram(DemoBinary(), {"build", SourceDir(), game, "--tool", ToolBinary(),
                                                "--setup", setup, "--work", work});
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // The output is searched besides the exit code: this text counts as a failure here even when
    // the tool ended with 0.
    EXPECT_EQ(built.out.find("not packed"), std::string::npos) << built.out;
    {
        SCOPED_TRACE("manifest pictures");
        CheckManifestPictures(game, work);
    }
    CheckFolderSize(game);
    // The build time is told, not tested: it depends on the machine and its
    // load (a whole build from nothing takes a few seconds alone).
    std::printf("demo built in %.1f s\n", seconds);
}

TEST_F(DemoGame, FolderHoldsEveryPictureAndSoundInTheirFormats) {
    {
        // Each group has its own block and trace. A check that stops at a failed ASSERT returns
        // only to this test, so the later groups still run and one run reports the pictures, the
        // names and the sounds.
        SCOPED_TRACE("manifest pictures");
        CheckManifestPictures(*game, BuiltDemoWork());
    }
    {
        SCOPED_TRACE("names the screens open");
        CheckScreenNames(*game);
    }
    {
        SCOPED_TRACE("sounds");
        CheckSounds(*game);
    }
    // Asks only whether these files exist.
    for (const char* file :
         {"faxsys.tvx", "prop.pro", "vg/vg.vg", "story/story.sty", "system.tvx", "story/role2.sty"})
        EXPECT_TRUE(fs::is_regular_file(*game + "/" + file)) << file;
    CheckFolderSize(*game);
}

// Lists the story sources, whose stems also name the built files: role1.txt belongs to
// story/role1.sty. Directory order is not defined, so the list is sorted to give the same order of
// messages on each machine.
std::vector<fs::path> StoryScripts() {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/story"))
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

TEST_F(DemoGame, EveryStoryFileDecompilesToAScriptThatCompilesBack) {
    std::vector<fs::path> scripts = StoryScripts();
    ASSERT_GE(scripts.size(), 8u); // the resident story and the seven villagers
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        std::string sty = *game + "/story/" + script.stem().string() + ".sty";
        std::vector<uint8_t> built;
        ASSERT_TRUE(ReadHostFile(sty, 1 << 24, &built));
        // A folder for each script, so that an intermediate file of the previous round cannot be
        // taken for the output of this one.
        std::string dir = MakeTempDir();
        RunResult d = RunProgram(ToolBinary(), {"sty", "decompile", sty, dir + "/back.txt"});
        ASSERT_EQ(d.exitCode, 0) << d.err;
        RunResult c =
            RunProgram(ToolBinary(), {"sty", "compile", dir + "/back.txt", dir + "/back.sty"});
        ASSERT_EQ(c.exitCode, 0) << c.err;
        std::vector<uint8_t> again;
        ASSERT_TRUE(ReadHostFile(dir + "/back.sty", 1 << 24, &again));
        // Compares bytes, not events: anything the script form failed to carry, even a field the
        // game ignores, would show as a difference between the two builds.
        EXPECT_EQ(again, built);
        // The game's own reader takes every event of the file.
        uint32_t header = 0;
        std::list<StoryEvent> events;
        // The two tools could agree with each other on a file that the game cannot read, so the
        // built bytes also go through the game's parser.
        ASSERT_TRUE(ParseStoryFile(built, &header, &events));
        EXPECT_FALSE(events.empty());
    }
}

// The places of both maps, spelled here independently of the art.
const char* const kMapPlaces[] = {"靈狐洞", "幻異寶居", "長老家外",   "長老家內", "明夷仙洞一",
                                  "玲瓏塔", "蹇山",     "無妄森林",   "無妄一角", "歸妹大澤",
                                  "渙水",   "碧喜溫泉", "明夷仙洞二", "狐仙廟外", "狐仙廟內",
                                  "八卦亭", "萬利商行", "市集",       "廂房"};

// The table is UTF-8 text of this source and the argument is Big5 from a story file, so each entry
// is converted before the comparison. An empty name is not a place; callers leave it out
// beforehand.
bool IsMapPlace(const std::string& big5) {
    for (const char* p : kMapPlaces)
        if (Big5FromUtf8(p) == big5) return true;
    return false;
}

// The item name of a GainItem/LoseItem/IfItem payload: the text up to its
// comma or its terminating zero.
std::string PayloadItem(const EventCommand& c) {
    // Built from the length, since the payload may contain zeros. A search without a hit gives
    // npos, the largest value, so the minimum picks whichever end exists, and the whole text when
    // there is neither: "靈芝,2" gives 靈芝. The comma cannot be half of a character, because the
    // second byte of a Big5 character is 0x40 or higher.
    std::string text(reinterpret_cast<const char*>(c.Payload), c.Length);
    return text.substr(0, std::min(text.find(','), text.find('\0')));
}

TEST_F(DemoGame, EveryNameTheContentUsesExists) {
    LoadItemTable("prop.pro");
    LoadGatherTable("vg\\vg.vg");
    // A floor on the number of items, so that the loop over them cannot pass by having nothing to
    // visit.
    ASSERT_GE(CountItems(), 12);
    std::map<std::string, ArchiveImage> storyPictures, itemPictures;
    std::string why;
    ASSERT_TRUE(ReadArchive(*game + "/story/story.im4", &storyPictures, &why)) << why;
    ASSERT_TRUE(ReadArchive(*game + "/img/propimg2.im4", &itemPictures, &why)) << why;

    int recipes = 0;
    for (Item* item = FirstItem(); item; item = item->Next) {
        SCOPED_TRACE(Utf8FromBig5(item->Name));
        EXPECT_TRUE(itemPictures.count(item->Picture)) << "no item picture";
        // The shop's pages show a description but no name or selling price:
        // the description begins with a line of both.
        std::string head = Utf8FromBig5(item->Name) + "　買" +
                           std::to_string(item->Numbers.BuyPrice) + "文，賣" +
                           std::to_string(item->Numbers.SellPrice) + "文\r\n";
        // rfind with position 0 tests for a prefix: it can match only at the very start and does
        // not search the rest. An item bought at 30 and sold at 15 must begin with its name, a
        // wide space and 買30文，賣15文, and then a line break.
        EXPECT_EQ(Utf8FromBig5(item->Description).rfind(head, 0), 0u)
            << Utf8FromBig5(item->Description);
        EXPECT_NE(item->Icon, nullptr);
        // An ingredient is stored as a name, so a misspelt one would leave a recipe that nothing
        // can complete. Items without ingredients pass through with no turn of this loop.
        for (int i = 0; i < item->IngredientCount; ++i)
            EXPECT_NE(FindItem(item->Ingredients[i]), nullptr) << "ingredient " << i;
        // The comparison adds 1 for an item that has ingredients and 0 for any other.
        recipes += item->IngredientCount > 0;
    }
    EXPECT_GE(recipes, 3);

    // Every place of both maps can be travelled to, and what it yields is an item.
    int gathering = 0;
    for (const char* place : kMapPlaces) {
        // The converted name is a temporary that lives until the end of this statement, long
        // enough for the lookup. The result points into the gather table, so the table must stay
        // loaded while it is used.
        const GatherPlace* g = FindGatherPlace(Big5FromUtf8(place).c_str());
        ASSERT_NE(g, nullptr) << place << " cannot be travelled to";
        int sum = 0;
        for (const GatherEntry& e : g->Entries) {
            EXPECT_NE(FindItem(e.ItemName), nullptr) << place << ": " << Utf8FromBig5(e.ItemName);
            EXPECT_GT(e.Weight, 0);
            sum += e.Weight;
        }
        // A place's weights may add up to less than 100 but not to more: 40 and 35 pass, 60 and 50
        // do not. Having no entries at all is allowed too, and such a place is left out of the
        // count below.
        EXPECT_LE(sum, 100) << place;
        gathering += !g->Entries.empty();
    }
    EXPECT_EQ(gathering, 7);

    for (const fs::path& script : StoryScripts()) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(
            ReadHostFile(*game + "/story/" + script.stem().string() + ".sty", 1 << 24, &bytes));
        uint32_t header = 0;
        std::list<StoryEvent> events;
        ASSERT_TRUE(ParseStoryFile(bytes, &header, &events));
        for (const StoryEvent& e : events) {
            SCOPED_TRACE(script.filename().string() + " " + Utf8FromBig5(e.Name));
            // An empty place is accepted, both here and for the alternative one; only a name that
            // is given has to be on a map.
            if (!e.Place.empty()) {
                EXPECT_TRUE(IsMapPlace(e.Place)) << Utf8FromBig5(e.Place);
            }
            if (!e.AltPlace.empty()) {
                EXPECT_TRUE(IsMapPlace(e.AltPlace));
            }
            for (const std::string& item : e.RequiredItemNames)
                EXPECT_NE(FindItem(item), nullptr) << Utf8FromBig5(item);
            for (const EventCommand& c : e.Commands) {
                // The type decides how the payload is read: a picture name up to its zero, an
                // item, a video file, or a large picture up to its comma. Dialogue is recognised
                // by the top byte alone, and its limit leaves 64 bytes to spare, so a length of
                // 959 is the longest that passes. Other types are not looked into.
                uint32_t t = c.Type;
                if (t >= 0x01100001 && t <= 0x01100004) {
                    std::string name(reinterpret_cast<const char*>(c.Payload), c.Length);
                    name = name.substr(0, name.find('\0'));
                    // An empty name clears the layer.
                    EXPECT_TRUE(name.empty() || storyPictures.count(name))
                        << "picture " << Utf8FromBig5(name);
                } else if (t == 0x05100001 || t == 0x05100002 || t == 0x82100004) {
                    EXPECT_NE(FindItem(PayloadItem(c)), nullptr)
                        << "item " << Utf8FromBig5(PayloadItem(c));
                } else if (t == 0x03100004) {
                    // A video is a file of its own in the story folder, so it is looked up through
                    // the game's file lookup and not in an archive.
                    std::string name(reinterpret_cast<const char*>(c.Payload), c.Length);
                    name = name.substr(0, name.find('\0'));
                    EXPECT_TRUE(GameFileExists(("story\\" + name).c_str())) << "video " << name;
                } else if (t == 0x03100002) {
                    // The picture's name ends at the comma; what follows it is the way the picture
                    // is shown.
                    std::string text(reinterpret_cast<const char*>(c.Payload), c.Length);
                    std::string name = text.substr(0, text.find(','));
                    EXPECT_TRUE(storyPictures.count(name)) << "large picture " << name;
                } else if ((t >> 24) == 0x07) {
                    // The dialogue box holds 1024 bytes once the name is put in.
                    EXPECT_LT(c.Length + 64, 1024u);
                }
            }
        }
    }
    // Only now may the tables go, since the place and item pointers used above refer to them.
    FreeGatherTable();
    FreeItemTable();
}

// Reads a story file on the side, without touching the resident store. It returns a value and so
// cannot use ASSERT; a failure is recorded and the list comes back as far as it was filled, so
// callers that need events test for an empty one.
std::list<StoryEvent> StoryEvents(const std::string& game, const char* stem) {
    std::vector<uint8_t> bytes;
    std::list<StoryEvent> events;
    uint32_t header = 0;
    EXPECT_TRUE(ReadHostFile(game + "/story/" + stem + ".sty", 1 << 24, &bytes)) << stem;
    EXPECT_TRUE(ParseStoryFile(bytes, &header, &events)) << stem;
    return events;
}

// The workroom, the task board, the shops and the villagers: every story
// file they open holds events, every fallback is a resident event, every
// recipe fits the workroom's two places, and every mana level the settings
// reach has a task whose items can be gathered, bought or refined by then.
TEST_F(DemoGame, EveryPlaceScreenHasItsTalksTasksAndRecipes) {
    LoadItemTable("prop.pro");
    LoadGatherTable("vg\\vg.vg");
    // The store outlives a test, so it is emptied first; otherwise events left by another test
    // could answer the lookups below.
    ClearStoryStore();
    LoadStoryFile("story\\story.sty");
    // These files are parsed by StoryEvents and not loaded into the store, so the fallbacks looked
    // up next can come only from story.sty.
    for (const char* stem :
         {"role1",    "role2",   "role3",   "role4",   "role5",    "role6",   "role7",
          "taskinit", "taskget", "taskgok", "taskgno", "taskok",   "taskno",  "tasktalk",
          "shopin1",  "shopin2", "shopta1", "shopta2", "shopout1", "shopout2"})
        EXPECT_FALSE(StoryEvents(*game, stem).empty()) << stem;
    for (const char* fallback : {"系統對話", "接任務", "確定接", "確定不接", "完成任務",
                                 "未完成任務", "聊天", "進入商店", "商店對話", "商店離開"})
        EXPECT_NE(FindResidentEvent(Big5FromUtf8(fallback).c_str()), nullptr) << fallback;

    // What can be had without refining, and the level each refined item needs.
    std::set<std::string> gathered;
    for (const char* place : kMapPlaces)
        if (const GatherPlace* g = FindGatherPlace(Big5FromUtf8(place).c_str()))
            for (const GatherEntry& e : g->Entries)
                gathered.insert(e.ItemName);
    // An item counts as obtainable when it has a buying price, is gathered somewhere, or can be
    // refined at the given level: one with a refine level of 3 serves a task of level 3 but not
    // one of level 2. A null item gives false, so an unknown name fails the expectation and is not
    // dereferenced.
    auto obtainable = [&](const Item* item, int level) {
        if (!item) return false;
        if (item->Numbers.BuyPrice > 0 || gathered.count(item->Name)) return true;
        return item->IngredientCount == 2 && item->Numbers.RefineLevel <= level;
    };
    for (Item* item = FirstItem(); item; item = item->Next) {
        // Zero ingredients means that an item is not refined. Any recipe must have exactly two,
        // one for each place of the workroom.
        if (item->IngredientCount > 0) {
            EXPECT_EQ(item->IngredientCount, 2) << Utf8FromBig5(item->Name);
        }
    }

    ReadGameSettingsFile();
    int top = 1;
    // Stops at the first level without a threshold. With positive thresholds at 1 to 5 and none at
    // 6, top ends at 6: the highest level is the one that has no further step. The bound keeps the
    // index inside the table when no end is found.
    while (top < 255 && GameSettings.LevelThresholds[top] > 0)
        ++top;
    EXPECT_EQ(top, 6);
    std::list<StoryEvent> offers = StoryEvents(*game, "taskget");
    std::list<StoryEvent> done = StoryEvents(*game, "taskok");
    std::set<int> levels;
    for (const StoryEvent& offer : offers) {
        SCOPED_TRACE(Utf8FromBig5(offer.Name));
        // This condition is taken as the mana level from which the task is offered; the items of
        // its completion are then judged for that same level.
        int level = offer.Conditions[10];
        levels.insert(level);
        const StoryEvent* completion = nullptr;
        // An offer and its completion are tied together by their name alone. The first match is
        // kept, and the pointer stays valid because the list is not changed afterwards.
        for (const StoryEvent& e : done)
            if (e.Name == offer.Name && !completion) completion = &e;
        ASSERT_NE(completion, nullptr) << "no completion";
        EXPECT_FALSE(completion->RequiredItemNames.empty());
        for (const std::string& name : completion->RequiredItemNames)
            EXPECT_TRUE(obtainable(FindItem(name), level)) << Utf8FromBig5(name);
    }
    // Goes through all the levels from 1 to top, so a gap in the middle is reported by its number.
    for (int level = 1; level <= top; ++level)
        EXPECT_TRUE(levels.count(level)) << "no task from level " << level;
    ClearStoryStore();
    FreeGatherTable();
    FreeItemTable();
}

TEST_F(DemoGame, VideosPlayWithPicturesAndSoundAndTheGalleryHasItsThumbnails) {
    PlatformOptions o;
    o.headless = true;
    ASSERT_TRUE(PlatformStart(o));
    ASSERT_TRUE(PlatformOpenAudio());
    for (const char* path : {"open.avi", "end.avi", "story\\foxfire.avi"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(PlatformOpenVideo(path));
        ASSERT_TRUE(PlatformRunVideo(nullptr, 0));
        int32_t code = 0;
        int frames = 0;
        // Drives the player by hand, one frame and one pump at a time, until it reports an event.
        // The limit of 2000 frames makes a video that never ends fail the checks below, where it
        // would otherwise hang the test.
        while (!PlatformGetVideoEvent(&code, nullptr, nullptr) && frames < 2000) {
            PlatformFrameBoundary();
            PlatformPumpVideo(false);
            ++frames;
        }
        // The counters are taken before the video is closed.
        PlatformVideoCounters counters = PlatformVideoStats();
        EXPECT_EQ(code, VIDEO_EVENT_COMPLETE);
        // A few seconds of 15 pictures a second, with their sound.
        EXPECT_GE(frames * 15, 2000);
        // Together the bounds admit 134 to 533 turns of the loop: 134 * 15 = 2010 and 533 * 15 =
        // 7995.
        EXPECT_LE(frames * 15, 8000);
        EXPECT_EQ(counters.width, 640);
        // At 15 pictures a second, 30 of them are two seconds that were really shown.
        EXPECT_GE(counters.shown, 30u);
        EXPECT_GT(counters.soundFrames, 22050u);
        PlatformCloseVideo();
    }
    // Taken down in the reverse order of the start; the rest of the test only reads files.
    PlatformCloseAudio();
    PlatformStop();

    // Every picture the story shows large has its thumbnail, and every
    // group of the gallery has at least one picture.
    std::map<std::string, ArchiveImage> thumbs;
    std::string why;
    ASSERT_TRUE(ReadArchive(*game + "/img/seeimg1.im4", &thumbs, &why)) << why;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadHostFile(*game + "/story/story.sty", 1 << 24, &bytes));
    uint32_t header = 0;
    std::list<StoryEvent> events;
    ASSERT_TRUE(ParseStoryFile(bytes, &header, &events));
    // A set, because the same picture may be shown by several events and needs only one thumbnail.
    std::set<std::string> shown;
    for (const StoryEvent& e : events)
        for (const EventCommand& c : e.Commands)
            if (c.Type == 0x03100002) {
                std::string payload(reinterpret_cast<const char*>(c.Payload), c.Length);
                shown.insert(payload.substr(0, payload.find(',')));
            }
    for (const std::string& name : shown)
        EXPECT_TRUE(thumbs.count(name)) << name;
    // One picture of each group is asked for by name, and the remaining endings after it. The test
    // looks in what the story shows, so a thumbnail that no event ever unlocks would not satisfy
    // it.
    for (const char* first : {"EC001", "ED001", "EE001", "EG001", "EH001", "EJ001", "end01"})
        EXPECT_TRUE(shown.count(first)) << first << " is never shown";
    for (const char* ending : {"end02", "end03", "end04", "end05"})
        EXPECT_TRUE(shown.count(ending)) << ending << " is never shown";
}

TEST_F(DemoGame, SettingsFitTheStoryArtAndEveryChoice) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadHostFile(*game + "/faxsys.tvx", 1 << 16, &bytes));
    // Parsed straight from the file into a local record, so the test does not depend on the global
    // settings that the game keeps.
    GameSettingsRecord set = {};
    ASSERT_TRUE(ParseGameSettings(bytes, &set));
    std::map<std::string, ArchiveImage> story, portraits;
    std::string why;
    ASSERT_TRUE(ReadArchive(*game + "/img/story.im4", &story, &why)) << why;
    ASSERT_TRUE(ReadArchive(*game + "/story/story.im4", &portraits, &why)) << why;
    // The dialogue box is blended at (160, 346); the text stays inside it.
    const ArchiveImage& box = story[Big5FromUtf8("對話框底")];
    // Used as left, top, right and bottom in screen pixels. The right and bottom are measured from
    // the box's own corner, so a larger box picture leaves more room without a change here.
    const int* r = set.TextRect;
    EXPECT_GE(r[0], 160);
    EXPECT_GE(r[1], 346);
    EXPECT_LE(r[2], 160 + box.width);
    EXPECT_LE(r[3], 346 + box.height);
    // Must stop the test when it fails, because the next line divides by it.
    ASSERT_GT(set.LineHeight, 0);
    // Integer division counts whole lines only: a rectangle 100 high with lines of 24 holds 4.
    EXPECT_GE((r[3] - r[1]) / set.LineHeight, 4) << "four lines of dialogue a page";
    EXPECT_GT(set.FontHeight, 0);
    EXPECT_LT(set.FontHeight, set.LineHeight);
    // Portraits stand wholly on the screen at every layer's position.
    const ArchiveImage& fox = portraits[Big5FromUtf8("小狐仙")];
    // The size comes from one portrait, and each of the three positions is tried with it on a
    // screen of 640 x 480.
    for (const int* pos : {set.Picture2Pos, set.Picture3Pos, set.Picture4Pos}) {
        EXPECT_GE(pos[0], 0);
        EXPECT_GE(pos[1], 0);
        EXPECT_LE(pos[0] + fox.width, 640);
        EXPECT_LE(pos[1] + fox.height, 480);
    }
    // Levels rise with more mana each time, and the table ends.
    EXPECT_GT(set.LevelThresholds[1], 0);
    int levels = 1;
    // Looks one entry ahead and compares it with the current one. Thresholds 10, 30, 60, 0 end
    // with levels at 3, the number of positive ones. The bound keeps levels + 1 at 255 or below.
    while (levels < 255 && set.LevelThresholds[levels + 1] > 0) {
        EXPECT_GT(set.LevelThresholds[levels + 1], set.LevelThresholds[levels]);
        ++levels;
    }
    EXPECT_GE(levels, 3);

    // Every choice's rows (its question, then each option) fit the text rectangle.
    for (const fs::path& script : StoryScripts()) {
        std::vector<uint8_t> sty;
        ASSERT_TRUE(
            ReadHostFile(*game + "/story/" + script.stem().string() + ".sty", 1 << 24, &sty));
        uint32_t header = 0;
        std::list<StoryEvent> events;
        ASSERT_TRUE(ParseStoryFile(sty, &header, &events));
        for (const StoryEvent& e : events) {
            // The number of rows in the choice being read, or -1 while none is open, so that an
            // option outside a choice is not counted.
            int rows = -1;
            for (const EventCommand& c : e.Commands) {
                // A row is one line of text: a Big5 character is as wide as
                // the font is high, an ASCII one at most half that.
                bool row = (c.Type == 0x81100001 && c.Length > 1) || c.Type == 0x81100002;
                if (row) {
                    // The length less one leaves out the closing zero, and each remaining byte is
                    // half a font height wide. A row of 20 bytes in a font of 18 takes 20 * 18 / 2
                    // = 180 pixels.
                    EXPECT_LE(int(c.Length - 1) * set.FontHeight / 2, r[2] - r[0])
                        << Utf8FromBig5(e.Name) << ": a row wider than the text rectangle";
                }
                // A question that consists of its terminator alone takes no row, so the options
                // then start at the top of the rectangle.
                if (c.Type == 0x81100001) rows = c.Length > 1 ? 1 : 0;
                if (c.Type == 0x81100002 && rows >= 0) ++rows;
                if (c.Type == 0x81000003 && rows >= 0) {
                    // Judged at the command that ends the choice, when all its rows are known. A
                    // question with three options in lines of 24 takes 96 pixels below the top of
                    // the rectangle.
                    EXPECT_LE(r[1] + rows * set.LineHeight, r[3]) << Utf8FromBig5(e.Name);
                    EXPECT_GE(rows, 2) << Utf8FromBig5(e.Name);
                    // Closes the count, so that a second choice in the same event starts afresh.
                    rows = -1;
                }
            }
        }
    }
}

TEST_F(DemoGame, FigureHasTheFiveAnimationsOfTheMapEachShowingTheFox) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadHostFile(*game + "/par/leader.par", 1 << 24, &bytes));
    FigureFileData figure;
    std::string why;
    ASSERT_TRUE(ReadFigureFile(bytes.data(), bytes.size(), &figure, &why)) << why;
    for (const char* name : {"等待", "右下", "右上", "左上", "左下"}) {
        SCOPED_TRACE(name);
        // Points into figure, which is not changed from here on. When a name occurs twice the last
        // animation is the one examined.
        const FigureAnimationData* a = nullptr;
        for (const FigureAnimationData& candidate : figure.Animations)
            if (candidate.Name == Big5FromUtf8(name)) a = &candidate;
        ASSERT_NE(a, nullptr) << "missing";
        // One frame would be a still picture, and a duration of zero would give the animation no
        // time to run.
        EXPECT_GT(a->FrameCount, 1u);
        EXPECT_GT(a->FrameDuration, 0u);
        ASSERT_FALSE(a->Layers.empty());
        for (const FigureLayerData& layer : a->Layers) {
            // Layers refer to their texture by name. It has to be found before the frames are
            // read, since their pixels are taken from it.
            const FigureTextureData* texture = nullptr;
            for (const FigureTextureData& t : figure.Textures)
                if (t.Name == layer.Texture) texture = &t;
            ASSERT_NE(texture, nullptr) << "a layer's texture is not in the file";
            // Each layer needs an item for every frame of the animation, or it would have nothing
            // to show in some of them.
            ASSERT_EQ(layer.Frames.size(), a->FrameCount);
            for (const FigureFrameItem& f : layer.Frames) {
                // Some of the frame's part of the texture is opaque (the
                // alpha bit of its 1-5-5-5 pixels).
                int x0 = int(std::min(f.Tu0, f.Tu1) * 256), x1 = int(std::max(f.Tu0, f.Tu1) * 256);
                // Texture coordinates are fractions of a side of 256 pixels: 0.25 to 0.5 covers
                // the pixels 64 to 127. The smaller value is taken as the start, so a mirrored
                // part, whose coordinates run backwards, is read as well.
                int y0 = int(std::min(f.Tv0, f.Tv1) * 256), y1 = int(std::max(f.Tv0, f.Tv1) * 256);
                // This has to stop the test before the pixel loop, whose indices come straight
                // from these four numbers. An empty part is refused too.
                ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= 256 && y1 <= 256 && x0 < x1 && y0 < y1);
                // Counts pixels by the top bit of their second byte, where bit 15 of a
                // little-endian 16-bit pixel lies. A part of 32 x 40 has 1280 pixels and needs
                // more than 128 opaque ones.
                int opaque = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        opaque += (texture->Pixels[size_t(y * 256 + x) * 2 + 1] & 0x80) != 0;
                EXPECT_GT(opaque, (x1 - x0) * (y1 - y0) / 10) << "a frame with hardly any fox";
                // The four signs put the frame's origin inside its rectangle, so the figure is
                // drawn around its position and not off to one side.
                EXPECT_LT(f.X0, 0.f);
                EXPECT_GT(f.X1, 0.f);
                EXPECT_LT(f.Y0, 0.f);
                EXPECT_GT(f.Y1, 0.f);
            }
        }
    }
}

// The resident event the screens would start at a place now, by name.
std::string EventAt(const char* place) {
    // The answer depends on the game state at the moment of the call, so a test sets the day, the
    // hour, the flags and the items first. No due event gives "none", a text that the tests can
    // compare like a name.
    StoryEvent* e = ChooseEventForPlace(Big5FromUtf8(place).c_str());
    return e ? Utf8FromBig5(e->Name) : "none";
}

// Writes the date straight into the state, without the game's own passing of a day. The caller
// must give a day count that matches the month and day, and set another hour afterwards if it
// needs one. Flags and items are not touched.
void StartDay(int month, int day, int dayCount) {
    GameState.Month = month;
    GameState.Day = day;
    GameState.DayCount = dayCount;
    GameState.Hour = 5;
}

// The dialogue reads well in the text box (350 pixels wide, the font 18
// pixels high, so 19 characters a line): every line is broken by hand
// ("\r\n") short enough for a fox's name of four characters, so the box
// never wraps by itself and no line begins with a closing mark; and since
// any closing colour mark gives the text its white back, no item or name
// mark stands inside a 「speech」.
TEST_F(DemoGame, DialogueLinesFitTheBoxAndSpeechHoldsNoOtherMark) {
    // Four Big5 characters make 8 bytes, the same as the placeholder they replace, so the text
    // keeps its length and each line is measured with the longest name.
    const std::string name = Big5FromUtf8("狐狐狐狐");
    const std::string closing[] = {"。", "，", "、", "！", "？", "」",
                                   "＞", "”",  "…",  "）", "：", "；"};
    const std::string inner[] = {"＜", "＞", "“", "”"};
    for (const fs::path& script : StoryScripts()) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(
            ReadHostFile(*game + "/story/" + script.stem().string() + ".sty", 1 << 24, &bytes));
        uint32_t header = 0;
        std::list<StoryEvent> events;
        ASSERT_TRUE(ParseStoryFile(bytes, &header, &events));
        for (const StoryEvent& e : events)
            for (const EventCommand& c : e.Commands) {
                if ((c.Type >> 24) != 0x07) continue;
                std::string text(reinterpret_cast<const char*>(c.Payload), c.Length);
                text = text.substr(0, text.find('\0'));
                SCOPED_TRACE(script.filename().string() + " " + Utf8FromBig5(e.Name) + ": " +
                             Utf8FromBig5(text));
                for (size_t at = text.find("AAAAAAAA"); at != std::string::npos;
                     at = text.find("AAAAAAAA"))
                    text.replace(at, 8, name);
                // Lines between the breaks; a two-byte character is one
                // column, a single byte half of one.
                std::vector<std::string> lines(1);
                for (size_t i = 0; i < text.size();) {
                    // The text is cut only at the start of a character. This matters because the
                    // second byte of a Big5 character can have the value of "[", and a plain
                    // search for the mark could hit the middle of one.
                    if (text.compare(i, 4, "[BN]") == 0) {
                        lines.emplace_back();
                        i += 4;
                    } else if (text.compare(i, 2, "\r\n") == 0) {
                        lines.emplace_back();
                        i += 2;
                    } else {
                        // A first byte of 0x80 or more begins a two-byte character. Both bytes are
                        // moved together, so a line never ends in half of one.
                        size_t n = static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
                        lines.back() += text.substr(i, n);
                        i += n;
                    }
                }
                // Declared outside the loop over the lines, because a speech may run over several
                // of them and the lines in between are still inside it.
                int depth = 0;
                for (const std::string& line : lines) {
                    int halves = 0;
                    for (size_t i = 0; i < line.size();) {
                        size_t n = static_cast<unsigned char>(line[i]) >= 0x80 ? 2 : 1;
                        std::string ch = line.substr(i, n);
                        // Widths are counted in half columns to stay in whole numbers: a two-byte
                        // character adds 2, a single byte 1.
                        halves += n == 2 ? 2 : 1;
                        if (ch == Big5FromUtf8("「")) ++depth;
                        if (ch == Big5FromUtf8("」")) --depth;
                        for (const std::string& mark : inner)
                            EXPECT_FALSE(depth > 0 && ch == Big5FromUtf8(mark))
                                << "a mark inside speech: " << Utf8FromBig5(line);
                        i += n;
                    }
                    // 38 halves are 19 characters, 19 * 18 = 342 pixels; a twentieth would need
                    // 360, more than the 350 there are.
                    EXPECT_LE(halves, 38) << "wider than the box: " << Utf8FromBig5(line);
                    for (const std::string& mark : closing)
                        EXPECT_NE(line.rfind(Big5FromUtf8(mark), 0), 0u)
                            << "a line begins with " << mark << ": " << Utf8FromBig5(line);
                }
            }
    }
}

// The resident story uses every command of the story language at least
// once, every IfValue subject among them, and the large picture in each of
// its ways.
TEST_F(DemoGame, TheStoryUsesEveryCommand) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadHostFile(*game + "/story/story.sty", 1 << 24, &bytes));
    uint32_t header = 0;
    std::list<StoryEvent> events;
    ASSERT_TRUE(ParseStoryFile(bytes, &header, &events));
    std::set<uint32_t> used;
    std::set<int> pictureModes; // ShowLargePicture's: 0 still, 1 down, 2 up
    for (const StoryEvent& e : events)
        for (const EventCommand& c : e.Commands) {
            used.insert(c.Type);
            // The rest of the loop concerns the large picture alone; the code itself has already
            // been recorded.
            if (c.Type != 0x03100002u) continue;
            std::string payload(reinterpret_cast<const char*>(c.Payload), c.Length);
            size_t comma = payload.find(',');
            // The mode is the number after the comma, 0 when there is no comma: "name,2" gives 2.
            // A comma at the very end is harmless, since the string's own terminator follows and
            // atoi makes 0 of it.
            pictureModes.insert(comma == std::string::npos ? 0 : std::atoi(&payload[comma + 1]));
        }
    // Compares the whole set, so a mode outside the three fails as well as a missing one.
    EXPECT_EQ(pictureModes, (std::set<int>{0, 1, 2}));
    // Works in one direction: a listed code that the story lacks is reported, while a code that is
    // not listed here passes without notice.
    for (uint32_t code :
         {0x01100001u, 0x01100002u, 0x01100003u, 0x01100004u, 0x02100001u, 0x02100002u,
          0x03000003u, 0x03100002u, 0x03100004u, 0x04200001u, 0x04200002u, 0x04200003u,
          0x04200004u, 0x04200005u, 0x04200006u, 0x04200007u, 0x05100001u, 0x05100002u,
          0x06300001u, 0x07100001u, 0x81100001u, 0x81100002u, 0x81000004u, 0x81000003u,
          0x82100004u, 0x82500003u, 0x82500005u, 0x82500006u, 0x82500007u, 0x82500008u,
          0x82500009u, 0x8250000Au, 0x8250000Bu, 0x8250000Cu, 0x82000001u, 0x82000002u})
        EXPECT_TRUE(used.count(code)) << std::hex << "0x" << code << " is never used";
}

TEST_F(DemoGame, EveryMorningFindsItsFirstEventAtHome) {
    LoadItemTable("prop.pro");
    ClearStoryStore();
    LoadStoryFile("story\\story.sty");
    ASSERT_FALSE(ResidentEvents.empty());
    // Starts from the state of a new game. It is not repeated in the loop, so from day to day only
    // the date and the hour change.
    ResetGame();
    const char* firstEvents[] = {"第一天早上", "第二天早上", "第三天早上", "第四天早上",
                                 "第五天早上"};
    for (int day = 1; day <= 40; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        // March has 31 days, so day 32 is the first of April and day 40 is the ninth.
        int month = day <= 31 ? 3 : 4;
        StartDay(month, month == 3 ? day : day - 31, day);
        // Home is a different place from day 21 on, and the search has to follow it.
        const char* home = day <= 20 ? "長老家內" : "狐仙廟內";
        // The searches of a new game and of a new day try 5, 7, ... 21.
        std::string found = "none";
        int hour = 5;
        for (; hour <= 21 && found == "none"; hour += 2) {
            GameState.Hour = hour;
            found = EventAt(home);
        }
        // The loop adds 2 once more after a hit, so an event found at 5 leaves hour at 7. When
        // none is found hour ends at 23, and this fails as well.
        EXPECT_EQ(hour - 2, 5) << "the first event is not due at hour 5";
        // The first five days have names of their own. Days 6 to 31 are named by their date, such
        // as 三月6日早上, day 32 has its trial, and from day 33 on the general event is expected.
        std::string expected = day <= 5    ? firstEvents[day - 1]
                               : day <= 31 ? "三月" + std::to_string(day) + "日早上"
                               : day == 32 ? "四月一日的試煉"
                                           : "新的一天";
        EXPECT_EQ(found, expected);
        // Two hours later, after the event, the home no longer starts it.
        GameState.Hour = 7;
        EXPECT_NE(EventAt(home), found);
    }
    // The fallback of a villager talk is there too.
    EXPECT_NE(FindResidentEvent(Big5FromUtf8("系統對話").c_str()), nullptr);
    ClearStoryStore();
    FreeItemTable();
}

TEST_F(DemoGame, ErrandsAreDueByPlaceHourFlagAndItem) {
    LoadItemTable("prop.pro");
    ClearStoryStore();
    LoadStoryFile("story\\story.sty");
    const struct {
        const char* place;
        int hour;
        int flag, value;  // flag 0: all flags 0
        const char* held; // an item held once, or null
        const char* expect;
    } cases[] = {
        {"長老家外", 9, 1, 1, nullptr, "屋外的露水"},
        {"長老家外", 7, 1, 1, nullptr, "none"}, // before nine
        {"長老家外", 9, 1, 2, nullptr, "none"}, // chose to meditate
        {"長老家外", 9, 1, 3, nullptr, "none"}, // already gathered
        {"蹇山", 13, 2, 1, nullptr, "蹇山的靈芝"},
        {"蹇山", 15, 2, 1, nullptr, "none"}, // off the mountain by three
        {"長老家內", 11, 2, 2, "靈芝", "把靈芝交給長老"},
        {"長老家內", 11, 2, 2, nullptr, "none"}, // the lingzhi is gone
        {"無妄森林", 17, 4, 1, nullptr, "無妄森林的狐火"},
        {"無妄森林", 11, 4, 1, nullptr, "none"},
        {"玲瓏塔", 9, 5, 1, nullptr, "玲瓏塔的塔靈"},
        {"玲瓏塔", 9, 5, 2, nullptr, "none"},
        {"玲瓏塔", 9, 0, 0, nullptr, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.hour) + " " + c.expect);
        // Each case begins with a reset game on the same day, so that only its place, hour, flag
        // and item can decide the result.
        ResetGame();
        StartDay(3, 4, 4);
        // Has to follow StartDay, which sets the hour to 5.
        GameState.Hour = c.hour;
        // Index 0 stands for no flag at all in this table, so such a case leaves the flags as the
        // reset made them.
        if (c.flag) StoryFlags[c.flag] = uint16_t(c.value);
        // The result is used without a test, so an item named in the table must exist in the item
        // file.
        if (c.held) FindItem(Big5FromUtf8(c.held))->Held = 1;
        EXPECT_EQ(EventAt(c.place), c.expect);
    }
    ClearStoryStore();
    FreeItemTable();
}

// What the play command opens: the title, then a new game whose first event
// speaks the name typed on it, once its opening picture is clicked away.
TEST_F(DemoGame, PlayReachesTheTitleAndTheFirstMorningWithTheName) {
    // In this script each wait stands before the input meant for the screen it names, so that no
    // click or typed text arrives too early. The last line asks for the state, which the checks
    // below search as text.
    RunResult r =
        RunHeadless(*game, "until VideoClickWait 5\nclick 320 240\nuntil FrameProc 10\nframes 3\n"
                           "click 300 180\nframes 3\n"
                           "type 小白\nframes 3\nclick 450 185\n"
                           "until StoryScreen 30\nframes 3\nclick 320 240\nframes 3\nstate -\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"fox_name\":\"小白\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"place\":\"長老家內\""), std::string::npos) << r.out;
    // The name also stands in the fox_name field, so the second search begins at the dialogue;
    // otherwise that field could satisfy it and the spoken line would go untested.
    size_t dialogue = r.out.find("\"dialogue\":");
    ASSERT_NE(dialogue, std::string::npos);
    EXPECT_NE(r.out.find("小白", dialogue), std::string::npos) << r.out;
    // An empty list means that the run passed without a message box.
    EXPECT_NE(r.out.find("\"messages\":[]"), std::string::npos) << r.err;
}

TEST(DemoManifest, BadLinesAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {"a | 1x1 | opaque | a.svg | x\n", ":1: image before the first [section]"},
        {"[img\\a.im4]\na | 0x5 | opaque | a.svg | x\n", ":2: bad size"},
        {"[img\\a.im4]\na | 4x4 | shiny | a.svg | x\n", ":2: bad rule"},
        {"[img\\a.im4]\na | 4x4 | key | a.png | x\n", "is not an SVG file"},
        {"[img\\a.im4]\na | 4x4 | key | ../a.svg | x\n", "is not an SVG file"},
        {"[img\\a.im4]\na | 4x4 | key | a.svg crop 1 | x\n", "bad crop"},
        {"[img\\a.im4]\na | 4x4 | key | a.svg | x\na | 4x4 | key | b.svg | y\n",
         ":3: image \"a\" twice"},
        {"[img\\a.im4]\na | 4x4 | key\n", "expected NAME | SIZE"},
    };
    for (const auto& c : cases) {
        // A folder for each case, so no case reads the manifest of the one before. The checks are
        // EXPECTs, and the remaining cases run after a failure.
        std::string path = MakeTempDir() + "/manifest.txt";
        WriteTextFile(path, c.text);
        std::vector<ArtSection> sections;
        std::string error;
        EXPECT_FALSE(ReadArtManifest(path, &sections, &error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST(DemoSynth, NoteListsAreCheckedAndLoopsKeepTheirLength) {
    const struct {
        const char* text;
        const char* expect; // "" = accepted
    } cases[] = {
        {"out wav\\a.wav\ntempo 120\ntrack t harp\n| C4 1 r 1\n", ""},
        {"out wav\\a.wav\ntrack t harp\n| H4 1\n", ":3: bad pitch"},
        {"out wav\\a.wav\ntrack t harp\n| C4\n", ":3: note \"C4\" without a length"},
        {"out wav\\a.wav\n| C4 1\n", ":2: notes before the first track"},
        {"out wav\\a.wav\ntrack t violin\n| C4 1\n", ":2: expected: track"},
        {"track t harp\n| C4 1\n", "no \"out\" line"},
        {"out wav\\a.wav\nchannels 3\n", ":2: channels must be 1 or 2"},
    };
    for (const auto& c : cases) {
        std::string path = MakeTempDir() + "/song.txt";
        WriteTextFile(path, c.text);
        SynthSong song;
        std::string error;
        bool ok = ReadSong(path, &song, &error);
        // An empty expectation means that the song must be accepted, so the result has to equal
        // that test; the text is searched only for songs that are to be refused.
        EXPECT_EQ(ok, *c.expect == 0) << c.text << error;
        if (*c.expect) {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        }
    }
    // A loop is exactly its length: the ringing tail is folded into its start.
    std::string path = MakeTempDir() + "/loop.txt";
    // At a tempo of 60 a beat lasts one second, so the two notes of one beat each fill two
    // seconds. The echo and the ringing of the bell would run on past the end, which is what the
    // loop has to absorb.
    WriteTextFile(path, "out wav\\l.wav\nrate 11025\nchannels 1\ntempo 60\nloop on\nlength 2\n"
                        "track t bell echo 0.3\n| A4 1 E5 1\n");
    SynthSong song;
    std::string error;
    ASSERT_TRUE(ReadSong(path, &song, &error)) << error;
    // Two seconds at 11025 in one channel are 22050 samples, with nothing added for the tail.
    EXPECT_EQ(song.samples.size(), 2u * 11025u);
    // The bell of the last beat still rings across the seam.
    EXPECT_NE(song.samples.front(), 0);
    // The header is 12 + 8 + 18 + 8 = 46 bytes, and each sample takes two: 46 + 44100 = 44146 for
    // this loop.
    EXPECT_EQ(WaveFileBytes(song).size(), 46u + song.samples.size() * 2);
}

} // namespace

namespace {

TEST(DemoArt, PicturesThatBreakTheirRuleAreRefused) {
    // Holds the two drawings that the cases share. The full one covers all of its 8 x 8 pixels, so
    // its corners are neither key nor clear; the circle of radius 2 in the middle of the other
    // leaves the corners free.
    std::string art = MakeTempDir();
    WriteTextFile(art + "/full.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                  "height=\"8\"><rect width=\"8\" height=\"8\" fill=\"red\"/></svg>");
    WriteTextFile(art + "/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                                    "height=\"8\"><circle cx=\"4\" cy=\"4\" r=\"2\"/></svg>");
    // The sizes decide two of the cases: a drawing of 8 x 8 is not scaled down to the 4 x 4 asked
    // for, and a crop 4 wide from column 6 would end at 10, beyond the 8 there are.
    const struct {
        const char* line;
        const char* expect; // "" = accepted
    } cases[] = {
        {"a | 8x8 | key | dot.svg | x", ""},
        {"a | 8x8 | key | full.svg | x", "top-left pixel is not the key colour"},
        {"a | 8x8 | alpha | full.svg | x", "corners are not transparent"},
        {"a | 4x4 | opaque | dot.svg | x", "renders at 8x8"},
        {"a | 4x4 | opaque | dot.svg crop 6,0 | x", "crop reaches outside"},
        {"a | 8x8 | opaque | dot.svg+full.svg:lit | x", ""},
    };
    for (const auto& c : cases) {
        std::string manifest = art + "/manifest.txt";
        WriteTextFile(manifest, std::string("[img\\t.im4]\n") + c.line + "\n");
        std::vector<ArtSection> sections;
        std::string error;
        // Every line here is well formed and has to be read without error; what is wrong with it
        // shows only when the picture is rendered.
        ASSERT_TRUE(ReadArtManifest(manifest, &sections, &error)) << error;
        // Each case renders into a folder of its own, so a picture of an earlier case cannot be
        // mistaken for its result.
        bool ok = RenderArt(sections, art, MakeTempDir(), &error);
        EXPECT_EQ(ok, *c.expect == 0) << c.line << ": " << error;
        if (*c.expect) {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        }
    }
}

} // namespace
