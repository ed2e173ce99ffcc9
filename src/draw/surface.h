// surface.h: software surfaces in one of the four display pixel layouts.
//
// A surface is a block of pixels in system memory with a pitch, a layout and
// an optional source colour key, in the manner of a DirectDraw off-screen
// surface. The creator owns it and destroys it. The blits keep DirectDraw's
// rules: no clipping (a rectangle outside either surface fails and draws
// nothing) and a source colour key compared with the whole pixel value.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/rect_list.h"
#include "platform/picture.h"
#include "platform/rect.h"

struct PlatformSurface {
    int width = 0, height = 0;
    int pitch = 0; // bytes from one row to the next
    PixelLayout layout = PixelLayout::XRGB8888;
    std::vector<uint8_t> pixels; // height * pitch bytes
    bool hasColorKey = false;
    uint32_t colorKey = 0; // a pixel value in the surface's layout
    int lockCount = 0;
    uint32_t caps = 0; // the DDSCAPS bits the surface was made with

    // What the writes changed (see MarkSurfaceWritten). A version is a
    // number that no other content of any surface had; 0 is a surface not
    // made by CreateSurface, which is never trusted to be unchanged.
    uint64_t version = 0;
    RectList written;           // since the last whole copy into the surface
    uint64_t copiedVersion = 0; // the source's version at that copy
    RectList unshown;           // since the surface was last shown
    uint64_t shownAt = 0;       // PlatformPicturesPresented() after that show
};

// Result codes of the surface operations, with DirectDraw's numbers.
constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_GENERIC = static_cast<int32_t>(0x80004005u);
constexpr int32_t DDERR_INVALIDPARAMS = static_cast<int32_t>(0x80070057u);
constexpr int32_t DDERR_INVALIDCAPS = static_cast<int32_t>(0x88760064u);
constexpr int32_t DDERR_INVALIDRECT = static_cast<int32_t>(0x88760096u);

// Capability bits a surface may be made with (DDSCAPS_*).
enum : uint32_t {
    DDSCAPS_PRIMARYSURFACE = 0x200,
    DDSCAPS_OFFSCREENPLAIN = 0x40,
    DDSCAPS_SYSTEMMEMORY = 0x800,
    DDSCAPS_TEXTURE = 0x1000,
    DDSCAPS_3DDEVICE = 0x2000,
    DDSCAPS_VIDEOMEMORY = 0x4000,
    DDSCAPS_ZBUFFER = 0x20000,
    DDSCAPS_LOCALVIDMEM = 0x10000000,
};

// Fast blit flags (DDBLTFAST_*): the screens pass 16 or 17.
enum : uint32_t {
    DDBLTFAST_NOCOLORKEY = 0x0,
    DDBLTFAST_SRCCOLORKEY = 0x1,
    DDBLTFAST_WAIT = 0x10,
};

// Blit flags (DDBLT_*).
enum : uint32_t {
    DDBLT_KEYSRC = 0x8000,
    DDBLT_WAIT = 0x1000000,
};

// Pixel format flags of a surface description (DDPF_*).
enum : uint32_t {
    DDPF_ALPHAPIXELS = 0x1,
    DDPF_RGB = 0x40,
};

// What DirectDraw's surface description tells of a surface.
struct PlatformSurfaceDesc {
    int width = 0, height = 0;
    int pitch = 0;
    uint32_t caps = 0;
    uint32_t pixelFlags = 0; // DDPF_RGB
    int bitCount = 0;        // 16, 24 or 32
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    bool hasColorKey = false;
    uint32_t colorKey = 0;
};

// A new surface, all bytes zero (black). Null when the size is not positive
// or larger than 8192 x 8192.
PlatformSurface* CreateSurface(int width, int height, PixelLayout layout);

// The same with DirectDraw capability bits. A bit this platform does not know
// (DirectDraw's reserved bits, for example 1) refuses the request with null,
// as DDERR_INVALIDCAPS did, so that callers fall back to their next attempt.
PlatformSurface* CreateSurfaceWithCaps(int width, int height, PixelLayout layout, uint32_t caps);

// Destroys a surface; null is ignored.
void DestroySurface(PlatformSurface* surface);

// The first byte of the pixels for writing, or null for a null surface. Pair
// with UnlockSurface. The whole surface is marked written.
uint8_t* LockSurface(PlatformSurface* surface);
// The same, marking only `area` written (clipped to the surface; null is the
// whole surface, an empty rectangle nothing): the caller writes only there
// until it locks again, or marks what else it writes.
uint8_t* LockSurfaceArea(PlatformSurface* surface, const PlatformRect* area);
void UnlockSurface(PlatformSurface* surface);

// Records that the pixels of `area` (clipped to the surface) change; a null
// surface is ignored. Every write to a surface's pixels is marked before the
// next blit or show reads the surface (the blits and fills here mark what
// they write themselves): a whole copy of a surface that copied the same
// unchanged source last time then copies only what was written over it
// since, and a shown surface is compared with the last picture only where it
// was written since it was last shown.
void MarkSurfaceWritten(PlatformSurface* surface, const PlatformRect& area);

// The surface's size, pitch, caps, pixel format and colour key. A null
// surface gives an all-zero description.
PlatformSurfaceDesc DescribeSurface(const PlatformSurface* surface);

// Sets (or with enable false removes) the source colour key. The key is a
// pixel value in the surface's layout.
void SetSurfaceColorKey(PlatformSurface* surface, bool enable, uint32_t key);

// A view of the surface's pixels as a picture to show or convert.
PictureView SurfacePicture(const PlatformSurface* surface);

// The pixel value at (x, y), 0 outside the surface.
uint32_t SurfacePixel(const PlatformSurface* surface, int x, int y);

// Fast blit (BltFast): the source rectangle (whole source when null) of src
// to (x, y) of dst, unscaled. flags: DDBLTFAST_SRCCOLORKEY leaves dst alone
// wherever the source pixel equals src's colour key. Both surfaces must have
// the same layout. An unkeyed copy of the whole of src over the whole of dst
// that follows such a copy of the same, unchanged src writes only what was
// written over dst in between. A source rectangle that is empty or not inside src, or a
// destination not inside dst, gives DDERR_INVALIDRECT and draws nothing.
int32_t BlitSurfaceFast(PlatformSurface* dst, int x, int y, PlatformSurface* src,
                        const PlatformRect* srcRect, uint32_t flags);

// Blit (Blt): the source rectangle of src to the destination rectangle of
// dst (whole surfaces when null), stretched when the sizes differ.
// flags: DDBLT_KEYSRC as DDBLTFAST_SRCCOLORKEY. Rectangles as above.
int32_t BlitSurface(PlatformSurface* dst, const PlatformRect* dstRect, PlatformSurface* src,
                    const PlatformRect* srcRect, uint32_t flags);

// Colour fill of a rectangle (whole surface when null) with a pixel value.
// A rectangle not inside the surface gives DDERR_INVALIDRECT.
int32_t FillSurface(PlatformSurface* dst, const PlatformRect* rect, uint32_t value);

// Presents the surface's picture as PlatformPresent does. When the last
// picture presented was this surface's, only what was marked written on it
// since (see MarkSurfaceWritten) is compared with it.
void PlatformPresentSurface(PlatformSurface* surface);
