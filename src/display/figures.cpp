// figures.cpp: loading figure animations and textures, the per-frame advance
// and the drawing of a frame's quads.
#include "display/figures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"

// Loads figure animations and their textures from a figure file, steps them through time and draws
// them as textured quads. LoadFigureAnimation adds one entry to FigureAnimations and gives each
// layer a pointer to a surface kept in FigureTextures. AnimateFigure then advances a FigureRecord,
// decides which layers are visible and draws those through Device3D. A record points into
// FigureAnimations, and std::list keeps that pointer valid as entries are added, until the list is
// cleared. Device3D must exist when textures are loaded, because their format is chosen from those
// it offers.
std::list<FigureTexture> FigureTextures;
std::list<FigureAnimation> FigureAnimations;
FigureVertex FigureQuad[4];

namespace {

// A figure file holds a few textures of 128 KB; anything far larger is not
// one, and is never read into memory whole.
constexpr size_t MaxFigureFileBytes = size_t{256} << 20;

void ReportPath(const char* format, const char* path) {
    char text[600];
    std::snprintf(text, sizeof text, format, path);
    PlatformMessageBox(text, MessageText("取檔"), MB_OK);
}

// The first texture format that is 16-bit with one alpha bit's worth of
// alpha (not 4-4-4-4), not luminance or bump, no FourCC.
bool PickTextureFormat(Device3DPixelFormat* out) {
    if (!Device3D) return false;
    for (const Device3DPixelFormat& f : Device3DTextureFormats(Device3D)) {
        if (f.flags & (DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV)) continue;
        if (!(f.flags & DDPF_ALPHA_PIXELS)) continue;
        if (f.bitCount != 16 || (f.flags & DDPF_FOURCC) || f.fourCC) continue;
        // LoadTexture copies the file's 1-5-5-5 pixels without conversion, so a 4-4-4-4 format
        // would show wrong colours.
        if (f.alphaMask == 0xF000) continue;
        *out = f;
        return true;
    }
    return false;
}

Texture3D* CreateFigureTexture(int width, int height) {
    Device3DPixelFormat format;
    if (!PickTextureFormat(&format)) return nullptr;
    return CreateTexture3D(width, height, format);
}

// Textures are shared by name alone, whichever file they came from: the first one loaded under a
// name serves later figures too.
FigureTexture* FindLoadedTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    for (FigureTexture& t : FigureTextures)
        if (std::strncmp(t.Name, name.c_str(), FigureNameSize) == 0 && name.size() < FigureNameSize)
            return &t;
    return nullptr;
}

void LoadTexture(const std::string& name, const FigureTextureData& data) {
    if (name.size() >= FigureNameSize) {
        PlatformMessageBox(MessageText("名稱長度過長"), MessageText("材質錯誤"), MB_OK);
        return;
    }
    // The entry is added before the surface is made. When that fails the entry stays with a null
    // Surface, so later lookups of the name find it and do not try again until
    // FreeAllFigureTextures.
    FigureTextures.emplace_front();
    FigureTexture& t = FigureTextures.front();
    std::memcpy(t.Name, name.data(), name.size());
    t.Surface = CreateFigureTexture(FigureTextureSide, FigureTextureSide);
    if (!t.Surface) return;
    uint8_t* pixels = LockTexture3D(t.Surface);
    if (!pixels) return;
    // A row is 256 pixels of 2 bytes, 512 in the file, while the texture's rows lie pitch bytes
    // apart. The last row starts at 255 * 512 = 130,560 and ends with the 131,072 bytes of Pixels.
    for (int row = 0; row < FigureTextureSide; ++row)
        std::memcpy(pixels + size_t(row) * t.Surface->pitch, data.Pixels.data() + row * 512, 512);
    UnlockTexture3D(t.Surface);
    for (const auto& r : data.Records)
        t.Records.push_front(r);
}

