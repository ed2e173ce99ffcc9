// blend_ops.cpp: the pixel operations of each display format.
//
// Each variant is a small traits record (how a 32-bit source pixel becomes a
// target pixel, and how one is mixed into a target pixel); one template
// clips and loops, so the inner loops contain no format tests.
#include "display/blend_ops.h"

#include <cstring>
#include <new>

#include "display/pixel_rows.h"
#include "display/surfaces.h"
#include "platform/picture.h"
#include "platform/rect.h"

// Draws 32-bit image records onto a 16-, 24- or 32-bit surface, either copied whole or mixed by
// each pixel's alpha. ChoosePixelFormatOps must run first: it builds BlendTable for the display's
// depth and points BlendRecord and CopyRecordToSurface at the instances of Draw for that format. A
// call then goes through Usable and Clip, locks the area that is left and works through it row by
// row, eight pixels at a time where the format allows it and singly for the rest. The Mix
// functions read BlendTable, whose values depend on the depth, so table and pair are replaced
// together.
int32_t* BlendTable = nullptr;

namespace {

// The copy through memcpy allows any address, since a pixel pointer need not be aligned for a
// 16-bit read.
inline uint32_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

// Row a, column n.
inline int32_t T(uint32_t a, uint32_t n) {
    return BlendTable[(a << 8) | n];
}

struct Set565 {
    static constexpr bool Wide = true;
    static void Blend8(const uint8_t* s, uint8_t* d) { pixel_rows::Blend565(s, d); }
    static void Copy8(const uint8_t* s, uint8_t* d) { pixel_rows::Copy565Row(s, d); }
    static constexpr PixelLayout Layout = PixelLayout::RGB565;
    static void Copy(const uint8_t* s, uint8_t* d) {
        Store16(d, ((s[2] & 0xF8) << 8) | ((s[1] & 0xFC) << 3) | (s[0] >> 3));
    }
    static void Mix(const uint8_t* s, uint8_t* d, uint32_t a) {
        // The target's fields are widened to 8 bits to index BlendTable, whose 16-bit form answers
        // with 5-bit shares. The two shares add up to 31 at most, so no field carries into its
        // neighbour.
        uint32_t t = Load16(d);
        uint32_t ia = 255 - a;
        uint32_t r = T(a, s[2]) + T(ia, ((t >> 11) & 31) << 3);
        uint32_t g = T(a, s[1]) + T(ia, ((t >> 5) & 63) << 2);
        uint32_t b = T(a, s[0]) + T(ia, (t & 31) << 3);
        // The mixed green is a 5-bit value placed at bit 6.
        Store16(d, (r << 11) | (g << 6) | b);
    }
};

struct Set555 {
    static constexpr bool Wide = true;
    static void Blend8(const uint8_t* s, uint8_t* d) { pixel_rows::Blend555(s, d); }
    static void Copy8(const uint8_t* s, uint8_t* d) { pixel_rows::Copy555Row(s, d); }
    static constexpr PixelLayout Layout = PixelLayout::RGB555;
    static void Copy(const uint8_t* s, uint8_t* d) {
        Store16(d, ((s[2] & 0xF8) << 7) | ((s[1] & 0xF8) << 2) | (s[0] >> 3));
    }
    static void Mix(const uint8_t* s, uint8_t* d, uint32_t a) {
        uint32_t t = Load16(d);
        uint32_t ia = 255 - a;
        uint32_t r = T(a, s[2]) + T(ia, ((t >> 10) & 31) << 3);
        uint32_t g = T(a, s[1]) + T(ia, ((t >> 5) & 31) << 3);
        uint32_t b = T(a, s[0]) + T(ia, (t & 31) << 3);
        Store16(d, (r << 10) | (g << 5) | b);
    }
};

struct Set24 {
    static constexpr bool Wide = false;
    // Never called: Wide is false, so Draw leaves its eight-pixel loop out at compile time.
    static void Blend8(const uint8_t*, uint8_t*) {}
    static void Copy8(const uint8_t*, uint8_t*) {}
    static constexpr PixelLayout Layout = PixelLayout::BGR24;
    static void Copy(const uint8_t* s, uint8_t* d) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
    static void Mix(const uint8_t* s, uint8_t* d, uint32_t a) {
        uint32_t ia = 255 - a;
        d[0] = static_cast<uint8_t>(T(a, s[0]) + T(ia, d[0]));
        d[1] = static_cast<uint8_t>(T(a, s[1]) + T(ia, d[1]));
        d[2] = static_cast<uint8_t>(T(a, s[2]) + T(ia, d[2]));
    }
};

struct Set32 {
    static constexpr bool Wide = true;
    static void Blend8(const uint8_t* s, uint8_t* d) { pixel_rows::Blend32(s, d); }
    static void Copy8(const uint8_t* s, uint8_t* d) { pixel_rows::Copy32Row(s, d); }
    static constexpr PixelLayout Layout = PixelLayout::XRGB8888;
    // The source word unchanged, alpha byte included.
    static void Copy(const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 4); }
    static void Mix(const uint8_t* s, uint8_t* d, uint32_t a) {
        uint32_t ia = 255 - a;
        uint32_t b = T(a, s[0]) + T(ia, d[0]);
        uint32_t g = T(a, s[1]) + T(ia, d[1]);
        uint32_t r = T(a, s[2]) + T(ia, d[2]);
        // The top byte of a mixed pixel becomes 0, unlike in Copy.
        uint32_t v = (r << 16) | (g << 8) | b;
        std::memcpy(d, &v, 4);
    }
};

