// figure_file.cpp: reading and writing the figure file format in memory.
#include "display/figure_file.h"

#include <cstring>

namespace {

// Converts figure files between their bytes and vectors of textures and animations. Both sections
// have one shape: a header with a base and an entry count, then a directory of names and offsets,
// with each record found at base plus offset. ReadFigureDirectory comes first, as it supplies the
// offsets that ReadFigureTexture and ReadFigureAnimation need; ReadFigureFile runs all three.
// Ranges are tested here before they are read, comparing the length with size - offset so that no
// sum can wrap. WriteFigureFile lays the sections out in the same order.
bool Fits(size_t size, uint64_t offset, uint64_t length) {
    return offset <= size && length <= size - offset;
}

// Assembles the value byte by byte, low byte first, so the result does not depend on the machine's
// byte order or on alignment.
uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Overwrites four bytes that must already exist; the writer uses it to fill in offsets and counts
// it left as zeros.
void Put32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Append32(std::vector<uint8_t>* out, uint32_t v) {
    size_t at = out->size();
    out->resize(at + 4);
    Put32(out, at, v);
}

// Stops at the first zero byte or at the end of the field, so a name that fills the field needs no
// terminator. The caller must have checked that the whole field lies in the file.
std::string FixedName(const uint8_t* p) {
    size_t n = 0;
    while (n < FigureNameSize && p[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

bool ReadEntries(const uint8_t* bytes, size_t size, uint64_t at, uint32_t count,
                 std::vector<FigureEntry>* out) {
    // The product is taken in 64 bits so that a large count cannot wrap, and it is checked before
    // reserve, so a false count allocates nothing.
    if (!Fits(size, at, uint64_t{count} * FigureEntrySize)) return false;
    out->clear();
    out->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + at + uint64_t{i} * FigureEntrySize;
        out->push_back({FixedName(e), U32(e + FigureNameSize)});
    }
    return true;
}

bool AppendName(std::vector<uint8_t>* out, const std::string& name, std::string* why) {
    // At most 31 bytes are accepted, which leaves at least one zero after the name in its 32-byte
    // field.
    if (name.size() >= FigureNameSize) {
        *why = "name of 32 bytes or more: " + name;
        return false;
    }
    size_t at = out->size();
    out->resize(at + FigureNameSize, 0);
    std::memcpy(out->data() + at, name.data(), name.size());
    return true;
}

} // namespace

bool ReadFigureDirectory(const uint8_t* bytes, size_t size, FigureDirectory* out) {
    if (!Fits(size, 0, FigureHeaderSize)) return false;
    uint32_t animationSection = U32(bytes + 4);
    out->TextureBase = U32(bytes + 8);
    if (!ReadEntries(bytes, size, FigureHeaderSize, U32(bytes + 12), &out->Textures)) return false;
    // The offset comes from the file, so the second header is checked before its base and count
    // are read.
    if (!Fits(size, animationSection, FigureHeaderSize)) return false;
    out->AnimationBase = U32(bytes + animationSection + 8);
    // Widened before the addition, because a section offset near 4 GB plus the header size would
    // wrap in 32 bits.
    return ReadEntries(bytes, size, uint64_t{animationSection} + FigureHeaderSize,
                       U32(bytes + animationSection + 12), &out->Animations);
}

bool ReadFigureAnimation(const uint8_t* bytes, size_t size, uint64_t offset,
                         FigureAnimationData* out) {
    // The extra 4 bytes are the layer count that follows the header.
    if (!Fits(size, offset, FigureAnimationHeaderSize + 4)) return false;
    const uint8_t* h = bytes + offset;
    out->FrameCount = U32(h + 40);
    out->FrameDuration = U32(h + 44);
    uint32_t layers = U32(h + FigureAnimationHeaderSize);
    uint64_t at = offset + FigureAnimationHeaderSize + 4;
    // Layers have one common size because they share the frame count. Dividing size by it below
    // bounds the layer count before the two are multiplied: with 1000 bytes and layers of 300,
    // 1000 / 300 = 3, so four layers are refused.
    uint64_t layerSize = FigureLayerHeaderSize + uint64_t{out->FrameCount} * FigureFrameItemSize;
    // Every layer must fit before anything is allocated for them.
    // (An animation without layers needs nothing, whatever its frame count.)
    if (layers > 0 &&
        (layerSize > size || layers > size / layerSize || !Fits(size, at, layers * layerSize)))
        return false;
    out->Layers.assign(layers, {});
    for (FigureLayerData& layer : out->Layers) {
        // The texture name fills the second 32 bytes of the layer header; the first 32 are passed
        // over.
        layer.Texture = FixedName(bytes + at + 32);
        layer.Frames.resize(out->FrameCount);
        // Frames are copied as raw bytes, so their fields take the machine's own byte order,
        // unlike the numbers read through U32.
        if (out->FrameCount)
            std::memcpy(layer.Frames.data(), bytes + at + FigureLayerHeaderSize,
                        size_t{out->FrameCount} * FigureFrameItemSize);
        at += layerSize;
    }
    return true;
}

bool ReadFigureTexture(const uint8_t* bytes, size_t size, uint64_t offset, FigureTextureData* out) {
    if (!Fits(size, offset, 4 + FigureTexturePixelBytes)) return false;
    uint32_t records = U32(bytes + offset);
    // The pixels have a fixed size, so the records start at a known place after the count and the
    // pixels.
    uint64_t at = offset + 4 + FigureTexturePixelBytes;
    if (!Fits(size, at, uint64_t{records} * FigureTextureRecordSize)) return false;
    out->Pixels.assign(bytes + offset + 4, bytes + at);
    out->Records.resize(records);
    for (uint32_t i = 0; i < records; ++i)
        std::memcpy(out->Records[i].data(), bytes + at + uint64_t{i} * FigureTextureRecordSize,
                    FigureTextureRecordSize);
    return true;
}

bool ReadFigureFile(const uint8_t* bytes, size_t size, FigureFileData* out, std::string* why) {
    FigureDirectory dir;
    if (!ReadFigureDirectory(bytes, size, &dir)) {
        *why = "the header or a directory does not fit in the file";
        return false;
    }
    out->Textures.clear();
    out->Animations.clear();
    for (const FigureEntry& e : dir.Textures) {
        FigureTextureData t;
        // Base and offset are added in 64 bits: 0xFFFFFFF0 + 0x20 stays 0x100000010 and is
        // refused, where a 32-bit sum would wrap to 0x10 and read the wrong bytes. On failure, out
        // keeps the textures read so far.
        if (!ReadFigureTexture(bytes, size, uint64_t{dir.TextureBase} + e.Offset, &t)) {
            *why = "texture " + e.Name + " does not fit in the file";
            return false;
        }
        // Names stand in the directory alone, so they are set here and not by ReadFigureTexture.
        t.Name = e.Name;
        out->Textures.push_back(std::move(t));
    }
    for (const FigureEntry& e : dir.Animations) {
        FigureAnimationData a;
        if (!ReadFigureAnimation(bytes, size, uint64_t{dir.AnimationBase} + e.Offset, &a)) {
            *why = "animation " + e.Name + " does not fit in the file";
            return false;
        }
        a.Name = e.Name;
        out->Animations.push_back(std::move(a));
    }
    return true;
}

bool WriteFigureFile(const FigureFileData& data, std::vector<uint8_t>* out, std::string* why) {
    // The textures are nearly all of the file: room for them at once spares
    // copying them over again as the file grows.
    size_t textureBytes = 0;
    // The 64 covers a texture's directory entry and its record count.
    for (const FigureTextureData& t : data.Textures)
        textureBytes += 64 + t.Pixels.size() + t.Records.size() * FigureTextureRecordSize;
    out->clear();
    out->reserve(2 * FigureHeaderSize + textureBytes + 4096);
    out->assign(FigureHeaderSize, 0);
    Put32(out, 12, static_cast<uint32_t>(data.Textures.size()));
    // Offsets count from the start of the file: both bases are 0.
    std::vector<size_t> textureEntries;
    for (const FigureTextureData& t : data.Textures) {
        if (!AppendName(out, t.Name, why)) return false;
        // Remembers where the offset field stands, just behind the name. A zero holds its place
        // until the texture's position is known.
        textureEntries.push_back(out->size());
        Append32(out, 0);
    }
    for (size_t i = 0; i < data.Textures.size(); ++i) {
        const FigureTextureData& t = data.Textures[i];
        if (t.Pixels.size() != size_t{FigureTexturePixelBytes}) {
            *why = "texture " + t.Name + " is not 256 x 256";
            return false;
        }
        // Taken before anything of the texture is appended, so the offset points at its record
        // count, where ReadFigureTexture begins.
        Put32(out, textureEntries[i], static_cast<uint32_t>(out->size()));
        Append32(out, static_cast<uint32_t>(t.Records.size()));
        out->insert(out->end(), t.Pixels.begin(), t.Pixels.end());
        for (const auto& r : t.Records)
            out->insert(out->end(), r.begin(), r.end());
    }
    size_t section = out->size();
    // The header's link to the animation section can be filled in only now that the textures'
    // total size is known.
    Put32(out, 4, static_cast<uint32_t>(section));
    out->resize(section + FigureHeaderSize, 0);
    Put32(out, section + 12, static_cast<uint32_t>(data.Animations.size()));
    std::vector<size_t> animationEntries;
    for (const FigureAnimationData& a : data.Animations) {
        if (!AppendName(out, a.Name, why)) return false;
        animationEntries.push_back(out->size());
        Append32(out, 0);
    }
    for (size_t i = 0; i < data.Animations.size(); ++i) {
        const FigureAnimationData& a = data.Animations[i];
        Put32(out, animationEntries[i], static_cast<uint32_t>(out->size()));
        // Kept as an index and not as a pointer, since the resize may move the bytes.
        size_t h = out->size();
        out->resize(h + FigureAnimationHeaderSize, 0);
        Put32(out, h + 40, a.FrameCount);
        Put32(out, h + 44, a.FrameDuration);
        Append32(out, static_cast<uint32_t>(a.Layers.size()));
        for (const FigureLayerData& layer : a.Layers) {
            // The file stores one frame count for all layers of an animation. A layer of another
            // length would make the reader look for the following layers in the wrong place.
            if (layer.Frames.size() != a.FrameCount) {
                *why = "animation " + a.Name + ": a layer's frames differ from the frame count";
                return false;
            }
            // These zeros are the first half of the layer header; AppendName supplies the second,
            // where the reader looks for the texture name.
            out->resize(out->size() + 32, 0);
            if (!AppendName(out, layer.Texture, why)) return false;
            size_t at = out->size();
            out->resize(at + layer.Frames.size() * FigureFrameItemSize);
            for (size_t f = 0; f < layer.Frames.size(); ++f) {
                FigureFrameItem item = layer.Frames[f];
                // Cleared on a copy, so the caller's data stays as it is and a file read back has
                // 0 here.
                item.Visible = 0;
                std::memcpy(out->data() + at + f * FigureFrameItemSize, &item, FigureFrameItemSize);
            }
        }
    }
    // One test at the end is enough for the 32-bit casts above: the file only grows, so when its
    // final size fits, each offset written earlier fitted too. On failure, out still holds the
    // bytes built so far.
    if (out->size() > 0xFFFFFFFFu) {
        *why = "the file would pass 4 GB";
        return false;
    }
    return true;
}
