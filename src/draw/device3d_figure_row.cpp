// device3d_figure_row.cpp: figure rows four pixels at a time, in SSE2.
//
// A lane is one pixel. Every lane takes the one-pixel loop's operations in
// its order (no fused or reordered arithmetic), divisions stay divisions and
// the channel tables' entries are computed by the divisions that made them,
// so a row comes out bit for bit as the one-pixel loop draws it. Lanes that
// fail the edge or depth test compute along but write nothing.
#include "draw/device3d_figure_row.h"

#include <algorithm>

#include "draw/device3d_pixels.h"
#include "platform/picture.h"

#if defined(__SSE2__)
#include <emmintrin.h>

using namespace device3d_pixels;

namespace {

// _mm_load_ps needs a 16-byte aligned address, which the alignas in FigureLanes provides.
__m128 Load(const FigureLanes& l) {
    return _mm_load_ps(l.v);
}

// a in the lanes of mask, b in the others.
__m128 Select(__m128 mask, __m128 a, __m128 b) {
    // Works bit by bit, so each lane of mask has to be all ones or all zeros, as the SSE compares
    // leave it.
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

__m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Floor() in each lane: outside +-2^30 (where every float is whole, or not a
// number) the value is its own floor.
__m128 Floor4(__m128 v) {
    // Both compares are false for a value that is not a number, so such a lane falls to v in the
    // last Select, and its meaningless integer conversion is dropped.
    __m128 inRange = _mm_and_ps(_mm_cmpgt_ps(v, _mm_set1_ps(-1073741824.0f)),
                                _mm_cmplt_ps(v, _mm_set1_ps(1073741824.0f)));
    __m128i i = _mm_cvttps_epi32(v);
    // Truncation goes towards zero, which is one too high for negative fractions. The compare mask
    // read as an integer is -1, so adding it corrects those lanes: -1.25 truncates to -1, -1 >
    // -1.25 holds, and the result is -2.
    i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), v)));
    return Select(inRange, _mm_cvtepi32_ps(i), v);
}

__m128 Saturate4(__m128 v) {
    __m128 one = _mm_set1_ps(1.0f);
    // Compares and selects rather than min and max: a lane that is not a number fails both
    // compares and passes through unchanged, as in Saturate().
    return Select(_mm_cmplt_ps(v, _mm_setzero_ps()), _mm_setzero_ps(),
                  Select(_mm_cmpgt_ps(v, one), one, v));
}

// A texel index clamped to 0..last.
__m128i Clamp4(__m128i i, __m128i last) {
    // Negative lanes are cleared to 0 by the final andnot. With last = 63, -1 gives 0 and 64 gives
    // 63. A float too large to convert arrives as the lowest integer and so also ends at 0.
    __m128i negative = _mm_cmplt_epi32(i, _mm_setzero_si128());
    return _mm_andnot_si128(negative, Select(_mm_cmpgt_epi32(i, last), last, i));
}

// One 5-bit channel of 1-5-5-5 texels as 0..1, widened to 8 bits first.
template <int Shift> __m128 TexelChannel(__m128i texels) {
    __m128i c = _mm_and_si128(_mm_srli_epi32(texels, Shift), _mm_set1_epi32(31));
    // Copies the top three bits into the low ones so that full scale stays full: 31 becomes 248 |
    // 7 = 255, and 16 becomes 128 | 4 = 132. This is the same sum as in Tables.texel.
    __m128i wide = _mm_or_si128(_mm_slli_epi32(c, 3), _mm_srli_epi32(c, 2));
    return _mm_div_ps(_mm_cvtepi32_ps(wide), _mm_set1_ps(255.0f));
}

__m128 TexelAlpha(__m128i texels) {
    __m128i bit = _mm_set1_epi32(0x8000);
    // Bit 15 becomes a mask over the whole lane, and that mask keeps or clears the bits of 1.0f,
    // so alpha is exactly 1 or 0 before filtering.
    __m128i set = _mm_cmpeq_epi32(_mm_and_si128(texels, bit), bit);
    return _mm_and_ps(_mm_castsi128_ps(set), _mm_set1_ps(1.0f));
}

