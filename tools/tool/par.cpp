// par.cpp: figure files (".par") as a readable description and PNG files.
//
//   yunmira-tool par build DESCRIPTION OUT   textures as PNG files next to DESCRIPTION
//   yunmira-tool par dump FILE DIR           DIR/figure.txt and DIR/<texture>.png
//
// The description, one item a line ('#' starts a comment):
//   texture NAME FILE.png            a 256 x 256 PNG; alpha below 128 is clear
//     record HEX                     108 bytes kept with the texture (optional)
//   animation NAME FRAMES DURATION   frame count, milliseconds per frame
//     layer TEXTURE                  first layer in the file = drawn on top
//       frame DEST SRC DIFFUSE TU0 TV0 TU1 TV1 X0 Y0 X1 Y1
// DEST and SRC are D3DBLEND numbers, DIFFUSE is hex ARGB, the quad's edges
// are pixels from the figure's position; a value that is not finite is
// written as 0x and the eight hex digits of its bits. Names are UTF-8 here,
// Big5 in the file, at most 31 bytes.
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "display/figure_file.h"
#include "draw/pixel_loop.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/png.h"
#include "tools/tool/tool.h"

namespace {

constexpr size_t MaxFigureBytes = size_t{1} << 30;
// A description is text of a few lines per frame.
constexpr size_t MaxDescriptionBytes = size_t{64} << 20;

// Prints the reason and returns 2, so that Build and Dump can end with "return Fail(...)". Where
// is a file, a folder, or the description with a line number.
int Fail(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "yunmira-tool par: %s: %s\n", where.c_str(), why.c_str());
    return 2;
}

int Usage() {
    std::fprintf(stderr, "usage: yunmira-tool par build DESCRIPTION OUT\n"
                         "       yunmira-tool par dump FILE DIR\n");
    return 2;
}

// 256 x 256 RGBA bytes as the file's little-endian 1555 pixels (alpha below
// 128 is clear), and back with each 5-bit channel widened by its top bits.
PIXEL_LOOP void PackTexture(const uint8_t* rgba, uint8_t* pixels) {
    // The count is fixed and no length is passed: the caller must supply 262144 bytes of RGBA and
    // room for 131072 bytes of pixels.
    for (int i = 0; i < FigureTextureSide * FigureTextureSide; ++i, rgba += 4, pixels += 2) {
        // Alpha's top bit moves to bit 15, then come five bits each of red, green and blue. RGBA
        // 255, 128, 8, 200 gives 8000 + 7C00 + 0200 + 0001 = FE01 in hex, stored as 01 FE.
        unsigned p =
            (rgba[3] & 0x80u) << 8 | (rgba[0] >> 3u) << 10 | (rgba[1] >> 3u) << 5 | rgba[2] >> 3u;
        pixels[0] = static_cast<uint8_t>(p);
        pixels[1] = static_cast<uint8_t>(p >> 8);
    }
}

// PackTexture undoes this exactly: the shift by 3 gets the five bits back and alpha is 0 or 255,
// so a dumped texture builds into the same pixels.
PIXEL_LOOP void UnpackTexture(const uint8_t* pixels, uint8_t* rgba) {
    for (int i = 0; i < FigureTextureSide * FigureTextureSide; ++i, rgba += 4, pixels += 2) {
        unsigned p = pixels[0] | pixels[1] << 8u;
        unsigned r = p >> 10 & 31, g = p >> 5 & 31, b = p & 31;
        // Repeating the top bits at the bottom spreads 0..31 over the whole 0..255: 31 gives 248 +
        // 7 = 255, 16 gives 128 + 4 = 132. A plain shift would stop at 248.
        rgba[0] = static_cast<uint8_t>(r << 3 | r >> 2);
        rgba[1] = static_cast<uint8_t>(g << 3 | g >> 2);
        rgba[2] = static_cast<uint8_t>(b << 3 | b >> 2);
        // With bit 15 set, 0 - 1 wraps to all ones and the cast keeps 255; with it clear the
        // result is 0.
        rgba[3] = static_cast<uint8_t>(0u - (p >> 15));
    }
}

// Takes the whole word or nothing, and writes out only on success.
bool ParseU32(const std::string& s, int base, uint32_t* out) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, base);
    // strtoull would accept "-1" and wrap it to a huge value, hence the test for the sign. The
    // *end test refuses trailing characters such as "12x", errno catches overflow past 64 bits,
    // and the last test whatever exceeds 32 bits.
    if (s.empty() || s[0] == '-' || *end || errno || v > 0xFFFFFFFFull) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

