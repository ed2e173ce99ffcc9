// device3d.h: a software 3D device that renders into a surface, in the manner
// of a Direct3D 7 device: clear, viewport, transforms, render and texture-stage
// states, and pre-transformed, lit, textured triangles (the figures of the
// map are quads of two such triangles). The numbers of the states, blend
// factors and flags are Direct3D's, because the figure files store them.
//
// Pixels are sampled at integer coordinates with the top-left fill rule, as
// Direct3D 7 did; texture coordinates are interpolated perspective-correct,
// colours and depth linearly. Textures are 16-bit 1-5-5-5 ARGB.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/surface.h"

// A 16-byte device identifier (a GUID as it lies in memory).
struct Device3DType {
    uint8_t bytes[16];
};
bool SameDevice3DType(const Device3DType& a, const Device3DType& b);

// The device types, in the order a program tries them.
extern const Device3DType IID_IDirect3DTnLHalDevice;
extern const Device3DType IID_IDirect3DHALDevice;
extern const Device3DType IID_IDirect3DRGBDevice;
extern const Device3DType IID_IDirect3DRefDevice;
extern const Device3DType IID_IDirect3DMMXDevice;

// Result codes.
constexpr int32_t D3D_OK = 0;
constexpr int32_t D3DERR_INVALIDCALL = static_cast<int32_t>(0x88760000u | 2156);
constexpr int32_t D3DERR_SCENE_IN_SCENE = static_cast<int32_t>(0x88760000u | 2226);
constexpr int32_t D3DERR_SCENE_NOT_IN_SCENE = static_cast<int32_t>(0x88760000u | 2227);
constexpr int32_t D3DERR_VIEWPORTHASNODEVICE = static_cast<int32_t>(0x88760000u | 2113);

enum : uint32_t { D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2 };

enum : uint32_t {
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    D3DRENDERSTATE_ALPHAREF = 24,
    D3DRENDERSTATE_ALPHAFUNC = 25,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_COUNT = 256,
};

enum : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_BOTHSRCALPHA = 12,
    D3DBLEND_BOTHINVSRCALPHA = 13,
};

enum : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_COUNT = 32,
};
enum : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
};
enum : uint32_t { D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2 };
enum : uint32_t { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2 };
enum : uint32_t { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2 };
enum : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3 };

enum : uint32_t {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
};

enum : uint32_t {
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};
enum : uint32_t {
    D3DFVF_XYZRHW = 0x004,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_SPECULAR = 0x080,
    D3DFVF_TEX1 = 0x100,
    D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1,
};

// Raster caps bit: the device removes hidden surfaces without a z-buffer.
constexpr uint32_t D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x8000;

// Pixel format flags of texture and depth formats.
enum : uint32_t {
    DDPF_ALPHA_PIXELS = 0x1,
    DDPF_FOURCC = 0x4,
    DDPF_RGB_FORMAT = 0x40,
    DDPF_ZBUFFER = 0x400,
    DDPF_LUMINANCE = 0x20000,
    DDPF_BUMPLUMINANCE = 0x40000,
    DDPF_BUMPDUDV = 0x80000,
};

struct D3DMATRIX {
    float m[4][4]; // m[row][column]: _11 is m[0][0]
};

// A transformed and lit vertex (D3DFVF_TLVERTEX).
struct D3DTLVERTEX {
    float sx, sy, sz, rhw;
    uint32_t color;    // diffuse ARGB
    uint32_t specular; // ARGB
    float tu, tv;
};

struct D3DVIEWPORT7 {
    uint32_t dwX, dwY, dwWidth, dwHeight;
    float dvMinZ, dvMaxZ;
};