const Texture3D* FindOrLoadFigureTexture(const std::vector<uint8_t>& file,
                                         const FigureDirectory& dir, const std::string& name) {
    if (FigureTexture* t = FindLoadedTexture(name)) return t->Surface;
    for (const FigureEntry& e : dir.Textures) {
        if (e.Name != name) continue;
        FigureTextureData data;
        // The sum is made in 64 bits: 0xFFFFFFF0 + 0x20 stays 0x100000010 and fails the reader's
        // bounds check instead of wrapping to 0x10.
        if (!ReadFigureTexture(file.data(), file.size(), uint64_t{dir.TextureBase} + e.Offset,
                               &data))
            return nullptr;
        LoadTexture(name, data);
        FigureTexture* t = FindLoadedTexture(name);
        return t ? t->Surface : nullptr;
    }
    return nullptr;
}

// A corner or texture coordinate that is not finite or lies this far off
// makes the item not drawn: no figure has one, and the rasterizer's
// integer steps would leave their range.
constexpr float FarOff = 65536.0f;

bool Near(float v) {
    return std::fabs(v) <= FarOff; // false for NaN
}

bool ItemVisible(const FigureRecord& r, const FigureFrameItem& item) {
    const float left = r.X + item.X0, top = r.Y + item.Y0;
    const float right = r.X + item.X1, bottom = r.Y + item.Y1;
    // This test comes before the casts, since converting NaN or a float out of range to an integer
    // is undefined.
    if (!Near(left) || !Near(top) || !Near(right) || !Near(bottom) || !Near(item.Tu0) ||
        !Near(item.Tv0) || !Near(item.Tu1) || !Near(item.Tv1))
        return false;
    // Truncated toward zero, as the width and height are.
    auto x = static_cast<int64_t>(left), y = static_cast<int64_t>(top);
    auto w = static_cast<int64_t>(item.X1 - item.X0), h = static_cast<int64_t>(item.Y1 - item.Y0);
    // A box that only touches the left or top edge still counts: left = -40 with a width of 40
    // gives 0, which passes.
    return x < ScreenWidth && y < ScreenHeight && x + w >= 0 && y + h >= 0;
}

} // namespace

FigureAnimation* LoadFigureAnimation(const char* filePath, const char* animationName) {
    if (!filePath || !animationName) return nullptr;
    std::vector<uint8_t> file;
    if (!GameFileExists(filePath)) {
        ReportPath(MessageText("%s檔案不存在"), filePath);
        return nullptr;
    }
    FigureDirectory dir;
    if (!ReadGameFile(filePath, MaxFigureFileBytes, &file) ||
        !ReadFigureDirectory(file.data(), file.size(), &dir)) {
        ReportPath(MessageText("%s檔案已損壞"), filePath);
        return nullptr;
    }
    const FigureEntry* entry = nullptr;
    for (const FigureEntry& e : dir.Animations)
        if (e.Name.size() < FigureNameSize && e.Name == animationName) {
            entry = &e;
            break;
        }
    if (!entry) return nullptr;
    FigureAnimationData data;
    if (!ReadFigureAnimation(file.data(), file.size(), uint64_t{dir.AnimationBase} + entry->Offset,
                             &data)) {
        ReportPath(MessageText("%s檔案已損壞"), filePath);
        return nullptr;
    }
    // Added only after the animation was read, so a failed load leaves the list as it was. Loading
    // the same animation twice makes two entries.
    FigureAnimations.emplace_front();
    FigureAnimation& a = FigureAnimations.front();
    // Counts beyond a signed 32-bit value cannot index frames; the layers
    // fit in the file, so such a count cannot occur with layers present.
    a.FrameCount = data.FrameCount > 0x7FFFFFFFu ? 0 : static_cast<int32_t>(data.FrameCount);
    a.FrameDuration =
        data.FrameDuration > 0x7FFFFFFFu ? 0 : static_cast<int32_t>(data.FrameDuration);
    // push_front turns the file's order round: its last layer comes first in the list and is drawn
    // first, beneath the others.
    for (FigureLayerData& l : data.Layers) {
        FigureLayer layer;
        layer.Frames = std::move(l.Frames);
        layer.Texture = FindOrLoadFigureTexture(file, dir, l.Texture);
        a.Layers.push_front(std::move(layer));
    }
    return &a;
}