// A float as the dump writes it: a decimal number (subnormal ones too,
// which strtof reports as an underflow but reads exactly), or "0x" and the
// eight hex digits of its bits for what is not finite.
bool ParseFloat(const std::string& s, float* out) {
    // Only this exact length counts as a bit pattern, as in 0x7F800000 for infinity. Other words
    // that start with 0x go on to strtof, which reads hexadecimal floats.
    if (s.size() == 10 && s.compare(0, 2, "0x") == 0) {
        uint32_t bits = 0;
        if (!ParseU32(s.substr(2), 16, &bits)) return false;
        std::memcpy(out, &bits, 4);
        return true;
    }
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // ERANGE stands for both overflow and underflow. An overflow returns a huge value, so the size
    // of the result tells them apart, and only the tiny one is let through.
    bool underflow = errno == ERANGE && std::fabs(v) < FLT_MIN;
    // strtof also reads the words "inf" and "nan"; the last test refuses them, so such values can
    // come in only as bits.
    if (s.empty() || *end || (errno && !underflow) || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The dump's form of a float: nine digits give every finite float back.
std::string FloatText(float v) {
    char buf[32];
    if (std::isfinite(v)) {
        std::snprintf(buf, sizeof buf, "%.9g", double(v));
    } else {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        // The padding to eight digits makes the text ten characters long, the length by which
        // ParseFloat knows this form.
        std::snprintf(buf, sizeof buf, "0x%08" PRIX32, bits);
    }
    return buf;
}

// Converts a name for the file and checks it. On false, why is set, but big5 has been overwritten
// all the same. The length test comes last and counts Big5 bytes, so 31 is the longest that
// passes.
bool Name(const std::string& utf8, std::string* big5, std::string* why) {
    bool lossy = false;
    *big5 = Big5FromUtf8(utf8, &lossy);
    if (lossy)
        *why = "name has characters Big5 lacks: " + utf8;
    else if (std::any_of(big5->begin(), big5->end(), [](char c) { return uint8_t(c) < 0x20; }))
        *why = "name has a control character (the file ends a name at a zero byte)";
    else if (big5->size() >= FigureNameSize)
        *why = "name longer than 31 Big5 bytes: " + utf8;
    else
        return true;
    return false;
}

bool LoadPng(const std::string& path, FigureTextureData* t, std::string* why) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPngRgba(path, 4096, &w, &h, &rgba, why)) return false;
    if (w != FigureTextureSide || h != FigureTextureSide) {
        *why = path + " is not 256 x 256";
        return false;
    }
    t->Pixels.resize(FigureTexturePixelBytes);
    PackTexture(rgba.data(), t->Pixels.data());
    return true;
}

bool ParseLine(const std::vector<std::string>& w, const std::string& folder, FigureFileData* data,
               std::string* why) {
    const std::string& k = w[0];
    if (k == "texture" && w.size() == 3) {
        FigureTextureData t;
        return Name(w[1], &t.Name, why) && LoadPng(JoinHostPath(folder, w[2]), &t, why) &&
               (data->Textures.push_back(std::move(t)), true);
    }
    if (k == "record" && w.size() == 2) {
        if (data->Textures.empty()) return *why = "record before any texture", false;
        if (w[1].size() != FigureTextureRecordSize * 2)
            return *why = "record is not 108 bytes", false;
        std::array<uint8_t, FigureTextureRecordSize> r{};
        for (int i = 0; i < FigureTextureRecordSize; ++i) {
            uint32_t b = 0;
            if (!ParseU32(w[1].substr(size_t(i) * 2, 2), 16, &b)) return *why = "bad hex", false;
            r[i] = static_cast<uint8_t>(b);
        }
        data->Textures.back().Records.push_back(r);
        return true;
    }
    if (k == "animation" && w.size() == 4) {
        FigureAnimationData a;
        if (!Name(w[1], &a.Name, why)) return false;
        if (!ParseU32(w[2], 10, &a.FrameCount) || !ParseU32(w[3], 10, &a.FrameDuration) ||
            a.FrameCount > 100000)
            return *why = "bad frame count or duration", false;
        data->Animations.push_back(std::move(a));
        return true;
    }
    if (k == "layer" && w.size() == 2) {
        if (data->Animations.empty()) return *why = "layer before any animation", false;
        FigureLayerData l;
        if (!Name(w[1], &l.Texture, why)) return false;
        data->Animations.back().Layers.push_back(std::move(l));
        return true;
    }
    if (k == "frame" && w.size() == 12) {
        if (data->Animations.empty() || data->Animations.back().Layers.empty())
            return *why = "frame before any layer", false;
        FigureAnimationData& a = data->Animations.back();
        FigureLayerData& l = a.Layers.back();
        if (l.Frames.size() >= a.FrameCount)
            return *why = "more frames than the frame count", false;
        FigureFrameItem f;
        float* fl[8] = {&f.Tu0, &f.Tv0, &f.Tu1, &f.Tv1, &f.X0, &f.Y0, &f.X1, &f.Y1};
        if (!ParseU32(w[1], 10, &f.DestBlend) || !ParseU32(w[2], 10, &f.SrcBlend) ||
            !ParseU32(w[3], 16, &f.Diffuse))
            return *why = "bad blend factor or colour", false;
        for (int i = 0; i < 8; ++i)
            if (!ParseFloat(w[4 + i], fl[i])) return *why = "bad number " + w[4 + i], false;
        l.Frames.push_back(f);
        return true;
    }
    *why = "unknown line";
    return false;
}