// A byte of each lane as 0..1.
template <int Shift> __m128 TargetChannel(__m128i pixels) {
    __m128i c = _mm_and_si128(_mm_srli_epi32(pixels, Shift), _mm_set1_epi32(255));
    return _mm_div_ps(_mm_cvtepi32_ps(c), _mm_set1_ps(255.0f));
}

__m128i TargetByte(__m128 v) {
    // Adding 0.5 before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The mask
    // afterwards keeps a lane from spilling into the neighbouring channels when the bytes are
    // shifted together.
    __m128i b = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    return _mm_and_si128(b, _mm_set1_epi32(255));
}

// The 16-bit layouts: 5-6-5 when Green6, else 5-5-5. Lanes hold a pixel
// each in their low 16 bits.
template <bool Green6> void Read16(__m128i pixels, __m128* r, __m128* g, __m128* b) {
    // Only red's shift and green's width differ between the layouts; green starts at bit 5 and
    // blue at bit 0 in both.
    constexpr int redShift = Green6 ? 11 : 10;
    const __m128i five = _mm_set1_epi32(31), green = _mm_set1_epi32(Green6 ? 63 : 31);
    const __m128 five255 = _mm_set1_ps(31.0f), green255 = _mm_set1_ps(Green6 ? 63.0f : 31.0f);
    *r =
        _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, redShift), five)), five255);
    *g = _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 5), green)), green255);
    *b = _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(pixels, five)), five255);
}

// Quantise() in each lane; threshold holds each lane's dither fraction.
template <int MaxValue> __m128i Quantise4(__m128 v, bool dither, __m128 threshold) {
    // Without dithering the value is rounded to 8 bits first and then loses its low bits, so
    // threshold is ignored. 0.5 gives 128, which becomes 16 of 31 or 32 of 63.
    if (!dither) {
        __m128i q =
            _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
        return MaxValue == 63 ? _mm_srai_epi32(q, 2) : _mm_srai_epi32(q, 3);
    }
    // The threshold decides which way a value between two steps goes: 0.5 of 31 is 15.5, which
    // with 0.03125 added is cut to 15 and with 0.53125 added to 16.
    __m128i q = _mm_cvttps_epi32(
        _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(static_cast<float>(MaxValue))), threshold));
    __m128i top = _mm_set1_epi32(MaxValue);
    return Select(_mm_cmpgt_epi32(q, top), top, q);
}

template <bool Green6>
__m128i Write16(__m128 r, __m128 g, __m128 b, bool dither, __m128 threshold) {
    // The fields are joined without masking, so r, g and b have to be saturated to 0..1
    // beforehand; a larger value would run into the next field.
    constexpr int redShift = Green6 ? 11 : 10;
    return _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(Quantise4<31>(r, dither, threshold), redShift),
                     _mm_slli_epi32(Quantise4 < Green6 ? 63 : 31 > (g, dither, threshold), 5)),
        Quantise4<31>(b, dither, threshold));
}

// Four lanes' low 16 bits as four 16-bit values in the low 8 bytes.
__m128i Pack16(__m128i lanes) {
    // SSE2 packs 32 to 16 bits with signed saturation only, which would turn 65535 into 32767.
    // Sign-extending the low half first makes it -1, which packs to the bits 0xFFFF.
    __m128i signedLow = _mm_srai_epi32(_mm_slli_epi32(lanes, 16), 16);
    return _mm_packs_epi32(signedLow, signedLow);
}

