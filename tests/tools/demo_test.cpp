// The demo game's build: every picture of the manifest is in its archive with
// its size and drawing rule, and every sound is a well-formed WAVE file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/big5.h"
#include "platform/files.h"
#include "platform/png.h"
#include "tests/support/support.h"
#include "tools/demo/art.h"
#include "tools/demo/manifest.h"
#include "tools/demo/synth.h"

namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
    const char* s = std::getenv("YUNMIRA_SOURCE");
    return std::string(s && *s ? s : YUNMIRA_SOURCE_DIR) + "/data/demo";
}

std::string DemoBinary() {
    return fs::path(ToolBinary()).parent_path().string() + "/yunmira-demo";
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// A picture as the game would read it: BGRA bytes.
struct ArchiveImage {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

// Reads an archive on its own terms (header, directory, records), checking
// every offset against the file, so that the test does not trust the packer.
bool ReadArchive(const std::string& path, std::map<std::string, ArchiveImage>* out,
                 std::string* why) {
    std::vector<uint8_t> b;
    if (!ReadHostFile(path, 64 << 20, &b)) return *why = "missing", false;
    if (b.size() < 16) return *why = "shorter than its header", false;
    uint32_t version = Le32(b, 0), count = Le32(b, 8);
    size_t headerSize = version > 0x10000 ? 88 : 60;
    if (16 + size_t(count) * 72 > b.size()) return *why = "directory past the end", false;
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = 16 + size_t(i) * 72;
        const char* name = reinterpret_cast<const char*>(&b[e]);
        size_t len = strnlen(name, 64);
        if (len == 64) return *why = "unterminated name", false;
        size_t at = Le32(b, e + 64);
        if (at + headerSize > b.size()) return *why = "record past the end", false;
        ArchiveImage image;
        image.width = int32_t(Le32(b, at + 32));
        image.height = int32_t(Le32(b, at + 36));
        uint32_t bytes = Le32(b, at + 40);
        if (image.width <= 0 || image.height <= 0 ||
            uint64_t(bytes) != uint64_t(image.width) * uint64_t(image.height) * 4 ||
            at + headerSize + bytes > b.size())
            return *why = "bad record of " + Utf8FromBig5(std::string(name, len)), false;
        image.bgra.assign(b.begin() + long(at + headerSize),
                          b.begin() + long(at + headerSize + bytes));
        (*out)[std::string(name, len)] = std::move(image);
    }
    return true;
}

// Pixels as RGBA, whichever way they were stored.
std::string RuleBroken(const std::vector<uint8_t>& rgba, int w, int h, DrawRule rule) {
    auto px = [&](int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; };
    bool soft = false, nonKey = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px(x, y);
            if ((rule == DrawRule::Opaque || rule == DrawRule::Key) && p[3] != 255)
                return "a pixel that is not opaque";
            if (rule == DrawRule::Alpha1 && p[3] != 0 && p[3] != 255) return "a partial alpha";
            soft |= p[3] != 0 && p[3] != 255;
            bool key = p[0] == 255 && p[1] == 0 && p[2] == 255;
            nonKey |= !key;
            // On a 5-6-5 display these become the key's value and vanish.
            if (rule == DrawRule::Key && !key && p[0] >= 248 && p[1] < 4 && p[2] >= 248)
                return "a drawn pixel that a 16-bit display turns into the key";
        }
    if (rule == DrawRule::Key) {
        const uint8_t* tl = px(0, 0);
        if (!(tl[0] == 255 && tl[1] == 0 && tl[2] == 255)) return "top-left is not the key colour";
        if (!nonKey) return "nothing but key colour";
    }
    if (rule == DrawRule::Alpha) {
        if (px(0, 0)[3] != 0 || px(w - 1, 0)[3] != 0 || px(0, h - 1)[3] != 0 ||
            px(w - 1, h - 1)[3] != 0)
            return "corners that are not clear";
        if (!soft) return "no soft edge";
    }
    return "";
}

void CheckManifestPictures(const std::string& game, const std::string& work) {
    std::vector<ArtSection> sections;
    std::string error;
    ASSERT_TRUE(ReadArtManifest(SourceDir() + "/art/manifest.txt", &sections, &error)) << error;

    int checked = 0;
    for (const ArtSection& section : sections) {
        std::map<std::string, ArchiveImage> archive;
        if (section.packed) {
            std::string why;
            ASSERT_TRUE(ReadArchive(game + "/" + HostRelative(section.path), &archive, &why))
                << section.path << ": " << why;
            EXPECT_EQ(archive.size(), section.images.size()) << section.path;
        }
        for (const ArtImage& image : section.images) {
            SCOPED_TRACE(section.path + " " + image.name);
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            if (section.packed) {
                bool lossy = false;
                std::string big5 = Big5FromUtf8(image.name, &lossy);
                EXPECT_FALSE(lossy) << "name not representable in Big5";
                auto found = archive.find(big5);
                ASSERT_NE(found, archive.end()) << "not in the archive";
                w = found->second.width;
                h = found->second.height;
                rgba = found->second.bgra;
                for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                    std::swap(rgba[i], rgba[i + 2]);
            } else {
                // Inputs of the item table and figure file builds stay as PNG files.
                std::string folder = work + "/" + HostRelative(section.path);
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
            ++checked;
        }
    }
    EXPECT_GT(checked, 70);
}

void CheckScreenNames(const std::string& game) {
    // Names the screens open, spelled here independently of the manifest.
    const struct {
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
         {"長老家外", "蹇山", "無妄森林", "無妄一角", "歸妹大澤", "渙水", "八卦亭"}},
    };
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
    const ArchiveImage& strip = digits[Big5FromUtf8("數字")];
    EXPECT_EQ(strip.width, 120); // ten cells of 12 x 19
    EXPECT_EQ(strip.height, 19);
}

