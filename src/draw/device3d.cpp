// device3d.cpp: the software 3D device.
#include "draw/device3d.h"

#include "draw/device3d_figure_row.h"
#include "draw/device3d_pixels.h"
#include "draw/pixel_loop.h"
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/start.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace device3d_pixels;

// Draws triangles already placed in screen coordinates onto a surface, in software, with
// texturing, blending, alpha test and a depth test. The setters store viewport, states, texture
// and z-buffer on the device, and the drawing code reads them afresh for each triangle, so a
// change takes effect from the next one. Device3DDrawPrimitive, which needs an open scene, cuts a
// vertex array into triangles and hands them to DrawTriangle, which clips, picks a loop and writes
// pixels row by row. A depth clear is only noted on the z-buffer, and its rows are filled when a
// triangle reaches them or SettleZBuffer3D is called.
const ChannelTables device3d_pixels::Tables;

namespace {

// One switch for every device, read once per triangle. It matters only for triangles that qualify
// for the fast loop while FigureRowsAvailable() holds; with it off they go through the one-pixel
// form.
bool UseFourPixelRows = true;

// The first three fields are stored low byte first and the last eight bytes as given, so d1 =
// 0xF5049E78 becomes 78 9E 04 F5 on any host. SameDevice3DType can therefore compare plain bytes.
constexpr Device3DType MakeType(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t a, uint8_t b,
                                uint8_t c, uint8_t d, uint8_t e, uint8_t f, uint8_t g, uint8_t h) {
    return Device3DType{
        {static_cast<uint8_t>(d1), static_cast<uint8_t>(d1 >> 8), static_cast<uint8_t>(d1 >> 16),
         static_cast<uint8_t>(d1 >> 24), static_cast<uint8_t>(d2), static_cast<uint8_t>(d2 >> 8),
         static_cast<uint8_t>(d3), static_cast<uint8_t>(d3 >> 8), a, b, c, d, e, f, g, h}};
}

// Does no bounds check: x and y must already have gone through Address. The top bit is the whole
// alpha, so a single texel is either opaque or fully transparent.
Color Texel(const Texture3D* t, int x, int y) {
    const uint8_t* p = &t->pixels[static_cast<size_t>(y) * t->pitch + x * 2];
    uint32_t v = p[0] | (p[1] << 8);
    return Color{Tables.texel[(v >> 10) & 31], Tables.texel[(v >> 5) & 31], Tables.texel[v & 31],
                 (v & 0x8000) ? 1.0f : 0.0f};
}

// Brings a texel index of any sign into 0..size-1; size must be above zero. Unknown modes wrap.
inline int Address(int i, int size, uint32_t mode) {
    switch (mode) {
    case D3DTADDRESS_CLAMP:
        return i < 0 ? 0 : i >= size ? size - 1 : i;
    case D3DTADDRESS_MIRROR: {
        // The picture runs forward, then backward, with the edge texel repeated. With size 4 the
        // period is 8: i = 5 gives 7 - 5 = 2, and i = -1 gives m = 7 and then 0.
        int period = size * 2;
        int m = ((i % period) + period) % period;
        return m < size ? m : period - 1 - m;
    }
    default:
        // The remainder of a negative number is negative in C++, hence the added size: i = -1 with
        // size 4 gives -1, then 3.
        return ((i % size) + size) % size;
    }
}

// Reads the texture at (tu, tv), where 1.0 is a full width or height. Addressing is applied to
// whole texel indices after the floor, so coordinates outside 0..1 are allowed.
Color Sample(const Texture3D* t, float tu, float tv, bool linear, uint32_t au, uint32_t av) {
    float u = tu * t->width, v = tv * t->height;
    if (!linear) {
        int x = Address(static_cast<int>(Floor(u)), t->width, au);
        int y = Address(static_cast<int>(Floor(v)), t->height, av);
        return Texel(t, x, y);
    }
    // Texel centres lie at half coordinates, so the shift makes the fraction a distance between
    // centres. With width 4, tu = 0.25 gives u = 1.0, then 0.5: texels 0 and 1 are mixed half and
    // half.
    u -= 0.5f;
    v -= 0.5f;
    float fu = Floor(u), fv = Floor(v);
    float wx = u - fu, wy = v - fv;
    int x0 = Address(static_cast<int>(fu), t->width, au);
    // The neighbour is addressed on its own and not taken as x0 + 1: when wrapping, the texel to
    // the right of the last column is column 0.
    int x1 = Address(static_cast<int>(fu) + 1, t->width, au);
    int y0 = Address(static_cast<int>(fv), t->height, av);
    int y1 = Address(static_cast<int>(fv) + 1, t->height, av);
    Color a = Texel(t, x0, y0), b = Texel(t, x1, y0), c = Texel(t, x0, y1), d = Texel(t, x1, y1);
    auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - wx) + pb * wx) * (1 - wy) + (pc * (1 - wx) + pd * wx) * wy;
    };
    // Alpha is filtered like the colours, so it takes values between 0 and 1 at the border of
    // opaque and transparent texels, which gives blended figures soft edges.
    return Color{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                 mix(a.a, b.a, c.a, d.a)};
}