// What of the image is drawn and where, after clipping to a W x H target.
// False when nothing is drawn.
struct Span {
    int sl, st, sr, sb, x, y;
};

bool Clip(const ImageRecord* rec, const PlatformRect* rect, int W, int H, int x, int y, Span* out) {
    int sl = 0, st = 0, sr = rec->Width, sb = rec->Height;
    if (rect) {
        sl = rect->left;
        st = rect->top;
        sr = rect->right;
        sb = rect->bottom;
    }
    if (sr <= sl || sb <= st) return false;
    int w = sr - sl, h = sb - st;
    if (x >= W || y >= H || x + w < 0 || y + h < 0) return false;
    // What is cut off on the left moves the source along: at x = -10 an image 100 wide starts at
    // its column 10 and is drawn at 0.
    if (x < 0) {
        sl -= x;
        x = 0;
    }
    if (x + (sr - sl) > W) sr = sl + (W - x);
    if (y < 0) {
        st -= y;
        y = 0;
    }
    if (y + (sb - st) > H) sb = st + (H - y);
    // A source rectangle reaching outside the image draws only its pixels
    // that lie inside the image, where they would have been.
    if (sl < 0) {
        // With rect->left = -5 and x = 20, the image's column 0 belongs at 25, so x moves by as
        // much as sl.
        x -= sl;
        sl = 0;
    }
    if (st < 0) {
        y -= st;
        st = 0;
    }
    if (sr > rec->Width) sr = rec->Width;
    if (sb > rec->Height) sb = rec->Height;
    if (sr <= sl || sb <= st || x >= W || y >= H) return false;
    *out = Span{sl, st, sr, sb, x, y};
    return true;
}

bool Usable(const ImageRecord* rec) {
    // The signs are tested before the cast, which would turn a negative size into a huge one. An
    // empty image passes and is then drawn as nothing, with DD_OK.
    return rec && rec->Width >= 0 && rec->Height >= 0 &&
           rec->Pixels.size() >= static_cast<size_t>(rec->Width) * rec->Height * 4;
}

