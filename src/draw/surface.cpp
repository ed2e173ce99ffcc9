// surface.cpp: creating, locking, blitting and filling software surfaces.
#include "draw/surface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/rect_list.h"
#include "platform/picture.h"
#include "platform/rect.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The last version given to any surface's content.
uint64_t LastVersion = 0;

constexpr uint32_t KnownCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_OFFSCREENPLAIN |
                               DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE |
                               DDSCAPS_VIDEOMEMORY | DDSCAPS_ZBUFFER | DDSCAPS_LOCALVIDMEM;

uint32_t PixelMask(PixelLayout layout) {
    int bits = BitsPerPixel(layout);
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

// True when r is a non-empty rectangle inside a w x h surface.
bool Inside(const PlatformRect& r, int w, int h) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w &&
           r.bottom <= h;
}

PlatformRect Whole(const PlatformSurface* s) {
    return PlatformRect{0, 0, s->width, s->height};
}

template <typename T> void CopyRowKeyed(T* d, const T* s, int n, T key) {
    int i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the target is kept where the source equals
    // the key.
    const __m128i k = sizeof(T) == 2 ? _mm_set1_epi16(static_cast<short>(key))
                                     : _mm_set1_epi32(static_cast<int>(key));
    constexpr int step = 16 / sizeof(T);
    for (; i + step <= n; i += step) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i m = sizeof(T) == 2 ? _mm_cmpeq_epi16(sv, k) : _mm_cmpeq_epi32(sv, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(m, dv), _mm_andnot_si128(m, sv)));
    }
#endif
    for (; i < n; ++i)
        d[i] = s[i] == key ? d[i] : s[i];
}