// Sample() for linear filtering and clamped addressing, the texels read
// straight from the table (the one-pixel form of the figure rows).
[[gnu::always_inline]] inline Color SampleLinearClamp(const Texture3D* t, float tu, float tv) {
    // Must give the same result as Sample() with linear filtering and clamping, because
    // DrawTriangle swaps one for the other on the fast path. A change to the weights or the
    // rounding belongs in both.
    float u = tu * t->width, v = tv * t->height;
    u -= 0.5f;
    v -= 0.5f;
    float fu = Floor(u), fv = Floor(v);
    float wx = u - fu, wy = v - fv;
    auto clamp = [](int i, int size) { return i < 0 ? 0 : i >= size ? size - 1 : i; };
    int x0 = clamp(static_cast<int>(fu), t->width);
    int x1 = clamp(static_cast<int>(fu) + 1, t->width);
    int y0 = clamp(static_cast<int>(fv), t->height);
    int y1 = clamp(static_cast<int>(fv) + 1, t->height);
    const uint8_t* row0 = &t->pixels[static_cast<size_t>(y0) * t->pitch];
    const uint8_t* row1 = &t->pixels[static_cast<size_t>(y1) * t->pitch];
    auto texel = [](const uint8_t* row, int x) {
        uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
        return Color{Tables.texel[(v >> 10) & 31], Tables.texel[(v >> 5) & 31],
                     Tables.texel[v & 31], (v & 0x8000) ? 1.0f : 0.0f};
    };
    Color a = texel(row0, x0), b = texel(row0, x1), c = texel(row1, x0), d = texel(row1, x1);
    auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - wx) + pb * wx) * (1 - wy) + (pc * (1 - wx) + pd * wx) * wy;
    };
    return Color{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                 mix(a.a, b.a, c.a, d.a)};
}

// Gives the factor by which a source or destination colour is multiplied, channel by channel; s is
// the pixel after texturing, d the one on the surface. The two BOTH modes yield just the source's
// factor here, and DrawTriangle sets the matching destination mode itself.
Color BlendFactor(uint32_t f, const Color& s, const Color& d) {
    switch (f) {
    case D3DBLEND_ZERO:
        return Color{0, 0, 0, 0};
    case D3DBLEND_SRCCOLOR:
        return s;
    case D3DBLEND_INVSRCCOLOR:
        return Color{1 - s.r, 1 - s.g, 1 - s.b, 1 - s.a};
    case D3DBLEND_SRCALPHA:
    case D3DBLEND_BOTHSRCALPHA:
        return Color{s.a, s.a, s.a, s.a};
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BOTHINVSRCALPHA:
        return Color{1 - s.a, 1 - s.a, 1 - s.a, 1 - s.a};
    case D3DBLEND_DESTALPHA:
        return Color{d.a, d.a, d.a, d.a};
    case D3DBLEND_INVDESTALPHA:
        return Color{1 - d.a, 1 - d.a, 1 - d.a, 1 - d.a};
    case D3DBLEND_DESTCOLOR:
        return d;
    case D3DBLEND_INVDESTCOLOR:
        return Color{1 - d.r, 1 - d.g, 1 - d.b, 1 - d.a};
    case D3DBLEND_SRCALPHASAT: {
        float v = std::min(s.a, 1 - d.a);
        return Color{v, v, v, 1};
    }
    default: // D3DBLEND_ONE and unknown values
        return Color{1, 1, 1, 1};
    }
}

// The new value is a and the stored or reference value b. An unknown function, zero included,
// passes like D3DCMP_ALWAYS.
inline bool Compare(uint32_t func, float a, float b) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return a < b;
    case D3DCMP_EQUAL:
        return a == b;
    case D3DCMP_LESSEQUAL:
        return a <= b;
    case D3DCMP_GREATER:
        return a > b;
    case D3DCMP_NOTEQUAL:
        return a != b;
    case D3DCMP_GREATEREQUAL:
        return a >= b;
    default:
        return true;
    }
}

// Only the low four bits of arg choose the source, and whatever is not the texture reads the
// diffuse colour. D3DTA_CURRENT thus means diffuse, which is right for the first and only stage.
float Argument(uint32_t arg, const Color& diffuse, const Color& tex, int channel) {
    const Color& c = (arg & 0xF) == D3DTA_TEXTURE ? tex : diffuse;
    float v = channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
    return v;
}

// D3DTOP_MODULATE is handled by the default case, together with unknown operations. A plain
// product of values in 0..1 cannot exceed 1, whereas the doubled, quadrupled and added forms can
// and are saturated.
float Operation(uint32_t op, float a1, float a2, float current) {
    switch (op) {
    case D3DTOP_DISABLE:
        return current;
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE2X:
        return Saturate(a1 * a2 * 2);
    case D3DTOP_MODULATE4X:
        return Saturate(a1 * a2 * 4);
    case D3DTOP_ADD:
        return Saturate(a1 + a2);
    default:
        return a1 * a2;
    }
}

// Edge function: positive on the inner side of a clockwise (on screen)
// triangle.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    // With a triangle's third corner as the point this is twice its signed area: (0,0), (10,0),
    // (0,10) gives 10 * 10 - 0 = 100. DrawTriangle uses that value both for the winding and to
    // scale the weights.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The top-left rule: a pixel on an edge belongs to the triangle only when the
// edge is a top edge or a left edge.
bool TopLeft(float ax, float ay, float bx, float by) {
    // Expects the edge in clockwise order on screen, where a top edge runs right and a left edge
    // runs up. Two triangles that share an edge walk it in opposite directions, so exactly one of
    // them owns the pixels on it and blending leaves neither a gap nor a double line.
    return (ay == by && bx > ax) || by < ay;
}

