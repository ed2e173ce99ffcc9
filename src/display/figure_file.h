// figure_file.h: the figure file (".par") in memory: a 16-byte header, a
// texture directory, the textures (256 x 256 pixels of 1-5-5-5 ARGB and
// 108-byte records), an animation section with its own directory, and the
// animations (a header, layers, one 64-byte frame item per layer and frame).
// The reader checks every count, offset and name against the file's size;
// the writer fills the bytes nobody reads with zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int FigureNameSize = 32;
constexpr int FigureHeaderSize = 16;
constexpr int FigureEntrySize = 36;
constexpr int FigureAnimationHeaderSize = 56;
constexpr int FigureLayerHeaderSize = 64;
constexpr int FigureFrameItemSize = 64;
constexpr int FigureTextureSide = 256;
constexpr int FigureTexturePixelBytes = FigureTextureSide * FigureTextureSide * 2;
constexpr int FigureTextureRecordSize = 108;

// One frame of one layer, as the file holds it.
struct FigureFrameItem {
    uint32_t Visible = 0; // computed before each drawing
    uint32_t Unread4 = 0;
    uint32_t DestBlend = 0; // D3DBLEND values
    uint32_t SrcBlend = 0;
    uint32_t Diffuse = 0xFFFFFFFF; // ARGB
    uint32_t Reserved = 0;
    uint8_t Unread24[8] = {};
    float Tu0 = 0, Tv0 = 0, Tu1 = 0, Tv1 = 0;
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
static_assert(sizeof(FigureFrameItem) == FigureFrameItemSize);

// A directory entry: the name without its NUL (a name that fills all 32
// bytes keeps them all) and the offset from the section's base.
struct FigureEntry {
    std::string Name;
    uint32_t Offset = 0;
};

struct FigureDirectory {
    uint32_t TextureBase = 0;
    std::vector<FigureEntry> Textures;
    uint32_t AnimationBase = 0;
    std::vector<FigureEntry> Animations;
};

// A texture as stored: the pixels (131,072 bytes) and its records.
struct FigureTextureData {
    std::string Name;
    std::vector<uint8_t> Pixels;
    std::vector<std::array<uint8_t, FigureTextureRecordSize>> Records;
};

// A layer as stored, in file order.
struct FigureLayerData {
    std::string Texture;
    std::vector<FigureFrameItem> Frames;
};

struct FigureAnimationData {
    std::string Name;
    uint32_t FrameCount = 0;
    uint32_t FrameDuration = 0; // milliseconds
    std::vector<FigureLayerData> Layers;
};

struct FigureFileData {
    std::vector<FigureTextureData> Textures;
    std::vector<FigureAnimationData> Animations;
};

// The header and both directories. False when the header, a directory or
// the animation section header does not lie inside the file.
bool ReadFigureDirectory(const uint8_t* bytes, size_t size, FigureDirectory* out);

// The animation at an absolute file offset (its name is left empty). False
// when any part of it lies outside the file.
bool ReadFigureAnimation(const uint8_t* bytes, size_t size, uint64_t offset,
                         FigureAnimationData* out);

// The texture at an absolute file offset (its name is left empty). False
// when the pixels or the records do not lie inside the file.
bool ReadFigureTexture(const uint8_t* bytes, size_t size, uint64_t offset, FigureTextureData* out);

// Every texture and animation of the file, in directory order.
bool ReadFigureFile(const uint8_t* bytes, size_t size, FigureFileData* out, std::string* why);

// The bytes of a figure file. False (with why) for a name of 32 bytes or
// more, a texture whose pixels are not 131,072 bytes, or a layer whose
// frame count differs from the animation's.
bool WriteFigureFile(const FigureFileData& data, std::vector<uint8_t>* out, std::string* why);