// Gives a full-lane mask that can be ANDed with the coverage mask. The new depth is the left
// operand: LESS passes where z is below the stored value.
__m128 DepthPasses(uint32_t func, __m128 z, __m128 stored) {
    switch (func) {
    case D3DCMP_NEVER:
        return _mm_setzero_ps();
    case D3DCMP_LESS:
        return _mm_cmplt_ps(z, stored);
    case D3DCMP_EQUAL:
        return _mm_cmpeq_ps(z, stored);
    case D3DCMP_LESSEQUAL:
        return _mm_cmple_ps(z, stored);
    case D3DCMP_GREATER:
        return _mm_cmpgt_ps(z, stored);
    case D3DCMP_NOTEQUAL:
        return _mm_cmpneq_ps(z, stored);
    case D3DCMP_GREATEREQUAL:
        return _mm_cmpge_ps(z, stored);
    // Any function value not listed above passes every lane.
    default:
        return _mm_castsi128_ps(_mm_set1_epi32(-1));
    }
}

// Does no bounds check, so x and y have to be clamped by the caller. pitch is in bytes, and the
// texel is put together low byte first.
uint32_t Texel16(const uint8_t* texels, size_t pitch, int x, int y) {
    const uint8_t* p = texels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 2;
    return p[0] | (p[1] << 8);
}

} // namespace

bool FigureRowsAvailable() {
    return true;
}