// A fresh z-buffer holds the far plane everywhere.
PIXEL_LOOP void FillDepth(float* depth, size_t count) {
    for (size_t i = 0; i < count; ++i)
        depth[i] = 1.0f;
}

// Writes row y's owed clear, if any.
void SettleRow(ZBuffer3D* z, int y) {
    // The flag makes repeated calls cheap, since each triangle asks again for its rows. Only the
    // columns of the noted clear are filled; depths outside them stay. anyOwed is left set, so it
    // may be true when no row is owing any more.
    if (!z->owed[static_cast<size_t>(y)]) return;
    z->owed[static_cast<size_t>(y)] = 0;
    float* row = z->depth.data() + static_cast<size_t>(y) * static_cast<size_t>(z->width);
    std::fill(row + z->owedLeft, row + z->owedRight, z->owedDepth);
}

// Rasterises one triangle with the device's present state: cull, clip to a pixel box, set up the
// edges, then test and shade pixel by pixel or hand rows to DrawFigureRow.
void DrawTriangle(PlatformDevice3D* dev, const D3DTLVERTEX& v0, const D3DTLVERTEX& v1,
                  const D3DTLVERTEX& v2) {
    float area = Edge(v0.sx, v0.sy, v1.sx, v1.sy, v2.sx, v2.sy);
    // A zero area would be a divisor below, and a coordinate that is infinite or not a number
    // shows up here as a non-finite area.
    if (area == 0.0f || !std::isfinite(area)) return;
    uint32_t cull = dev->renderStates[D3DRENDERSTATE_CULLMODE];
    // On screen (y down) a positive area is clockwise.
    if (cull == D3DCULL_CW && area > 0) return;
    // SetDefaults chooses this mode, so triangles that run counterclockwise on screen vanish until
    // the state is changed. A value other than the two tested culls nothing.
    if (cull == D3DCULL_CCW && area < 0) return;
    const D3DTLVERTEX* a = &v0;
    const D3DTLVERTEX* b = &v1;
    const D3DTLVERTEX* c = &v2;
    // Swapping two corners makes every triangle clockwise, so that the inside has all three edge
    // values at zero or above. It must follow the culling, which needs the original sign.
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    PlatformSurface* t = dev->target;
    // The box is half open, with maxX and maxY one past the last pixel, and is the overlap of
    // viewport, target and the triangle's bounds.
    int minX = std::max<int>(dev->viewport.dwX, 0);
    int minY = std::max<int>(dev->viewport.dwY, 0);
    int maxX = std::min<int>(static_cast<int>(dev->viewport.dwX + dev->viewport.dwWidth), t->width);
    int maxY =
        std::min<int>(static_cast<int>(dev->viewport.dwY + dev->viewport.dwHeight), t->height);
    float fx0 = std::floor(std::min({a->sx, b->sx, c->sx}));
    float fy0 = std::floor(std::min({a->sy, b->sy, c->sy}));
    float fx1 = std::ceil(std::max({a->sx, b->sx, c->sx}));
    float fy1 = std::ceil(std::max({a->sy, b->sy, c->sy}));
    // A triangle wholly outside leaves here, before the surface is marked as written.
    if (fx0 > maxX || fy0 > maxY || fx1 < minX || fy1 < minY) return;
    minX = std::max(minX, static_cast<int>(fx0));
    minY = std::max(minY, static_cast<int>(fy0));
    maxX = std::min(maxX, static_cast<int>(fx1) + 1);
    maxY = std::min(maxY, static_cast<int>(fy1) + 1);
    // Marked once for the whole box, which may be larger than the pixels finally drawn.
    MarkSurfaceWritten(t, {minX, minY, maxX, maxY});

    const uint32_t* rs = dev->renderStates;
    const uint32_t* ts = dev->stageStates;
    const Texture3D* tex = dev->texture;
    bool linear = false;
    if (tex) {
        // Magnification or minification, from the texels each pixel covers.
        float du1 = (b->tu - a->tu) * tex->width, dv1 = (b->tv - a->tv) * tex->height;
        float du2 = (c->tu - a->tu) * tex->width, dv2 = (c->tv - a->tv) * tex->height;
        // Twice the triangle's area in texels, to match area, which is twice its area in pixels.
        // Half of a 64 x 64 texture on half of a 32 x 32 square compares 4096 with 1024, so the
        // minification filter is used.
        float texArea = std::fabs(du1 * dv2 - dv1 * du2);
        uint32_t filter = texArea > area ? ts[D3DTSS_MINFILTER] : ts[D3DTSS_MAGFILTER];
        linear = filter == D3DTFG_LINEAR;
    }
    uint32_t addressU = ts[D3DTSS_ADDRESSU], addressV = ts[D3DTSS_ADDRESSV];
    bool zTest = dev->zbuffer && rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE;
    // Depth is written only while the test is on: with ZENABLE off, ZWRITEENABLE has no effect.
    bool zWrite = zTest && rs[D3DRENDERSTATE_ZWRITEENABLE];
    bool blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    bool alphaTest = rs[D3DRENDERSTATE_ALPHATESTENABLE] != 0;
    bool specular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
    // Dithering is kept to the 16-bit layouts, whose channels have 5 or 6 bits.
    bool dither = rs[D3DRENDERSTATE_DITHERENABLE] != 0 && BytesPerPixel(t->layout) == 2;
    uint32_t srcBlend = rs[D3DRENDERSTATE_SRCBLEND], dstBlend = rs[D3DRENDERSTATE_DESTBLEND];
    // These source modes fix the destination factor too and override D3DRENDERSTATE_DESTBLEND. As
    // srcBlend keeps its value, such a triangle takes the general loop, not the fast one.
    if (srcBlend == D3DBLEND_BOTHSRCALPHA) dstBlend = D3DBLEND_INVSRCALPHA;
    if (srcBlend == D3DBLEND_BOTHINVSRCALPHA) dstBlend = D3DBLEND_SRCALPHA;

    Color ca = FromArgb(a->color), cb = FromArgb(b->color), cc = FromArgb(c->color);
    Color sa = FromArgb(a->specular), sb = FromArgb(b->specular), sc = FromArgb(c->specular);
    // Edge 0 runs from b to c, edge 1 from c to a and edge 2 from a to b. Each lies opposite the
    // corner whose weight it gives, and from, to, dx, dy and the w values keep this order.
    bool tlA = TopLeft(b->sx, b->sy, c->sx, c->sy);
    bool tlB = TopLeft(c->sx, c->sy, a->sx, a->sy);
    bool tlC = TopLeft(a->sx, a->sy, b->sx, b->sy);
    const D3DTLVERTEX* from[3] = {b, c, a};
    const D3DTLVERTEX* to[3] = {c, a, b};
    float dx[3], dy[3];
    for (int e = 0; e < 3; ++e) {
        dx[e] = to[e]->sx - from[e]->sx;
        dy[e] = to[e]->sy - from[e]->sy;
    }
    uint32_t zFunc = rs[D3DRENDERSTATE_ZFUNC];
    uint32_t alphaFunc = rs[D3DRENDERSTATE_ALPHAFUNC];
    // Stays on the 0..255 scale; the pixel's alpha is multiplied by 255 when the two are compared.
    float alphaRef = static_cast<float>(rs[D3DRENDERSTATE_ALPHAREF] & 255);
    uint32_t colorOp = ts[D3DTSS_COLOROP], alphaOp = ts[D3DTSS_ALPHAOP];
    uint32_t colorArg1 = ts[D3DTSS_COLORARG1], colorArg2 = ts[D3DTSS_COLORARG2];
    uint32_t alphaArg1 = ts[D3DTSS_ALPHAARG1], alphaArg2 = ts[D3DTSS_ALPHAARG2];
    float* depth = zTest ? dev->zbuffer->depth.data() : nullptr;
    size_t depthPitch = zTest ? static_cast<size_t>(dev->zbuffer->width) : 0;
    // The figures' combination (texture times diffuse, the texture's alpha,
    // blended by it, filtered and clamped) has its own loop, chosen here once,
    // with the same arithmetic as the general one.
    bool fast = tex && linear && addressU == D3DTADDRESS_CLAMP && addressV == D3DTADDRESS_CLAMP &&
                colorOp == D3DTOP_MODULATE && (colorArg1 & 0xF) == D3DTA_TEXTURE &&
                (colorArg2 & 0xF) != D3DTA_TEXTURE && alphaOp == D3DTOP_SELECTARG1 &&
                (alphaArg1 & 0xF) == D3DTA_TEXTURE && !specular && !alphaTest && blend &&
                srcBlend == D3DBLEND_SRCALPHA && dstBlend == D3DBLEND_INVSRCALPHA;
    FigureTriangle rows;
    // The four-wide rows are a further choice within the fast case. When they are switched off or
    // not available, the same triangle goes through the one-pixel fast loop.
    bool fourWide = fast && UseFourPixelRows && FigureRowsAvailable();
    if (fourWide) {
        const D3DTLVERTEX* v[3] = {a, b, c};
        bool onEdgeInside[3] = {tlA, tlB, tlC};
        for (int e = 0; e < 3; ++e) {
            rows.dy[e] = Lanes(dy[e]);
            rows.originX[e] = Lanes(from[e]->sx);
            rows.onEdgeOutside[e] = !onEdgeInside[e];
            rows.z[e] = Lanes(v[e]->sz);
            rows.rhw[e] = Lanes(v[e]->rhw);
            rows.tu[e] = Lanes(v[e]->tu);
            rows.tv[e] = Lanes(v[e]->tv);
        }
        const Color* diffuse[3] = {&ca, &cb, &cc};
        // The diffuse alpha is not passed on, since this combination takes its alpha from the
        // texture alone.
        for (int e = 0; e < 3; ++e) {
            rows.red[e] = Lanes(diffuse[e]->r);
            rows.green[e] = Lanes(diffuse[e]->g);
            rows.blue[e] = Lanes(diffuse[e]->b);
        }
        rows.area = Lanes(area);
        rows.texture = tex;
        rows.target = t;
        rows.dither = dither;
        rows.depth = depth;
        rows.depthPitch = depthPitch;
        rows.depthWrite = zWrite;
        rows.depthFunc = zFunc;
    }
    // Compiled once for each value of Fast, so the choice between the loops costs nothing per
    // pixel.
    auto raster = [&]<bool Fast>() {
        for (int y = minY; y < maxY; ++y) {
            // Must come before any depth of the row is read, or the test would see values from
            // before the clear. Rows no triangle reaches stay owing and cost nothing.
            if (zTest) SettleRow(dev->zbuffer, y);
            float py = static_cast<float>(y);
            // Each edge's term of the row, then the columns that can be inside.
            // The columns come from the edges' crossings of the row, widened by
            // more than the rounding of the per-pixel test can move them, so that
            // the exact test below still decides every pixel it decided before.
            float rowTerm[3];
            // Both ends are inclusive and start at the box; the edges can only narrow them.
            double lo = minX, hi = maxX - 1;
            for (int e = 0; e < 3; ++e) {
                rowTerm[e] = dx[e] * (py - from[e]->sy);
                // A horizontal edge has no crossing to divide out. Whether the row lies on its
                // inner side is left to the per-pixel test.
                if (dy[e] == 0.0f) continue;
                double d = dy[e];
                // The x at which the edge function is zero on this row. For an edge from (10,0) to
                // (0,10) at y = 5, rowTerm is -10 * 5 = -50 and d is 10, giving 10 - 5 = 5.
                double cross = from[e]->sx + rowTerm[e] / d;
                double slack = 2.0 + 1e-6 *
                                         (std::fabs(rowTerm[e]) +
                                          std::fabs(d) * (std::fabs(from[e]->sx) + maxX + 1.0)) /
                                         std::fabs(d);
                // The edge function falls with x where the edge runs down.
                if (d > 0)
                    hi = std::min(hi, cross + slack);
                else
                    lo = std::max(lo, cross - slack);
            }
            if (!(lo <= hi)) continue;
            // Rounding outward cannot leave the box, because lo is at least minX and hi at most
            // maxX - 1: with maxX = 10, hi = 8.3 gives x1 = 9 + 1 = 10, one past the last column.
            int x0 = static_cast<int>(std::floor(lo));
            int x1 = static_cast<int>(std::ceil(hi)) + 1;
            if constexpr (Fast) {
                if (fourWide) {
                    DrawFigureRow(rows, y, x0, x1, rowTerm);
                    continue;
                }
            }
            for (int x = x0; x < x1; ++x) {
                float px = static_cast<float>(x);
                // For a(0,0), b(10,0), c(0,10) and pixel (2,3) the values are 50, 20 and 30. They
                // add up to area, here 100, so dividing by it gives weights 0.5, 0.2 and 0.3 that
                // sum to 1 and lead back to the point (2,3).
                float w0 = rowTerm[0] - dy[0] * (px - b->sx);
                float w1 = rowTerm[1] - dy[1] * (px - c->sx);
                float w2 = rowTerm[2] - dy[2] * (px - a->sx);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // A value of exactly zero means the pixel lies on that edge, and then it is kept
                // only for a top or left edge.
                if ((w0 == 0 && !tlA) || (w1 == 0 && !tlB) || (w2 == 0 && !tlC)) continue;
                w0 /= area;
                w1 /= area;
                w2 /= area;
                float z = w0 * a->sz + w1 * b->sz + w2 * c->sz;
                size_t zi = 0;
                if (zTest) {
                    zi = static_cast<size_t>(y) * depthPitch + x;
                    // Tested before texturing, so a hidden pixel costs no texel reads.
                    if (!Compare(zFunc, z, depth[zi])) continue;
                }
                // Colours are mixed linearly on screen, as z is; only the texture coordinates get
                // the perspective correction below.
                Color diffuse{w0 * ca.r + w1 * cb.r + w2 * cc.r, w0 * ca.g + w1 * cb.g + w2 * cc.g,
                              w0 * ca.b + w1 * cb.b + w2 * cc.b, w0 * ca.a + w1 * cb.a + w2 * cc.a};
                Color texel{1, 1, 1, 1};
                if (tex) {
                    // Coordinates times rhw run evenly across the screen where the coordinates
                    // themselves do not, so the quotient restores perspective. Halfway between tu
                    // = 0, rhw = 1 and tu = 1, rhw = 0.5 the sums are 0.25 and 0.75, giving tu =
                    // 0.33 and not 0.5.
                    float q = w0 * a->rhw + w1 * b->rhw + w2 * c->rhw;
                    float tu = w0 * a->tu * a->rhw + w1 * b->tu * b->rhw + w2 * c->tu * c->rhw;
                    float tv = w0 * a->tv * a->rhw + w1 * b->tv * b->rhw + w2 * c->tv * c->rhw;
                    if (q != 0.0f) {
                        tu /= q;
                        tv /= q;
                    }
                    if constexpr (Fast)
                        texel = SampleLinearClamp(tex, tu, tv);
                    else
                        texel = Sample(tex, tu, tv, linear, addressU, addressV);
                }
                if constexpr (Fast) {
                    Color s{texel.r * diffuse.r, texel.g * diffuse.g, texel.b * diffuse.b, texel.a};
                    Color d = ReadTarget(t, x, y);
                    float keep = 1 - s.a;
                    Color out{Saturate(s.r * s.a + d.r * keep), Saturate(s.g * s.a + d.g * keep),
                              Saturate(s.b * s.a + d.b * keep), 1};
                    WriteTarget(t, x, y, out, dither);
                    // Without an alpha test on this path, depth is stored even where the texel is
                    // fully transparent.
                    if (zWrite) depth[zi] = z;
                    continue;
                }
                // A stage without a texture reads its texture argument as opaque
                // white, so an untextured quad shows its diffuse colour.
                Color s = diffuse;
                {
                    for (int ch = 0; ch < 3; ++ch) {
                        float v = Operation(colorOp, Argument(colorArg1, diffuse, texel, ch),
                                            Argument(colorArg2, diffuse, texel, ch),
                                            ch == 0   ? diffuse.r
                                            : ch == 1 ? diffuse.g
                                                      : diffuse.b);
                        (ch == 0 ? s.r : ch == 1 ? s.g : s.b) = v;
                    }
                    s.a = Operation(alphaOp, Argument(alphaArg1, diffuse, texel, 3),
                                    Argument(alphaArg2, diffuse, texel, 3), diffuse.a);
                }
                // Added after the texture stage and before blending, so a highlight is not tinted
                // by the texture but is still weighted by the blend factors. The alpha is left as
                // it was.
                if (specular) {
                    s.r = Saturate(s.r + w0 * sa.r + w1 * sb.r + w2 * sc.r);
                    s.g = Saturate(s.g + w0 * sa.g + w1 * sb.g + w2 * sc.g);
                    s.b = Saturate(s.b + w0 * sa.b + w1 * sb.b + w2 * sc.b);
                }
                // A rejected pixel leaves both colour and depth untouched, which lets cut-out
                // shapes show what is drawn behind them later.
                if (alphaTest && !Compare(alphaFunc, s.a * 255.0f, alphaRef)) continue;
                Color out = s;
                if (blend) {
                    // The target is read only when blending; otherwise the shaded colour replaces
                    // it outright.
                    Color d = ReadTarget(t, x, y);
                    Color f = BlendFactor(srcBlend, s, d), g = BlendFactor(dstBlend, s, d);
                    out = Color{Saturate(s.r * f.r + d.r * g.r), Saturate(s.g * f.g + d.g * g.g),
                                Saturate(s.b * f.b + d.b * g.b), 1};
                }
                WriteTarget(t, x, y, out, dither);
                if (zWrite) depth[zi] = z;
            }
        }
    };
    if (fast)
        raster.template operator()<true>();
    else
        raster.template operator()<false>();
}