template <typename Set, bool Blend>
int32_t Draw(PlatformSurface* surface, int x, int y, const ImageRecord* rec,
             const PlatformRect* rect) {
    // A surface of another layout is refused because the pixel size and the conversion are fixed
    // by Set.
    if (!surface || !Usable(rec) || surface->layout != Set::Layout) return DDERR_INVALIDPARAMS;
    Span s;
    if (!Clip(rec, rect, surface->width, surface->height, x, y, &s)) return DD_OK;
    const PlatformRect area{s.x, s.y, s.x + (s.sr - s.sl), s.y + (s.sb - s.st)};
    uint8_t* base = LockSurfaceArea(surface, &area);
    if (!base) return DDERR_GENERIC;
    constexpr int bpp = Set::Layout == PixelLayout::XRGB8888 ? 4
                        : Set::Layout == PixelLayout::BGR24  ? 3
                                                             : 2;
    for (int row = s.st; row < s.sb; ++row) {
        const uint8_t* src = &rec->Pixels[(static_cast<size_t>(row) * rec->Width + s.sl) * 4];
        // The offsets count from the surface's own corner, not from the locked area's, so s.x and
        // s.y are added here.
        uint8_t* dst = base + static_cast<size_t>(s.y + row - s.st) * surface->pitch + s.x * bpp;
        int col = s.sl;
        if constexpr (Set::Wide) {
            // A span of 21 pixels takes two runs of eight here and leaves five to the loop below.
            for (; col + 8 <= s.sr; col += 8, src += 32, dst += 8 * bpp) {
                if constexpr (Blend)
                    Set::Blend8(src, dst);
                else
                    Set::Copy8(src, dst);
            }
        }
        for (; col < s.sr; ++col, src += 4, dst += bpp) {
            if constexpr (Blend) {
                uint32_t a = src[3];
                // Alpha 0 and 255 bypass Mix, whose table divides by 256: an opaque 255 would come
                // out as 255 * 255 / 256 = 254, and a target under alpha 0 would darken in the
                // same way.
                if (a == 0) continue;
                if (a == 255)
                    Set::Copy(src, dst);
                else
                    Set::Mix(src, dst, a);
            } else {
                Set::Copy(src, dst);
            }
        }
    }
    UnlockSurface(surface);
    return DD_OK;
}

template <typename Set>
int32_t CopyOp(PlatformSurface* surface, int x, int y, const ImageRecord* rec,
               const PlatformRect* rect) {
    return Draw<Set, false>(surface, x, y, rec, rect);
}

template <typename Set>
int32_t BlendOp(int x, int y, const ImageRecord* rec, const PlatformRect* rect) {
    return Draw<Set, true>(ComposeSurface, x, y, rec, rect);
}

int32_t NoCopy(PlatformSurface*, int, int, const ImageRecord*, const PlatformRect*) {
    return DDERR_GENERIC;
}

int32_t NoBlend(int, int, const ImageRecord*, const PlatformRect*) {
    return DDERR_GENERIC;
}

} // namespace

BlendRecordProc BlendRecord = NoBlend;
CopyRecordProc CopyRecordToSurface = NoCopy;

void ChoosePixelFormatOps(int bitCount, uint32_t redMask) {
    // Released first, so each early return leaves the pair that draws nothing.
    ReleasePixelFormatOps();
    BlendRecordProc blend = nullptr;
    CopyRecordProc copy = nullptr;
    bool shifted = bitCount == 16;
    if (bitCount == 16 && redMask == 0xF800) {
        blend = BlendOp<Set565>;
        copy = CopyOp<Set565>;
    } else if (bitCount == 16) {
        // Any other 16-bit red mask is taken as 5-5-5.
        blend = BlendOp<Set555>;
        copy = CopyOp<Set555>;
    } else if (bitCount == 32) {
        blend = BlendOp<Set32>;
        copy = CopyOp<Set32>;
    } else if (bitCount == 24) {
        blend = BlendOp<Set24>;
        copy = CopyOp<Set24>;
    } else {
        return;
    }
    BlendTable = new (std::nothrow) int32_t[256 * 256];
    if (!BlendTable) return;
    for (int a = 0; a < 256; ++a)
        for (int n = 0; n < 256; ++n) {
            // For a = 128 and n = 200 this is 100, stored as 12 for the 16-bit formats, whose Mix
            // only has to shift the 5-bit shares into place.
            int32_t v = a * n / 256;
            BlendTable[a * 256 + n] = shifted ? v >> 3 : v;
        }
    // Installed last, so no blend runs against a missing table.
    BlendRecord = blend;
    CopyRecordToSurface = copy;
}

void ReleasePixelFormatOps() {
    delete[] BlendTable;
    BlendTable = nullptr;
    BlendRecord = NoBlend;
    CopyRecordToSurface = NoCopy;
}