void CheckSounds(const std::string& game) {
    const char* sounds[] = {"start", "map1", "map2", "ES016", "ES017", "ES018", "ES023"};
    for (const char* name : sounds) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> b;
        ASSERT_TRUE(ReadHostFile(game + "/wav/" + name + ".wav", 16 << 20, &b));
        ASSERT_GE(b.size(), 44u);
        ASSERT_EQ(std::memcmp(&b[0], "RIFF", 4), 0);
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        ASSERT_EQ(std::memcmp(&b[8], "WAVE", 4), 0);
        size_t at = 12;
        uint16_t channels = 0, align = 0, bits = 0, format = 0;
        uint32_t rate = 0, perSecond = 0, dataSize = 0, fmtSize = 0;
        bool data = false;
        while (at + 8 <= b.size()) {
            uint32_t size = Le32(b, at + 4);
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
                data = true;
                dataSize = size;
            }
            at += 8 + size + (size & 1);
        }
        EXPECT_EQ(at, b.size());
        EXPECT_EQ(fmtSize, 18u) << "a whole WAVEFORMATEX";
        EXPECT_EQ(format, 1) << "PCM";
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_TRUE(rate == 11025 || rate == 22050);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(align, channels * 2);
        EXPECT_EQ(perSecond, rate * align);
        ASSERT_TRUE(data);
        EXPECT_GT(dataSize, rate * align / 10) << "shorter than a tenth of a second";
        EXPECT_EQ(dataSize % align, 0u);
    }
}

void CheckFolderSize(const std::string& game) {
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LE(total, 20u * 1000 * 1000);
}

// One build serves all the checks: building is the slow part.
TEST(DemoBuild, FolderHoldsEveryPictureAndSoundInTheirFormats) {
    std::string game = MakeTempDir() + "/demo", work = MakeTempDir();
    RunResult r = RunProgram(DemoBinary(),
                             {"build", SourceDir(), game, "--tool", ToolBinary(), "--work", work});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("not packed"), std::string::npos) << r.out;
    {
        SCOPED_TRACE("manifest pictures");
        CheckManifestPictures(game, work);
    }
    {
        SCOPED_TRACE("names the screens open");
        CheckScreenNames(game);
    }
    {
        SCOPED_TRACE("sounds");
        CheckSounds(game);
    }
    CheckFolderSize(game);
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
        EXPECT_EQ(ok, *c.expect == 0) << c.text << error;
        if (*c.expect) {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        }
    }
    // A loop is exactly its length: the ringing tail is folded into its start.
    std::string path = MakeTempDir() + "/loop.txt";
    WriteTextFile(path, "out wav\\l.wav\nrate 11025\nchannels 1\ntempo 60\nloop on\nlength 2\n"
                        "track t bell echo 0.3\n| A4 1 E5 1\n");
    SynthSong song;
    std::string error;
    ASSERT_TRUE(ReadSong(path, &song, &error)) << error;
    EXPECT_EQ(song.samples.size(), 2u * 11025u);
    // The bell of the last beat still rings across the seam.
    EXPECT_NE(song.samples.front(), 0);
    EXPECT_EQ(WaveFileBytes(song).size(), 46u + song.samples.size() * 2);
}

} // namespace

namespace {

TEST(DemoArt, PicturesThatBreakTheirRuleAreRefused) {
    std::string art = MakeTempDir();
    WriteTextFile(art + "/full.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                  "height=\"8\"><rect width=\"8\" height=\"8\" fill=\"red\"/></svg>");
    WriteTextFile(art + "/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                                    "height=\"8\"><circle cx=\"4\" cy=\"4\" r=\"2\"/></svg>");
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
        ASSERT_TRUE(ReadArtManifest(manifest, &sections, &error)) << error;
        bool ok = RenderArt(sections, art, MakeTempDir(), &error);
        EXPECT_EQ(ok, *c.expect == 0) << c.line << ": " << error;
        if (*c.expect) {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        }
    }
}

} // namespace