// States not named here stay zero, which leaves blending, alpha test, specular and dithering off.
// With the depth test off as well, a new device simply overwrites the target.
void SetDefaults(PlatformDevice3D* d) {
    std::memset(d->renderStates, 0, sizeof d->renderStates);
    std::memset(d->stageStates, 0, sizeof d->stageStates);
    uint32_t* rs = d->renderStates;
    rs[D3DRENDERSTATE_ZENABLE] = D3DZB_FALSE;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRENDERSTATE_LIGHTING] = 1;
    uint32_t* ts = d->stageStates;
    ts[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ADDRESS] = ts[D3DTSS_ADDRESSU] = ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ts[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    ts[D3DTSS_MINFILTER] = D3DTFN_POINT;
    ts[D3DTSS_MIPFILTER] = 1;
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    d->world = d->view = d->projection = identity;
}

// A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8. Zero
// would pass that test, hence v > 0.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

const Device3DType IID_IDirect3DTnLHalDevice =
    MakeType(0xF5049E78, 0x4861, 0x11D2, 0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8);
const Device3DType IID_IDirect3DHALDevice =
    MakeType(0x84E63DE0, 0x46AA, 0x11CF, 0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E);
const Device3DType IID_IDirect3DRGBDevice =
    MakeType(0xA4665C60, 0x2673, 0x11CF, 0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56);
