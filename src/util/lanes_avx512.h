// Eight double or sixteen float lanes on AVX-512F: util/lanes_one.h's interface on 512-bit
// registers. Included only after `#pragma GCC target("avx512f")` in a file of its own
// (util/sine_batch_avx512.cpp, water/surface_normals_avx512.cpp), so that everything compiled
// from it, the kernels' instantiations included, may use AVX-512F. AVX-512F has no
// floating-point bit logic (that is AVX-512DQ): it goes through the integer lanes.
#pragma once

#include <immintrin.h>

#include <concepts>
#include <cstdint>

namespace lanes {

// Eight doubles in one register. A plain double converts by broadcasting to every lane, so kernels
// can write `v + 0x1p52` or `D(1.0)`.
struct Avx512Double {
    __m512d v;
    Avx512Double() = default;
    Avx512Double(__m512d value) : v(value) {}
    Avx512Double(double value) : v(_mm512_set1_pd(value)) {}
};
inline Avx512Double operator+(Avx512Double a, Avx512Double b) { return _mm512_add_pd(a.v, b.v); }
inline Avx512Double operator-(Avx512Double a, Avx512Double b) { return _mm512_sub_pd(a.v, b.v); }
inline Avx512Double operator*(Avx512Double a, Avx512Double b) { return _mm512_mul_pd(a.v, b.v); }
inline Avx512Double operator/(Avx512Double a, Avx512Double b) { return _mm512_div_pd(a.v, b.v); }
inline Avx512Double operator-(Avx512Double a)
{
    // Flips only bit 63 of each lane with an integer xor, since AVX-512F has no floating-point
    // xor. INT64_MIN is the pattern with only that bit set, so +0 becomes -0 and NaNs keep their
    // payload.
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a.v), _mm512_set1_epi64(INT64_MIN)));
}
// Comparisons give one mask bit per lane, bit i for lane i. The ordered, quiet predicates clear
// the bit for any lane holding a NaN.
inline __mmask8 operator<(Avx512Double a, Avx512Double b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ); }
inline __mmask8 operator>(Avx512Double a, Avx512Double b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ); }
inline __mmask8 operator>=(Avx512Double a, Avx512Double b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GE_OQ); }
inline __mmask8 operator==(Avx512Double a, Avx512Double b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_EQ_OQ); }

struct Avx512Int {
    __m512i v;
    Avx512Int() = default;
    Avx512Int(__m512i value) : v(value) {}
    // Any integral value is broadcast as a signed 64-bit number. This lets an int literal such as
    // 0 or INT64_MAX mix with U lanes.
    template <std::integral T>
    Avx512Int(T value) : v(_mm512_set1_epi64(static_cast<int64_t>(value)))
    {
    }
};
inline Avx512Int operator+(Avx512Int a, Avx512Int b) { return _mm512_add_epi64(a.v, b.v); }
inline Avx512Int operator-(Avx512Int a, Avx512Int b) { return _mm512_sub_epi64(a.v, b.v); }
inline Avx512Int operator&(Avx512Int a, Avx512Int b) { return _mm512_and_si512(a.v, b.v); }
inline Avx512Int operator^(Avx512Int a, Avx512Int b) { return _mm512_xor_si512(a.v, b.v); }
inline Avx512Int operator<<(Avx512Int a, int n) { return _mm512_slli_epi64(a.v, n); }
// A logical shift, as the one lane's uint64_t >> is.
inline Avx512Int operator>>(Avx512Int a, int n) { return _mm512_srli_epi64(a.v, n); }
inline __mmask8 operator==(Avx512Int a, Avx512Int b) { return _mm512_cmpeq_epi64_mask(a.v, b.v); }
// A signed compare, so it matches the unsigned one-lane compare only while both values stay below
// 2^63.
inline __mmask8 operator<(Avx512Int a, Avx512Int b) { return _mm512_cmplt_epi64_mask(a.v, b.v); }