void CopyRow24Keyed(uint8_t* d, const uint8_t* s, int n, uint32_t key) {
    for (int i = 0; i < n; ++i, d += 3, s += 3) {
        uint32_t v = s[0] | (s[1] << 8) | (s[2] << 16);
        if (v != key) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

void CopyRow(uint8_t* d, const uint8_t* s, int n, PixelLayout layout, bool keyed, uint32_t key) {
    int bpp = BytesPerPixel(layout);
    if (!keyed) {
        std::memmove(d, s, static_cast<size_t>(n) * bpp);
        return;
    }
    switch (bpp) {
    case 2:
        CopyRowKeyed(reinterpret_cast<uint16_t*>(d), reinterpret_cast<const uint16_t*>(s), n,
                     static_cast<uint16_t>(key));
        break;
    case 3:
        CopyRow24Keyed(d, s, n, key);
        break;
    default:
        CopyRowKeyed(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), n, key);
        break;
    }
}

uint32_t ReadPixel(const uint8_t* p, int bpp) {
    switch (bpp) {
    case 2:
        return p[0] | (p[1] << 8);
    case 3:
        return p[0] | (p[1] << 8) | (p[2] << 16);
    default:
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}

void WritePixel(uint8_t* p, int bpp, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    if (bpp >= 3) p[2] = static_cast<uint8_t>(v >> 16);
    if (bpp >= 4) p[3] = static_cast<uint8_t>(v >> 24);
}

// Copies the rows and columns of `area` from src to dst, surfaces of one
// size and layout.
void CopyArea(PlatformSurface* dst, const PlatformSurface* src, const PlatformRect& area) {
    int bpp = BytesPerPixel(dst->layout);
    size_t rowBytes = static_cast<size_t>(area.right - area.left) * bpp;
    // Whole rows without padding are one block: a copy that large runs at
    // memory speed where rows one by one do not.
    if (rowBytes == static_cast<size_t>(dst->pitch) && dst->pitch == src->pitch) {
        std::memcpy(&dst->pixels[static_cast<size_t>(area.top) * rowBytes],
                    &src->pixels[static_cast<size_t>(area.top) * rowBytes],
                    rowBytes * static_cast<size_t>(area.bottom - area.top));
        return;
    }
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(&dst->pixels[static_cast<size_t>(y) * dst->pitch + area.left * bpp],
                    &src->pixels[static_cast<size_t>(y) * src->pitch + area.left * bpp], rowBytes);
}

// A build with assertions checks that a copy of only the written area left
// the same pixels a whole copy would have: a write that was not marked
// shows here, where it would otherwise leave its pixels on the screen.
void CheckSameAs(const PlatformSurface* dst, const PlatformSurface* src) {
#ifndef NDEBUG
    size_t rowBytes = static_cast<size_t>(dst->width) * BytesPerPixel(dst->layout);
    for (int y = 0; y < dst->height; ++y) {
        if (std::memcmp(&dst->pixels[static_cast<size_t>(y) * dst->pitch],
                        &src->pixels[static_cast<size_t>(y) * src->pitch], rowBytes) == 0)
            continue;
        std::fprintf(stderr,
                     "surface: row %d differs after a copy of what was written: "
                     "a write was not marked\n",
                     y);
        std::abort();
    }
#else
    (void)dst, (void)src;
#endif
}

// The whole of src over the whole of dst. When dst was last given a whole
// copy of src, and src has not changed since, only what was written over dst
// since then differs: a screen that copies its background every frame and
// draws a little over it costs that little.
void CopyWhole(PlatformSurface* dst, const PlatformSurface* src) {
    bool again = src->version != 0 && dst->copiedVersion == src->version;
    RectList areas = again ? dst->written : RectListOf(Whole(dst));
    for (int i = 0; i < areas.count; ++i) {
        CopyArea(dst, src, areas.rects[i]);
        MarkSurfaceWritten(dst, areas.rects[i]);
    }
    dst->written = {};
    dst->copiedVersion = src->version;
    if (again) CheckSameAs(dst, src);
}

} // namespace

PlatformSurface* CreateSurface(int width, int height, PixelLayout layout) {
    return CreateSurfaceWithCaps(width, height, layout,
                                 DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
}

PlatformSurface* CreateSurfaceWithCaps(int width, int height, PixelLayout layout, uint32_t caps) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    if (caps & ~KnownCaps) return nullptr;
    auto* s = new PlatformSurface;
    s->width = width;
    s->height = height;
    s->layout = layout;
    s->caps = caps;
    // Rows start on 4-byte boundaries, as DirectDraw's did.
    s->pitch = (width * BytesPerPixel(layout) + 3) & ~3;
    s->pixels.assign(static_cast<size_t>(s->pitch) * static_cast<size_t>(height), 0);
    MarkSurfaceWritten(s, Whole(s));
    return s;
}

void DestroySurface(PlatformSurface* surface) {
    delete surface;
}

uint8_t* LockSurface(PlatformSurface* surface) {
    return LockSurfaceArea(surface, nullptr);
}

uint8_t* LockSurfaceArea(PlatformSurface* surface, const PlatformRect* area) {
    if (!surface) return nullptr;
    MarkSurfaceWritten(surface, area ? *area : Whole(surface));
    ++surface->lockCount;
    return surface->pixels.data();
}

void MarkSurfaceWritten(PlatformSurface* surface, const PlatformRect& area) {
    if (!surface) return;
    PlatformRect r = RectClip(area, surface->width, surface->height);
    if (RectIsEmpty(r)) return;
    surface->version = ++LastVersion;
    RectListAdd(&surface->written, r);
    RectListAdd(&surface->unshown, r);
}

void UnlockSurface(PlatformSurface* surface) {
    if (surface && surface->lockCount > 0) --surface->lockCount;
}

PlatformSurfaceDesc DescribeSurface(const PlatformSurface* surface) {
    PlatformSurfaceDesc d;
    if (!surface) return d;
    d.width = surface->width;
    d.height = surface->height;
    d.pitch = surface->pitch;
    d.caps = surface->caps;
    d.pixelFlags = DDPF_RGB;
    d.bitCount = BitsPerPixel(surface->layout);
    switch (surface->layout) {
    case PixelLayout::RGB565:
        d.redMask = 0xF800, d.greenMask = 0x07E0, d.blueMask = 0x001F;
        break;
    case PixelLayout::RGB555:
        d.redMask = 0x7C00, d.greenMask = 0x03E0, d.blueMask = 0x001F;
        break;
    case PixelLayout::BGR24:
    case PixelLayout::XRGB8888:
        d.redMask = 0xFF0000, d.greenMask = 0x00FF00, d.blueMask = 0x0000FF;
        break;
    }
    d.hasColorKey = surface->hasColorKey;
    d.colorKey = surface->colorKey;
    return d;
}

void SetSurfaceColorKey(PlatformSurface* surface, bool enable, uint32_t key) {
    if (!surface) return;
    surface->hasColorKey = enable;
    surface->colorKey = enable ? key & PixelMask(surface->layout) : 0;
}

PictureView SurfacePicture(const PlatformSurface* surface) {
    PictureView view;
    view.pixels = surface->pixels.data();
    view.width = surface->width;
    view.height = surface->height;
    view.pitch = surface->pitch;
    view.layout = surface->layout;
    return view;
}

uint32_t SurfacePixel(const PlatformSurface* surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return 0;
    int bpp = BytesPerPixel(surface->layout);
    return ReadPixel(&surface->pixels[static_cast<size_t>(y) * surface->pitch + x * bpp], bpp);
}

int32_t BlitSurfaceFast(PlatformSurface* dst, int x, int y, PlatformSurface* src,
                        const PlatformRect* srcRect, uint32_t flags) {
    if (!dst || !src || dst->layout != src->layout) return DDERR_INVALIDPARAMS;
    PlatformRect s = srcRect ? *srcRect : Whole(src);
    if (!Inside(s, src->width, src->height)) return DDERR_INVALIDRECT;
    int w = s.right - s.left, h = s.bottom - s.top;
    PlatformRect d{x, y, x + w, y + h};
    if (!Inside(d, dst->width, dst->height)) return DDERR_INVALIDRECT;
    bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && src->hasColorKey;
    if (!keyed && src != dst && w == dst->width && h == dst->height && w == src->width &&
        h == src->height && dst->pitch == src->pitch) {
        CopyWhole(dst, src);
        return DD_OK;
    }
    MarkSurfaceWritten(dst, d);
    int bpp = BytesPerPixel(dst->layout);
    // Whole rows of two surfaces without row padding are one block: a copy
    // that large runs at memory speed where rows one by one do not.
    size_t rowBytes = static_cast<size_t>(w) * bpp;
    if (!keyed && src != dst && rowBytes == static_cast<size_t>(dst->pitch) &&
        rowBytes == static_cast<size_t>(src->pitch)) {
        std::memcpy(&dst->pixels[static_cast<size_t>(y) * rowBytes],
                    &src->pixels[static_cast<size_t>(s.top) * rowBytes], rowBytes * h);
        return DD_OK;
    }
    for (int row = 0; row < h; ++row)
        CopyRow(&dst->pixels[static_cast<size_t>(y + row) * dst->pitch + x * bpp],
                &src->pixels[static_cast<size_t>(s.top + row) * src->pitch + s.left * bpp], w,
                dst->layout, keyed, src->colorKey);
    return DD_OK;
}

int32_t BlitSurface(PlatformSurface* dst, const PlatformRect* dstRect, PlatformSurface* src,
                    const PlatformRect* srcRect, uint32_t flags) {
    if (!dst || !src || dst->layout != src->layout) return DDERR_INVALIDPARAMS;
    PlatformRect s = srcRect ? *srcRect : Whole(src);
    PlatformRect d = dstRect ? *dstRect : Whole(dst);
    if (!Inside(s, src->width, src->height) || !Inside(d, dst->width, dst->height))
        return DDERR_INVALIDRECT;
    int sw = s.right - s.left, sh = s.bottom - s.top;
    int dw = d.right - d.left, dh = d.bottom - d.top;
    uint32_t fastFlags = (flags & DDBLT_KEYSRC) ? uint32_t{DDBLTFAST_SRCCOLORKEY} : 0u;
    if (sw == dw && sh == dh) return BlitSurfaceFast(dst, d.left, d.top, src, &s, fastFlags);
    // Stretching takes the nearest source pixel of each destination pixel.
    MarkSurfaceWritten(dst, d);
    bool keyed = fastFlags && src->hasColorKey;
    int bpp = BytesPerPixel(dst->layout);
    for (int row = 0; row < dh; ++row) {
        int sy = s.top + static_cast<int>(static_cast<int64_t>(row) * sh / dh);
        const uint8_t* srow = &src->pixels[static_cast<size_t>(sy) * src->pitch];
        uint8_t* drow = &dst->pixels[static_cast<size_t>(d.top + row) * dst->pitch];
        for (int col = 0; col < dw; ++col) {
            int sx = s.left + static_cast<int>(static_cast<int64_t>(col) * sw / dw);
            uint32_t v = ReadPixel(srow + sx * bpp, bpp);
            if (keyed && v == src->colorKey) continue;
            WritePixel(drow + (d.left + col) * bpp, bpp, v);
        }
    }
    return DD_OK;
}

int32_t FillSurface(PlatformSurface* dst, const PlatformRect* rect, uint32_t value) {
    if (!dst) return DDERR_INVALIDPARAMS;
    PlatformRect r = rect ? *rect : Whole(dst);
    if (!Inside(r, dst->width, dst->height)) return DDERR_INVALIDRECT;
    MarkSurfaceWritten(dst, r);
    int bpp = BytesPerPixel(dst->layout);
    size_t rowBytes = static_cast<size_t>(r.right - r.left) * bpp;
    // A fill whose bytes are all alike, over whole rows without padding, is
    // one block.
    bool sameBytes = bpp == 2   ? (value & 0xFFFF) == (value & 0xFF) * 0x0101u
                     : bpp == 3 ? (value & 0xFFFFFF) == (value & 0xFF) * 0x010101u
                                : value == (value & 0xFF) * 0x01010101u;
    if (sameBytes && rowBytes == static_cast<size_t>(dst->pitch)) {
        std::memset(&dst->pixels[static_cast<size_t>(r.top) * dst->pitch],
                    static_cast<int>(value & 0xFF),
                    rowBytes * static_cast<size_t>(r.bottom - r.top));
        return DD_OK;
    }
    // The first row pixel by pixel, every other row as a copy of it.
    uint8_t* first = &dst->pixels[static_cast<size_t>(r.top) * dst->pitch + r.left * bpp];
    if (bpp == 2) {
        uint16_t v = static_cast<uint16_t>(value);
        for (int x = r.left; x < r.right; ++x)
            std::memcpy(first + (x - r.left) * 2, &v, 2);
    } else {
        for (int x = r.left; x < r.right; ++x)
            WritePixel(first + (x - r.left) * bpp, bpp, value);
    }
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(&dst->pixels[static_cast<size_t>(y) * dst->pitch + r.left * bpp], first,
                    rowBytes);
    return DD_OK;
}

void PlatformPresentSurface(PlatformSurface* surface) {
    if (!surface) return;
    PictureView view = SurfacePicture(surface);
    if (!view.pixels || view.width <= 0 || view.height <= 0) return;
    // What was written since this surface was last shown, when nothing else
    // was shown after it, is all that can differ from the last picture.
    bool followsItself = surface->shownAt != 0 && surface->shownAt == PlatformPicturesPresented();
    RectList written =
        followsItself ? surface->unshown : RectListOf({0, 0, view.width, view.height});
    surface->unshown = {};
    PlatformPresentWritten(view, written.rects, written.count);
    surface->shownAt = PlatformPicturesPresented();
}