const Device3DType IID_IDirect3DRefDevice =
    MakeType(0x50936643, 0x13E9, 0x11D1, 0x89, 0xAA, 0x00, 0xA0, 0xC9, 0x05, 0x41, 0x29);
const Device3DType IID_IDirect3DMMXDevice =
    MakeType(0x881949A1, 0xD6F3, 0x11D0, 0x89, 0xAB, 0x00, 0xA0, 0xC9, 0x05, 0x41, 0x29);

bool SameDevice3DType(const Device3DType& a, const Device3DType& b) {
    return std::memcmp(a.bytes, b.bytes, 16) == 0;
}

// The two HAL types are known but refused, so CreateDevice3D returns null for them.
bool Device3DTypeAvailable(const Device3DType& type) {
    return SameDevice3DType(type, IID_IDirect3DRGBDevice) ||
           SameDevice3DType(type, IID_IDirect3DRefDevice) ||
           SameDevice3DType(type, IID_IDirect3DMMXDevice);
}

// The caller releases the result with DestroyDevice3D. The device holds a pointer to target, which
// must outlive its use, and starts with a viewport over the whole surface.
PlatformDevice3D* CreateDevice3D(const Device3DType& type, PlatformSurface* target) {
    if (!target || !Device3DTypeAvailable(type)) return nullptr;
    auto* d = new PlatformDevice3D;
    d->type = type;
    d->target = target;
    d->viewport = D3DVIEWPORT7{
        0,    0,   static_cast<uint32_t>(target->width), static_cast<uint32_t>(target->height),
        0.0f, 1.0f};
    SetDefaults(d);
    const PlatformOptions& o = PlatformStartOptions();
    // This capability is for callers to read; DrawTriangle does not consult it.
    d->rasterCaps = o.deviceNeedsNoZBuffer ? D3DPRASTERCAPS_ZBUFFERLESSHSR : 0;
    return d;
}