int Build(const std::string& description, const std::string& outPath) {
    // A folder, a FIFO or a missing file is no description (a folder would
    // read as an empty one and build an empty figure).
    std::vector<uint8_t> text;
    if (!ReadHostFile(description, MaxDescriptionBytes, &text))
        return Fail(description, "cannot read the description");
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string folder = HostPathFolder(description);
    FigureFileData data;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        std::string why;
        if (!ParseLine(w, folder, &data, &why))
            return Fail(description + ":" + std::to_string(number), why);
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!WriteFigureFile(data, &bytes, &why)) return Fail(description, Utf8FromBig5(why));
    if (!WriteHostFileAtomic(outPath, bytes.data(), bytes.size()))
        return Fail(outPath, "cannot write the file");
    return 0;
}

// Replaces characters that would split the path, or break up or cut the description line. The
// index keeps files apart when names become equal: "a.b" and "a b" give texture0_a_b.png and
// texture1_a_b.png.
std::string FileNameFor(const std::string& utf8, int index) {
    std::string s;
    for (char c : utf8)
        s += (c == '/' || c == '\\' || c == '.' || c == ' ' || c == '#') ? '_' : c;
    return "texture" + std::to_string(index) + "_" + s + ".png";
}

int Dump(const std::string& path, const std::string& dir) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(path, MaxFigureBytes, &bytes)) return Fail(path, "cannot read the file");
    FigureFileData data;
    std::string why;
    if (!ReadFigureFile(bytes.data(), bytes.size(), &data, &why))
        return Fail(path, Utf8FromBig5(why));
    MakeHostDirectories(dir);
    std::ostringstream out;
    out << "# yunmira figure file, from " << HostPathName(path) << "\n";
    auto name = [&](const std::string& big5, std::string* utf8) {
        *utf8 = Utf8FromBig5(big5);
        return !utf8->empty() && utf8->find_first_of(" \t#") == std::string::npos;
    };
    for (size_t i = 0; i < data.Textures.size(); ++i) {
        const FigureTextureData& t = data.Textures[i];
        std::string n;
        if (!name(t.Name, &n)) return Fail(path, "a texture name cannot be written: " + n);
        std::string file = FileNameFor(n, static_cast<int>(i));
        std::vector<uint8_t> rgba(size_t(FigureTextureSide) * FigureTextureSide * 4);
        UnpackTexture(t.Pixels.data(), rgba.data());
        if (!WritePngRgba(JoinHostPath(dir, file), FigureTextureSide, FigureTextureSide,
                          rgba.data()))
            return Fail(dir, "cannot write " + file);
        out << "texture " << n << " " << file << "\n";
        for (const auto& r : t.Records) {
            out << "  record ";
            char hex[3];
            for (uint8_t b : r) {
                std::snprintf(hex, sizeof hex, "%02x", b);
                out << hex;
            }
            out << "\n";
        }
    }
    for (const FigureAnimationData& a : data.Animations) {
        std::string n;
        if (!name(a.Name, &n)) return Fail(path, "an animation name cannot be written: " + n);
        out << "animation " << n << " " << a.FrameCount << " " << a.FrameDuration << "\n";
        for (const FigureLayerData& l : a.Layers) {
            std::string t;
            if (!name(l.Texture, &t)) t = "-";
            out << "  layer " << t << "\n";
            for (const FigureFrameItem& f : l.Frames) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "    frame %" PRIu32 " %" PRIu32 " %08" PRIX32,
                              f.DestBlend, f.SrcBlend, f.Diffuse);
                out << buf;
                for (float v : {f.Tu0, f.Tv0, f.Tu1, f.Tv1, f.X0, f.Y0, f.X1, f.Y1})
                    out << " " << FloatText(v);
                out << "\n";
            }
        }
    }
    std::string text = out.str();
    std::string txt = JoinHostPath(dir, "figure.txt");
    if (!WriteHostFileAtomic(txt, text.data(), text.size())) return Fail(txt, "cannot write");
    return 0;
}

} // namespace

// The arguments start at the command word, so both commands need exactly three.
int RunPar(int argc, char** argv) {
    if (argc == 3 && std::string(argv[0]) == "build") return Build(argv[1], argv[2]);
    if (argc == 3 && std::string(argv[0]) == "dump") return Dump(argv[1], argv[2]);
    return Usage();
}