// For each group of four columns this narrows a lane mask by the edges and then by depth, shades
// all four lanes, and writes back through the mask. tri.texture and tri.target must be set, and
// the texture must hold 16-bit texels. An empty range (x1 <= x0) draws nothing.
void DrawFigureRow(const FigureTriangle& tri, int y, int x0, int x1, const float rowTerm[3]) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 allSet = _mm_castsi128_ps(_mm_set1_epi32(-1));
    __m128 term[3], outside[3];
    for (int e = 0; e < 3; ++e) {
        term[e] = _mm_set1_ps(rowTerm[e]);
        outside[e] = tri.onEdgeOutside[e] ? allSet : zero;
    }
    const Texture3D* tex = tri.texture;
    const __m128 texWidth = _mm_set1_ps(static_cast<float>(tex->width));
    const __m128 texHeight = _mm_set1_ps(static_cast<float>(tex->height));
    const __m128i lastX = _mm_set1_epi32(tex->width - 1), lastY = _mm_set1_epi32(tex->height - 1);
    const uint8_t* texels = tex->pixels.data();
    const size_t texPitch = static_cast<size_t>(tex->pitch);
    PlatformSurface* target = tri.target;
    uint8_t* row = target->pixels.data() + static_cast<size_t>(y) * target->pitch;
    const PixelLayout layout = target->layout;
    const bool xrgb = layout == PixelLayout::XRGB8888;
    const bool sixteen = layout == PixelLayout::RGB565 || layout == PixelLayout::RGB555;
    const bool green6 = layout == PixelLayout::RGB565;
    // The dither thresholds of the row's lanes: groups start four columns
    // apart, so each lane keeps its column of the pattern.
    alignas(16) float thresholds[4];
    // With y = 0 and x0 = 1 the lanes take entries 8, 2, 10, 0 of the pattern, and the group at
    // column 5 takes the same ones.
    for (int i = 0; i < 4; ++i)
        thresholds[i] = Tables.dither[Bayer[y & 3][(x0 + i) & 3]];
    const __m128 threshold = _mm_load_ps(thresholds);
    // depthPitch counts floats, unlike the byte pitches of the target and the texture.
    float* depthRow = tri.depth ? tri.depth + static_cast<size_t>(y) * tri.depthPitch : nullptr;
    const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);

    for (int x = x0; x < x1; x += 4) {
        // The last group may be short: columns 10..15 make a whole group at 10 and one of n = 2 at
        // 14. Short groups take the pixel-by-pixel paths below, so that nothing past x1 is
        // touched.
        const int n = std::min(4, x1 - x);
        const bool whole = n == 4;
        __m128 px = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), laneIndex));
        // Lanes at or beyond n start outside, and later steps can only clear lanes, so they stay
        // out.
        __m128 inside = _mm_castsi128_ps(_mm_cmplt_epi32(laneIndex, _mm_set1_epi32(n)));
        __m128 w[3];
        for (int e = 0; e < 3; ++e) {
            w[e] = _mm_sub_ps(term[e],
                              _mm_mul_ps(Load(tri.dy[e]), _mm_sub_ps(px, Load(tri.originX[e]))));
            inside = _mm_andnot_ps(_mm_cmplt_ps(w[e], zero), inside);
            // A pixel exactly on an edge is kept or dropped by that edge's flag, so that triangles
            // sharing the edge need not both draw it.
            inside = _mm_andnot_ps(_mm_and_ps(_mm_cmpeq_ps(w[e], zero), outside[e]), inside);
        }
        if (!_mm_movemask_ps(inside)) continue;
        // Dividing by the area turns edge values into vertex weights. Edge 0 is b-c, opposite a,
        // so w[0] weighs a, w[1] b and w[2] c. The edge tests above use the undivided values.
        for (__m128& we : w)
            we = _mm_div_ps(we, Load(tri.area));
        // The grouping (a + b) + c matters: float addition is not associative, and another order
        // could change the last bits.
        auto mix = [&](const FigureLanes* v) {
            return _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(w[0], Load(v[0])), _mm_mul_ps(w[1], Load(v[1]))),
                _mm_mul_ps(w[2], Load(v[2])));
        };
        __m128 z = mix(tri.z);
        __m128 stored = zero;
        if (depthRow) {
            if (whole) {
                // Groups start at x0, which may be any column, so row data is loaded and stored
                // unaligned.
                stored = _mm_loadu_ps(depthRow + x);
            } else {
                // Reads just the n values in range; the zeros in the other lanes are harmless, as
                // those lanes are already masked out.
                alignas(16) float s[4] = {};
                for (int i = 0; i < n; ++i)
                    s[i] = depthRow[x + i];
                stored = _mm_load_ps(s);
            }
            // Testing depth here lets a fully hidden group skip the texture reads and the
            // blending.
            inside = _mm_and_ps(inside, DepthPasses(tri.depthFunc, z, stored));
            if (!_mm_movemask_ps(inside)) continue;
        }
        __m128 diffuseR = mix(tri.red), diffuseG = mix(tri.green), diffuseB = mix(tri.blue);
        __m128 q = mix(tri.rhw);
        // Perspective-correct coordinates: each is weighted by its vertex's 1/w, and the sum is
        // divided by the interpolated 1/w below. Halfway between t = 0 with 1/w = 1 and t = 1 with
        // 1/w = 0.5, that is 0.25 / 0.75 = 1/3, not 1/2.
        auto mixTexture = [&](const FigureLanes* t) {
            __m128 a = _mm_mul_ps(_mm_mul_ps(w[0], Load(t[0])), Load(tri.rhw[0]));
            __m128 b = _mm_mul_ps(_mm_mul_ps(w[1], Load(t[1])), Load(tri.rhw[1]));
            __m128 c = _mm_mul_ps(_mm_mul_ps(w[2], Load(t[2])), Load(tri.rhw[2]));
            return _mm_add_ps(_mm_add_ps(a, b), c);
        };
        __m128 tu = mixTexture(tri.tu), tv = mixTexture(tri.tv);
        // Where q is zero the undivided sum is kept; the quotient is still computed in those lanes
        // but not selected.
        __m128 divides = _mm_cmpneq_ps(q, zero);
        tu = Select(divides, _mm_div_ps(tu, q), tu);
        tv = Select(divides, _mm_div_ps(tv, q), tv);

        // The four texels around each sample; clamped indices are always
        // inside the texture, also in lanes that draw nothing.
        __m128 u = _mm_sub_ps(_mm_mul_ps(tu, texWidth), half);
        // Texel centres lie at half coordinates, hence the half subtracted: tv = 0.5 in a texture
        // 64 high gives 31.5, an even mix of rows 31 and 32.
        __m128 v = _mm_sub_ps(_mm_mul_ps(tv, texHeight), half);
        __m128 fu = Floor4(u), fv = Floor4(v);
        // The fractions come from the unclamped floor. Past the border both neighbours clamp to
        // the same texel, so the weights no longer matter: u = -0.5 has left -1 and right 0, both
        // read as 0.
        __m128 wx = _mm_sub_ps(u, fu), wy = _mm_sub_ps(v, fv);
        __m128i iu = _mm_cvttps_epi32(fu), iv = _mm_cvttps_epi32(fv);
        __m128i one32 = _mm_set1_epi32(1);
        alignas(16) int32_t left[4], right[4], top[4], bottom[4];
        // SSE2 has no gathered load, so the indices go through memory and the texels are fetched
        // one at a time.
        _mm_store_si128(reinterpret_cast<__m128i*>(left), Clamp4(iu, lastX));
        _mm_store_si128(reinterpret_cast<__m128i*>(right), Clamp4(_mm_add_epi32(iu, one32), lastX));
        _mm_store_si128(reinterpret_cast<__m128i*>(top), Clamp4(iv, lastY));
        _mm_store_si128(reinterpret_cast<__m128i*>(bottom),
                        Clamp4(_mm_add_epi32(iv, one32), lastY));
        alignas(16) int32_t t00[4], t01[4], t10[4], t11[4];
        for (int i = 0; i < 4; ++i) {
            t00[i] = static_cast<int32_t>(Texel16(texels, texPitch, left[i], top[i]));
            t01[i] = static_cast<int32_t>(Texel16(texels, texPitch, right[i], top[i]));
            t10[i] = static_cast<int32_t>(Texel16(texels, texPitch, left[i], bottom[i]));
            t11[i] = static_cast<int32_t>(Texel16(texels, texPitch, right[i], bottom[i]));
        }
        __m128i k00 = _mm_load_si128(reinterpret_cast<const __m128i*>(t00));
        __m128i k01 = _mm_load_si128(reinterpret_cast<const __m128i*>(t01));
        __m128i k10 = _mm_load_si128(reinterpret_cast<const __m128i*>(t10));
        __m128i k11 = _mm_load_si128(reinterpret_cast<const __m128i*>(t11));
        __m128 iwx = _mm_sub_ps(one, wx), iwy = _mm_sub_ps(one, wy);
        // Mixes along x in the upper and lower texel pairs, then along y between the two results.
        auto filter = [&](__m128 a, __m128 b, __m128 c, __m128 d) {
            __m128 upper = _mm_add_ps(_mm_mul_ps(a, iwx), _mm_mul_ps(b, wx));
            __m128 lower = _mm_add_ps(_mm_mul_ps(c, iwx), _mm_mul_ps(d, wx));
            return _mm_add_ps(_mm_mul_ps(upper, iwy), _mm_mul_ps(lower, wy));
        };
        __m128 texR = filter(TexelChannel<10>(k00), TexelChannel<10>(k01), TexelChannel<10>(k10),
                             TexelChannel<10>(k11));
        __m128 texG = filter(TexelChannel<5>(k00), TexelChannel<5>(k01), TexelChannel<5>(k10),
                             TexelChannel<5>(k11));
        __m128 texB = filter(TexelChannel<0>(k00), TexelChannel<0>(k01), TexelChannel<0>(k10),
                             TexelChannel<0>(k11));
        // Filtering the one-bit alpha softens cut-out borders: with one opaque texel of four and
        // both fractions 0.5, alpha is 0.25.
        __m128 alpha = filter(TexelAlpha(k00), TexelAlpha(k01), TexelAlpha(k10), TexelAlpha(k11));

        // Texture times diffuse, blended over the target by the alpha.
        __m128 srcR = _mm_mul_ps(texR, diffuseR), srcG = _mm_mul_ps(texG, diffuseG);
        __m128 srcB = _mm_mul_ps(texB, diffuseB);
        __m128 keep = _mm_sub_ps(one, alpha);
        // Keeps the raw target pixels for the whole-group stores, which put them back in lanes
        // that are not drawn. The pixel-by-pixel path leaves it zero and does not use it.
        __m128i old = _mm_setzero_si128();
        __m128 dstR, dstG, dstB;
        if (xrgb && whole) {
            old =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<size_t>(x) * 4));
            dstR = TargetChannel<16>(old);
            dstG = TargetChannel<8>(old);
            dstB = TargetChannel<0>(old);
        } else if (sixteen && whole) {
            // Interleaving with zeros widens four 16-bit pixels to one per 32-bit lane.
            old = _mm_unpacklo_epi16(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + static_cast<size_t>(x) * 2)),
                _mm_setzero_si128());
            if (green6)
                Read16<true>(old, &dstR, &dstG, &dstB);
            else
                Read16<false>(old, &dstR, &dstG, &dstB);
        } else {
            // Short groups and the 24-bit layout come here. ReadTarget() takes its values from
            // tables holding the same quotients as the vector reads.
            alignas(16) float r[4] = {}, g[4] = {}, b[4] = {};
            for (int i = 0; i < n; ++i) {
                Color d = ReadTarget(target, x + i, y);
                r[i] = d.r;
                g[i] = d.g;
                b[i] = d.b;
            }
            dstR = _mm_load_ps(r);
            dstG = _mm_load_ps(g);
            dstB = _mm_load_ps(b);
        }
        __m128 outR = Saturate4(_mm_add_ps(_mm_mul_ps(srcR, alpha), _mm_mul_ps(dstR, keep)));
        __m128 outG = Saturate4(_mm_add_ps(_mm_mul_ps(srcG, alpha), _mm_mul_ps(dstG, keep)));
        __m128 outB = Saturate4(_mm_add_ps(_mm_mul_ps(srcB, alpha), _mm_mul_ps(dstB, keep)));
        // Bit i stands for lane i, so lanes 0 and 2 drawn give 5.
        const int drawn = _mm_movemask_ps(inside);
        if (xrgb && whole) {
            // The top byte of a drawn pixel becomes 0, as WriteTarget() leaves it.
            __m128i pixels =
                _mm_or_si128(_mm_or_si128(TargetByte(outB), _mm_slli_epi32(TargetByte(outG), 8)),
                             _mm_slli_epi32(TargetByte(outR), 16));
            // Stores all four pixels, with the old value in undrawn lanes. Anything else writing
            // these columns between the load and this store would be overwritten.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + static_cast<size_t>(x) * 4),
                             Select(_mm_castps_si128(inside), pixels, old));
        } else if (sixteen && whole) {
            __m128i pixels = green6 ? Write16<true>(outR, outG, outB, tri.dither, threshold)
                                    : Write16<false>(outR, outG, outB, tri.dither, threshold);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + static_cast<size_t>(x) * 2),
                             Pack16(Select(_mm_castps_si128(inside), pixels, old)));
        } else {
            // WriteTarget() looks up the dither threshold from the column and row itself, which
            // gives the same entry as the lane's threshold.
            alignas(16) float r[4], g[4], b[4];
            _mm_store_ps(r, outR);
            _mm_store_ps(g, outG);
            _mm_store_ps(b, outB);
            for (int i = 0; i < n; ++i)
                if (drawn & (1 << i))
                    WriteTarget(target, x + i, y, Color{r[i], g[i], b[i], 1}, tri.dither);
        }
        // Depth changes only in lanes that passed both the edge and depth tests. An alpha of 0
        // does not prevent it: such a pixel still writes its depth.
        if (depthRow && tri.depthWrite) {
            if (whole) {
                _mm_storeu_ps(depthRow + x, Select(inside, z, stored));
            } else {
                alignas(16) float zs[4];
                _mm_store_ps(zs, z);
                for (int i = 0; i < n; ++i)
                    if (drawn & (1 << i)) depthRow[x + i] = zs[i];
            }
        }
    }
}

#else

bool FigureRowsAvailable() {
    return false;
}

void DrawFigureRow(const FigureTriangle&, int, int, int, const float*) {}

#endif