void DestroyDevice3D(PlatformDevice3D* device) {
    delete device;
}

// A depth of 0 asks for both formats, 16 or 32 for that one, and another number gives an empty
// list.
std::vector<Device3DPixelFormat> Device3DZBufferFormats(const PlatformDevice3D* device, int depth) {
    std::vector<Device3DPixelFormat> out;
    if (!device) return out;
    for (int bits : {16, 32}) {
        if (depth && bits != depth) continue;
        Device3DPixelFormat f;
        f.flags = DDPF_ZBUFFER;
        f.bitCount = bits;
        out.push_back(f);
    }
    return out;
}

std::vector<Device3DPixelFormat> Device3DTextureFormats(const PlatformDevice3D* device) {
    std::vector<Device3DPixelFormat> out;
    if (!device) return out;
    // The single format offered is the one Texel decodes and CreateTexture3D accepts: one bit of
    // alpha above five each of red, green and blue.
    Device3DPixelFormat f;
    f.flags = DDPF_RGB_FORMAT | DDPF_ALPHA_PIXELS;
    f.bitCount = 16;
    f.alphaMask = 0x8000;
    f.redMask = 0x7C00;
    f.greenMask = 0x03E0;
    f.blueMask = 0x001F;
    out.push_back(f);
    return out;
}