// A texture or depth-buffer format the device offers.
struct Device3DPixelFormat {
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    int bitCount = 0; // colour bits, or depth bits of a z-buffer format
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

// A texture: 16-bit 1-5-5-5 ARGB pixels (bit 15 alpha), rows top first.
struct Texture3D {
    int width = 0, height = 0;
    int pitch = 0;
    std::vector<uint8_t> pixels;
    int lockCount = 0;
};

// A depth buffer, attached to a device's render target.
//
// A clear is written into a row only when a triangle first tests against it,
// because a frame clears the whole buffer and draws into a few rows of it.
// Rows marked in owed still owe the clear of columns owedLeft..owedRight-1.
struct ZBuffer3D {
    int width = 0, height = 0;
    int bitCount = 0;
    uint32_t caps = 0;
    std::vector<float> depth;
    std::vector<uint8_t> owed; // one flag a row
    int owedLeft = 0, owedRight = 0;
    float owedDepth = 0.0f;
    bool anyOwed = false;
};

struct PlatformDevice3D {
    Device3DType type{};
    PlatformSurface* target = nullptr; // the render target, not owned
    ZBuffer3D* zbuffer = nullptr;      // attached depth buffer, not owned
    D3DVIEWPORT7 viewport{};
    D3DMATRIX world{}, view{}, projection{};
    uint32_t renderStates[D3DRENDERSTATE_COUNT] = {};
    uint32_t stageStates[D3DTSS_COUNT] = {};
    const Texture3D* texture = nullptr; // stage 0
    bool inScene = false;
    uint32_t rasterCaps = 0;
};

// True when a device of this type can be made here. The software device
// stands in for the software rasterisers (RGB, MMX, reference); there is no
// hardware device.
bool Device3DTypeAvailable(const Device3DType& type);

// Makes a device of the type rendering into target (CreateDevice). Null when
// the type is not available or the target is null. The device's states start
// at Direct3D's defaults.
PlatformDevice3D* CreateDevice3D(const Device3DType& type, PlatformSurface* target);

// Destroys a device; null is ignored. The target and z-buffer stay.
void DestroyDevice3D(PlatformDevice3D* device);

// The depth formats the device accepts, first choice first, optionally only
// those of one depth (0 = all).
std::vector<Device3DPixelFormat> Device3DZBufferFormats(const PlatformDevice3D* device, int depth);

// The texture formats the device accepts.
std::vector<Device3DPixelFormat> Device3DTextureFormats(const PlatformDevice3D* device);

// A depth buffer of the format's depth; null for a size or depth refused.
ZBuffer3D* CreateZBuffer3D(int width, int height, const Device3DPixelFormat& format, uint32_t caps);
void DestroyZBuffer3D(ZBuffer3D* zbuffer);

// Writes every owed clear into depth, for whoever reads the values directly.
void SettleZBuffer3D(ZBuffer3D* zbuffer);

// Attaches a depth buffer to the device's target (AddAttachedSurface and
// SetRenderTarget). Fails when the sizes differ.
int32_t Device3DAttachZBuffer(PlatformDevice3D* device, ZBuffer3D* zbuffer);

// A texture in a format from Device3DTextureFormats; null for any other
// format or a size not a power of two from 1 to 2048.
Texture3D* CreateTexture3D(int width, int height, const Device3DPixelFormat& format);
void DestroyTexture3D(Texture3D* texture);
uint8_t* LockTexture3D(Texture3D* texture);
void UnlockTexture3D(Texture3D* texture);

int32_t Device3DSetViewport(PlatformDevice3D* device, const D3DVIEWPORT7& viewport);
int32_t Device3DSetTransform(PlatformDevice3D* device, uint32_t state, const D3DMATRIX& matrix);
int32_t Device3DGetTransform(const PlatformDevice3D* device, uint32_t state, D3DMATRIX* matrix);
int32_t Device3DSetRenderState(PlatformDevice3D* device, uint32_t state, uint32_t value);
int32_t Device3DSetTextureStageState(PlatformDevice3D* device, uint32_t stage, uint32_t state,
                                     uint32_t value);
// Stage 0 only; null removes the texture.
int32_t Device3DSetTexture(PlatformDevice3D* device, uint32_t stage, const Texture3D* texture);

// Clears the viewport (flags D3DCLEAR_TARGET and D3DCLEAR_ZBUFFER) to an
// ARGB colour and a depth.
int32_t Device3DClear(PlatformDevice3D* device, uint32_t flags, uint32_t color, float z);

int32_t Device3DBeginScene(PlatformDevice3D* device);
int32_t Device3DEndScene(PlatformDevice3D* device);

// With false, the figures' combination is drawn one pixel at a time even
// where this build can draw four at once: the reference the four-pixel rows
// are compared with. True at start.
void Device3DUseFourPixelRows(bool use);

// Draws pre-transformed vertices (fvf D3DFVF_TLVERTEX only) as a triangle
// list, strip or fan. Only between BeginScene and EndScene.
int32_t Device3DDrawPrimitive(PlatformDevice3D* device, uint32_t primitive, uint32_t fvf,
                              const D3DTLVERTEX* vertices, uint32_t count, uint32_t flags);