struct Avx512Float {
    __m512 v;
    Avx512Float() = default;
    Avx512Float(__m512 value) : v(value) {}
    Avx512Float(float value) : v(_mm512_set1_ps(value)) {}
};
inline Avx512Float operator+(Avx512Float a, Avx512Float b) { return _mm512_add_ps(a.v, b.v); }
inline Avx512Float operator-(Avx512Float a, Avx512Float b) { return _mm512_sub_ps(a.v, b.v); }
inline Avx512Float operator*(Avx512Float a, Avx512Float b) { return _mm512_mul_ps(a.v, b.v); }

struct Avx512 {
    static constexpr int kLanes = 8;
    using D = Avx512Double;
    using U = Avx512Int;
    using M = __mmask8;

    static D load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, D v) { _mm512_storeu_pd(p, v.v); }

    static U bits(D v) { return _mm512_castpd_si512(v.v); }
    static D fromBits(U v) { return _mm512_castsi512_pd(v.v); }
    static D bitAnd(D a, D b) { return fromBits(bits(a) & bits(b)); }
    static D bitXor(D a, D b) { return fromBits(bits(a) ^ bits(b)); }
    // INT64_MAX converts to a broadcast U with every bit but the sign set, so the AND clears only
    // the sign.
    static D magnitude(D v) { return fromBits(bits(v) & INT64_MAX); }

    static D zeroUnless(M m, D v) { return _mm512_maskz_mov_pd(m, v.v); }
    // ~ promotes the mask to int, and the cast brings it back to eight bits. Lanes whose bit is
    // set become zero.
    static D zeroWhere(M m, D v) { return _mm512_maskz_mov_pd(static_cast<M>(~m), v.v); }
    static U zeroWhere(M m, U v) { return _mm512_maskz_mov_epi64(static_cast<M>(~m), v.v); }
    static U oneWhere(M m) { return _mm512_maskz_set1_epi64(m, 1); }
    static M negative(U v) { return _mm512_cmplt_epi64_mask(v.v, _mm512_setzero_si512()); }
    // The mask itself, 0..255, with bit i for lane i.
    static int laneBits(M m) { return m; }
    // True only when all eight lane bits are set.
    static bool all(M m) { return m == 0xFF; }

    // Rounds toward zero for values of any size without raising exceptions; the one lane's version
    // is only meant for values that fit an int32.
    static D truncate(D v) { return _mm512_roundscale_pd(v.v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    // MINPD returns its second operand when either input is NaN or both are zeros. That is exactly
    // the one lane's `a < b ? a : b`.
    static D min(D a, D b) { return _mm512_min_pd(a.v, b.v); }
    static D sqrt(D v) { return _mm512_sqrt_pd(v.v); }
    // Through the significand: exact below 2^52.
    static U index(D v) { return bits(v + 0x1p52) - bits(D(0x1p52)); }
    // Scale 8 is sizeof(double), so each index counts elements, not bytes.
    static D gather(const double* base, U index) { return _mm512_i64gather_pd(index.v, base, 8); }
};

// Sixteen float lanes, widened to double in two halves of eight: the surface normals' lanes.
struct Avx512Wide : Avx512 {
    // Sixteen float lanes, while D, U and M stay the eight-lane types inherited from Avx512.
    static constexpr int kLanes = 16;
    static constexpr int kHalves = 2;
    static constexpr int kHalfLanes = 8;
    using F = Avx512Float;

    using Avx512::load;
    static F load(const float* p) { return _mm512_loadu_ps(p); }
    // Half 0 reinterprets the low eight floats at no cost. Half 1 pulls the upper 256 bits out
    // through the double view, because the float extract is AVX-512DQ. Widening float to double is
    // exact.
    static D widen(F v, int half)
    {
        const __m256 part = half == 0 ? _mm512_castps512_ps256(v.v)
                                      : _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v.v), 1));
        return _mm512_cvtps_pd(part);
    }
    // Rounds each of the eight doubles to float once and stores 32 bytes unaligned.
    static void narrowStore(float* p, D v) { _mm256_storeu_ps(p, _mm512_cvtpd_ps(v.v)); }
};

}  // namespace lanes