// Depths are held as floats whichever bit count is asked for; bitCount merely records the request.
// The new buffer is really filled, with no row owing a clear.
ZBuffer3D* CreateZBuffer3D(int width, int height, const Device3DPixelFormat& format,
                           uint32_t caps) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    if (!(format.flags & DDPF_ZBUFFER) || (format.bitCount != 16 && format.bitCount != 32))
        return nullptr;
    auto* z = new ZBuffer3D;
    z->width = width;
    z->height = height;
    z->bitCount = format.bitCount;
    z->caps = caps;
    z->depth.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    FillDepth(z->depth.data(), z->depth.size());
    z->owed.assign(static_cast<size_t>(height), 0);
    return z;
}

void DestroyZBuffer3D(ZBuffer3D* zbuffer) {
    delete zbuffer;
}

// To be called before depths are read or written other than through DrawTriangle, since rows may
// still hold values from before the last clear.
void SettleZBuffer3D(ZBuffer3D* zbuffer) {
    if (!zbuffer || !zbuffer->anyOwed) return;
    for (int y = 0; y < zbuffer->height; ++y)
        SettleRow(zbuffer, y);
    zbuffer->anyOwed = false;
}

int32_t Device3DAttachZBuffer(PlatformDevice3D* device, ZBuffer3D* zbuffer) {
    // The sizes must match because DrawTriangle clips to the target alone and uses the same x and
    // y as indices into the depths.
    if (!device || !zbuffer || zbuffer->width != device->target->width ||
        zbuffer->height != device->target->height)
        return D3DERR_INVALIDCALL;
    device->zbuffer = zbuffer;
    return D3D_OK;
}

Texture3D* CreateTexture3D(int width, int height, const Device3DPixelFormat& format) {
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > 2048 || height > 2048)
        return nullptr;
    if (format.bitCount != 16 || format.alphaMask != 0x8000 || format.redMask != 0x7C00)
        return nullptr;
    auto* t = new Texture3D;
    t->width = width;
    t->height = height;
    t->pitch = width * 2;
    // Starts with all bits zero, which Texel reads as transparent black.
    t->pixels.assign(static_cast<size_t>(t->pitch) * height, 0);
    return t;
}

void DestroyTexture3D(Texture3D* texture) {
    delete texture;
}

// Returns the live pixels, in rows pitch bytes apart. The count does not block a second lock, and
// drawing does not look at it.
uint8_t* LockTexture3D(Texture3D* texture) {
    if (!texture) return nullptr;
    ++texture->lockCount;
    return texture->pixels.data();
}

void UnlockTexture3D(Texture3D* texture) {
    // A surplus unlock is ignored, so the count never goes below zero.
    if (texture && texture->lockCount > 0) --texture->lockCount;
}

int32_t Device3DSetViewport(PlatformDevice3D* device, const D3DVIEWPORT7& vp) {
    if (!device) return D3DERR_VIEWPORTHASNODEVICE;
    // Added in 64 bits because a 32-bit sum could wrap: dwX = 0xFFFFFFFF with dwWidth = 2 would
    // come out as 1 and pass. A refused viewport leaves the old one in force.
    if (vp.dwWidth == 0 || vp.dwHeight == 0 ||
        static_cast<uint64_t>(vp.dwX) + vp.dwWidth > static_cast<uint64_t>(device->target->width) ||
        static_cast<uint64_t>(vp.dwY) + vp.dwHeight > static_cast<uint64_t>(device->target->height))
        return D3DERR_INVALIDCALL;
    device->viewport = vp;
    return D3D_OK;
}

