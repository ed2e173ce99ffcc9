// pixel_rows.h: eight pixels at a time, for the inner loops of the pixel
// operations (internal to display/).
//
// The blend's table entry [a][n] is (a * n) / 256, that is (a * n) >> 8, and
// >> 11 with the 16-bit shift. Every such product fits in 16 bits, so the
// vector form computes the same products directly, eight 16-bit lanes at a
// time, and its results equal the table's bit for bit. The tails of rows and
// the 24-bit format go through the table.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixel_rows {

typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint8_t U8x16 __attribute__((vector_size(16)));

inline U16x8 LoadU16(const uint8_t* p) {
    U16x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void StoreU16(uint8_t* p, U16x8 v) {
    std::memcpy(p, &v, sizeof v);
}

// Eight source pixels (32 bytes: B, G, R, A each) as four channel vectors.
struct Channels {
    U16x8 b, g, r, a;
};

inline Channels Split(const uint8_t* src) {
    typedef uint32_t U32x4 __attribute__((vector_size(16)));
    U32x4 lo, hi;
    std::memcpy(&lo, src, 16);
    std::memcpy(&hi, src + 16, 16);
    // Each channel is at most 255, so the low halves of the 32-bit lanes of
    // pixels 0-3 and 4-7 side by side are the eight 16-bit values.
    auto pack = [](U32x4 a, U32x4 b) {
        return __builtin_shufflevector(reinterpret_cast<U16x8>(a), reinterpret_cast<U16x8>(b), 0, 2,
                                       4, 6, 8, 10, 12, 14);
    };
    Channels c;
    c.b = pack(lo & 0xFF, hi & 0xFF);
    c.g = pack((lo >> 8) & 0xFF, (hi >> 8) & 0xFF);
    c.r = pack((lo >> 16) & 0xFF, (hi >> 16) & 0xFF);
    c.a = pack(lo >> 24, hi >> 24);
    return c;
}

// Lanes of all ones where the condition holds.
inline U16x8 Is(U16x8 v, uint16_t value) {
    return reinterpret_cast<U16x8>(v == value);
}

// The target where alpha is 0, the copied value where it is 255, the mixed
// value elsewhere.
inline U16x8 Select(U16x8 a, U16x8 d, U16x8 copy, U16x8 mixed) {
    U16x8 none = Is(a, 0), full = Is(a, 255);
    return (d & none) | (copy & full) | (mixed & ~(none | full));
}

inline U16x8 Copy565(const Channels& c) {
    return ((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3);
}
inline U16x8 Copy555(const Channels& c) {
    return ((c.r & 0xF8) << 7) | ((c.g & 0xF8) << 2) | (c.b >> 3);
}

inline void Blend565(const uint8_t* src, uint8_t* dst) {
    Channels c = Split(src);
    U16x8 d = LoadU16(dst), ia = 255 - c.a;
    U16x8 r = ((c.a * c.r) >> 11) + ((ia * (((d >> 11) & 31) << 3)) >> 11);
    U16x8 g = ((c.a * c.g) >> 11) + ((ia * (((d >> 5) & 63) << 2)) >> 11);
    U16x8 b = ((c.a * c.b) >> 11) + ((ia * ((d & 31) << 3)) >> 11);
    StoreU16(dst, Select(c.a, d, Copy565(c), (r << 11) | (g << 6) | b));
}

inline void Blend555(const uint8_t* src, uint8_t* dst) {
    Channels c = Split(src);
    U16x8 d = LoadU16(dst), ia = 255 - c.a;
    U16x8 r = ((c.a * c.r) >> 11) + ((ia * (((d >> 10) & 31) << 3)) >> 11);
    U16x8 g = ((c.a * c.g) >> 11) + ((ia * (((d >> 5) & 31) << 3)) >> 11);
    U16x8 b = ((c.a * c.b) >> 11) + ((ia * ((d & 31) << 3)) >> 11);
    StoreU16(dst, Select(c.a, d, Copy555(c), (r << 10) | (g << 5) | b));
}

inline void Copy565Row(const uint8_t* src, uint8_t* dst) {
    StoreU16(dst, Copy565(Split(src)));
}
inline void Copy555Row(const uint8_t* src, uint8_t* dst) {
    StoreU16(dst, Copy555(Split(src)));
}

#if defined(__SSE2__)
// Four pixels, each channel widened to a 16-bit lane.
inline void Blend32Four(const uint8_t* src, uint8_t* dst) {
    const __m128i zero = _mm_setzero_si128(), max = _mm_set1_epi16(255);
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i mixed[2];
    for (int half = 0; half < 2; ++half) {
        __m128i sw = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        __m128i dw = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xFF), 0xFF);
        __m128i ia = _mm_sub_epi16(max, a);
        mixed[half] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(a, sw), 8),
                                    _mm_srli_epi16(_mm_mullo_epi16(ia, dw), 8));
    }
    // A mixed pixel's top byte is 0; a copied one keeps the source's alpha.
    __m128i m = _mm_and_si128(_mm_packus_epi16(mixed[0], mixed[1]), _mm_set1_epi32(0x00FFFFFF));
    __m128i alpha = _mm_srli_epi32(s, 24);
    __m128i none = _mm_cmpeq_epi32(alpha, zero);
    __m128i full = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(none, d), _mm_and_si128(full, s)),
                               _mm_andnot_si128(_mm_or_si128(none, full), m));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#else
typedef uint32_t U32x4 __attribute__((vector_size(16)));

inline U32x4 WidenLow(U16x8 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), U32x4);
}
inline U32x4 WidenHigh(U16x8 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), U32x4);
}

inline U32x4 Select32(U32x4 s, U32x4 d, U32x4 mixed) {
    U32x4 a = s >> 24;
    U32x4 none = reinterpret_cast<U32x4>(a == 0), full = reinterpret_cast<U32x4>(a == 255);
    return (d & none) | (s & full) | (mixed & ~(none | full));
}
#endif

inline void Blend32(const uint8_t* src, uint8_t* dst) {
#if defined(__SSE2__)
    Blend32Four(src, dst);
    Blend32Four(src + 16, dst + 16);
#else
    Channels c = Split(src), t = Split(dst);
    U16x8 ia = 255 - c.a;
    U16x8 r = ((c.a * c.r) >> 8) + ((ia * t.r) >> 8);
    U16x8 g = ((c.a * c.g) >> 8) + ((ia * t.g) >> 8);
    U16x8 b = ((c.a * c.b) >> 8) + ((ia * t.b) >> 8);
    U32x4 sLo, sHi, dLo, dHi;
    std::memcpy(&sLo, src, 16);
    std::memcpy(&sHi, src + 16, 16);
    std::memcpy(&dLo, dst, 16);
    std::memcpy(&dHi, dst + 16, 16);
    U32x4 lo = (WidenLow(r) << 16) | (WidenLow(g) << 8) | WidenLow(b);
    U32x4 hi = (WidenHigh(r) << 16) | (WidenHigh(g) << 8) | WidenHigh(b);
    lo = Select32(sLo, dLo, lo);
    hi = Select32(sHi, dHi, hi);
    std::memcpy(dst, &lo, 16);
    std::memcpy(dst + 16, &hi, 16);
#endif
}

inline void Copy32Row(const uint8_t* src, uint8_t* dst) {
    std::memcpy(dst, src, 32);
}

} // namespace pixel_rows