int LoadFigure(FigureRecord* record, const char* filePath, const char* animationName, float x,
               float y) {
    FigureAnimation* a = LoadFigureAnimation(filePath, animationName);
    record->Animation = a;
    if (!a) return 0;
    record->X = x;
    record->Y = y;
    record->Frame = 0;
    return 1;
}

void AdvanceFigure(FigureRecord* record, int32_t elapsedMs) {
    const FigureAnimation* a = record->Animation;
    if (!a || a->FrameCount <= 0 || a->FrameDuration <= 0) return;
    // Clock is the time left in the current frame. With a duration of 100, Clock 30 and 250 ms
    // gone by, it falls to -220, which takes (220 + 99) / 100 = 3 steps and leaves 80. At exactly
    // 0 the frame stays until more time passes. The 64-bit sums cannot overflow.
    int64_t clock = int64_t{record->Clock} - elapsedMs;
    int64_t frame = record->Frame;
    if (clock < 0) {
        int64_t steps = (-clock + a->FrameDuration - 1) / a->FrameDuration;
        frame += steps;
        clock += steps * a->FrameDuration;
    }
    if (frame >= a->FrameCount) frame %= a->FrameCount;
    record->Frame = static_cast<int32_t>(frame);
    record->Clock = static_cast<int32_t>(clock);
}

void AnimateFigure(FigureRecord* record, int32_t elapsedMs) {
    FigureAnimation* a = record->Animation;
    if (!a) return;
    AdvanceFigure(record, elapsedMs);
    // AdvanceFigure returns early for a count or duration of zero, so Frame is checked before it
    // indexes the layers.
    if (record->Frame < 0 || record->Frame >= a->FrameCount) return;
    bool any = false;
    for (FigureLayer& layer : a->Layers) {
        FigureFrameItem& item = layer.Frames[record->Frame];
        item.Visible = ItemVisible(*record, item) ? 1 : 0;
        any = any || item.Visible;
    }
    if (!any || !Device3D) return;
    for (FigureLayer& layer : a->Layers) {
        Device3DSetTexture(Device3D, 0, layer.Texture);
        const FigureFrameItem& item = layer.Frames[record->Frame];
        if (!item.Visible) continue;
        Device3DSetRenderState(Device3D, D3DRENDERSTATE_DESTBLEND, item.DestBlend);
        Device3DSetRenderState(Device3D, D3DRENDERSTATE_SRCBLEND, item.SrcBlend);
        // Corner order top left, top right, bottom left, bottom right: the strip makes two
        // triangles of it.
        const float xs[4] = {item.X0, item.X1, item.X0, item.X1};
        const float ys[4] = {item.Y0, item.Y0, item.Y1, item.Y1};
        const float us[4] = {item.Tu0, item.Tu1, item.Tu0, item.Tu1};
        const float vs[4] = {item.Tv0, item.Tv0, item.Tv1, item.Tv1};
        D3DTLVERTEX quad[4];
        for (int i = 0; i < 4; ++i) {
            // z, rhw and specular are not written here; each quad takes them as they stand in
            // FigureQuad.
            FigureVertex& v = FigureQuad[i];
            v.x = record->X + xs[i];
            v.y = record->Y + ys[i];
            v.diffuse = item.Diffuse;
            v.tu = us[i];
            v.tv = vs[i];
            quad[i] = {v.x, v.y, v.z, v.rhw, v.diffuse, v.specular, v.tu, v.tv};
        }
        // The vertices are already in screen coordinates, so camera and projection do not apply.
        Device3DDrawPrimitive(Device3D, D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4, 0);
    }
}

void FreeAllFigureAnimations() {
    // Records may still point at these entries and must be loaded anew before they are animated.
    FigureAnimations.clear();
}

void FreeAllFigureTextures() {
    // Layers keep pointers to these surfaces, so animations loaded before must not be drawn
    // afterwards.
    for (FigureTexture& t : FigureTextures)
        DestroyTexture3D(t.Surface);
    FigureTextures.clear();
}