// The matrices are stored for Device3DGetTransform; DrawTriangle applies none of them, as its
// vertices are already in screen coordinates.
int32_t Device3DSetTransform(PlatformDevice3D* device, uint32_t state, const D3DMATRIX& matrix) {
    if (!device) return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTRANSFORMSTATE_WORLD:
        device->world = matrix;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        device->view = matrix;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        device->projection = matrix;
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

int32_t Device3DGetTransform(const PlatformDevice3D* device, uint32_t state, D3DMATRIX* matrix) {
    if (!device || !matrix) return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTRANSFORMSTATE_WORLD:
        *matrix = device->world;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        *matrix = device->view;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        *matrix = device->projection;
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

// The index is checked but not the value: an unknown one is kept and falls to the default case
// where it is used.
int32_t Device3DSetRenderState(PlatformDevice3D* device, uint32_t state, uint32_t value) {
    if (!device || state >= D3DRENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    device->renderStates[state] = value;
    return D3D_OK;
}

int32_t Device3DSetTextureStageState(PlatformDevice3D* device, uint32_t stage, uint32_t state,
                                     uint32_t value) {
    if (!device || stage != 0 || state >= D3DTSS_COUNT) return D3DERR_INVALIDCALL;
    device->stageStates[state] = value;
    // D3DTSS_ADDRESS sets both directions at once.
    if (state == D3DTSS_ADDRESS)
        device->stageStates[D3DTSS_ADDRESSU] = device->stageStates[D3DTSS_ADDRESSV] = value;
    return D3D_OK;
}

// Null selects untextured drawing. The pointer is kept, so the texture must stay alive while it is
// selected, and changes to its pixels show in later triangles.
int32_t Device3DSetTexture(PlatformDevice3D* device, uint32_t stage, const Texture3D* texture) {
    if (!device || stage != 0) return D3DERR_INVALIDCALL;
    device->texture = texture;
    return D3D_OK;
}

// Clears the viewport and not the whole target, and does not need an open scene. The colour is
// filled at once, the depth merely noted.
int32_t Device3DClear(PlatformDevice3D* device, uint32_t flags, uint32_t color, float z) {
    if (!device) return D3DERR_INVALIDCALL;
    const D3DVIEWPORT7& vp = device->viewport;
    PlatformRect r{static_cast<int32_t>(vp.dwX), static_cast<int32_t>(vp.dwY),
                   static_cast<int32_t>(vp.dwX + vp.dwWidth),
                   static_cast<int32_t>(vp.dwY + vp.dwHeight)};
    if (flags & D3DCLEAR_TARGET) {
        // The colour is converted once, at the viewport's corner, and filled.
        WriteTarget(device->target, r.left, r.top, FromArgb(color), false);
        FillSurface(device->target, &r, SurfacePixel(device->target, r.left, r.top));
    }
    if ((flags & D3DCLEAR_ZBUFFER) && device->zbuffer && r.bottom > r.top) {
        // Rows still owing another clear get it now, unless this one
        // replaces it exactly.
        ZBuffer3D* zb = device->zbuffer;
        // One record of columns and depth serves all owing rows, so a differing clear must settle
        // them first. If columns 0..640 are owed and the next clear covers 0..320, overwriting the
        // record would lose the right half.
        if (zb->anyOwed && (zb->owedLeft != r.left || zb->owedRight != r.right ||
                            std::memcmp(&zb->owedDepth, &z, sizeof z) != 0))
            SettleZBuffer3D(zb);
        zb->owedLeft = r.left;
        zb->owedRight = r.right;
        zb->owedDepth = z;
        zb->anyOwed = true;
        // Rows settled since the last clear are marked again, while owing rows outside the
        // viewport keep their mark and the same record.
        std::fill(zb->owed.begin() + r.top, zb->owed.begin() + r.bottom, 1);
    }
    return D3D_OK;
}

// Touches nothing but the flag that Device3DDrawPrimitive checks; scenes do not nest.
int32_t Device3DBeginScene(PlatformDevice3D* device) {
    if (!device) return D3DERR_INVALIDCALL;
    if (device->inScene) return D3DERR_SCENE_IN_SCENE;
    device->inScene = true;
    return D3D_OK;
}

int32_t Device3DEndScene(PlatformDevice3D* device) {
    if (!device) return D3DERR_INVALIDCALL;
    if (!device->inScene) return D3DERR_SCENE_NOT_IN_SCENE;
    device->inScene = false;
    return D3D_OK;
}

void Device3DUseFourPixelRows(bool use) {
    UseFourPixelRows = use;
}

int32_t Device3DDrawPrimitive(PlatformDevice3D* device, uint32_t primitive, uint32_t fvf,
                              const D3DTLVERTEX* v, uint32_t count, uint32_t) {
    if (!device || !v || fvf != D3DFVF_TLVERTEX) return D3DERR_INVALIDCALL;
    if (!device->inScene) return D3DERR_SCENE_NOT_IN_SCENE;
    switch (primitive) {
    case D3DPT_TRIANGLELIST:
        // Written as i + 2 < count because count - 2 would wrap for fewer than two vertices.
        // Left-over vertices are ignored: 7 of them make two triangles.
        for (uint32_t i = 0; i + 2 < count; i += 3)
            DrawTriangle(device, v[i], v[i + 1], v[i + 2]);
        return D3D_OK;
    case D3DPT_TRIANGLESTRIP:
        // Every second triangle of a strip is taken in the other order, so
        // that all of them keep the winding of the first.
        for (uint32_t i = 0; i + 2 < count; ++i) {
            if (i & 1)
                DrawTriangle(device, v[i + 1], v[i], v[i + 2]);
            else
                DrawTriangle(device, v[i], v[i + 1], v[i + 2]);
        }
        return D3D_OK;
    case D3DPT_TRIANGLEFAN:
        // Every triangle shares v[0], so 5 vertices make three: (0,1,2), (0,2,3) and (0,3,4).
        for (uint32_t i = 1; i + 1 < count; ++i)
            DrawTriangle(device, v[0], v[i], v[i + 1]);
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}
