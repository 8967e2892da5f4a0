// Four double lanes on AVX2: util/lanes_one.h's interface on 256-bit registers. Included only
// after `#pragma GCC target("avx2")` in a file of its own (util/sine_batch_avx2.cpp), so that
// everything compiled from it, the kernels' instantiations included, may use AVX2.
#pragma once

#include <immintrin.h>

#include <concepts>
#include <cstdint>

namespace lanes {

// A lane mask kept in a double register, so it combines directly with the bitwise operations on
// doubles.
struct Avx2Mask {
    __m256d v;  // all ones or all zeros per lane
};
inline Avx2Mask operator&(Avx2Mask a, Avx2Mask b) { return {_mm256_and_pd(a.v, b.v)}; }
inline Avx2Mask operator|(Avx2Mask a, Avx2Mask b) { return {_mm256_or_pd(a.v, b.v)}; }

struct Avx2Double {
    __m256d v;
    Avx2Double() = default;
    Avx2Double(__m256d value) : v(value) {}
    // A scalar is broadcast to all four lanes, so constants mix with vectors, as in x * 2.0.
    Avx2Double(double value) : v(_mm256_set1_pd(value)) {}
};
inline Avx2Double operator+(Avx2Double a, Avx2Double b) { return _mm256_add_pd(a.v, b.v); }
inline Avx2Double operator-(Avx2Double a, Avx2Double b) { return _mm256_sub_pd(a.v, b.v); }
inline Avx2Double operator*(Avx2Double a, Avx2Double b) { return _mm256_mul_pd(a.v, b.v); }
// Flips only the sign bit: +0.0 becomes -0.0, where 0 - x would give +0.0.
inline Avx2Double operator-(Avx2Double a) { return _mm256_xor_pd(a.v, _mm256_set1_pd(-0.0)); }
// Ordered, quiet comparisons: a lane holding NaN compares false and raises no exception.
inline Avx2Mask operator<(Avx2Double a, Avx2Double b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Avx2Mask operator>(Avx2Double a, Avx2Double b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)}; }
inline Avx2Mask operator>=(Avx2Double a, Avx2Double b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)}; }

struct Avx2Int {
    __m256i v;
    Avx2Int() = default;
    Avx2Int(__m256i value) : v(value) {}
    // Any integer type is widened to 64 bits and broadcast; -1 fills each lane with ones.
    template <std::integral T>
    Avx2Int(T value) : v(_mm256_set1_epi64x(static_cast<int64_t>(value)))
    {
    }
};
inline Avx2Int operator+(Avx2Int a, Avx2Int b) { return _mm256_add_epi64(a.v, b.v); }
inline Avx2Int operator-(Avx2Int a, Avx2Int b) { return _mm256_sub_epi64(a.v, b.v); }
inline Avx2Int operator&(Avx2Int a, Avx2Int b) { return _mm256_and_si256(a.v, b.v); }
inline Avx2Int operator^(Avx2Int a, Avx2Int b) { return _mm256_xor_si256(a.v, b.v); }
// Both shifts are logical per 64-bit lane, so the right shift brings in zeros even for a negative
// lane.
inline Avx2Int operator<<(Avx2Int a, int n) { return _mm256_slli_epi64(a.v, n); }
inline Avx2Int operator>>(Avx2Int a, int n) { return _mm256_srli_epi64(a.v, n); }
inline Avx2Mask operator==(Avx2Int a, Avx2Int b) { return {_mm256_castsi256_pd(_mm256_cmpeq_epi64(a.v, b.v))}; }
// AVX2 has only a greater-than for 64-bit integers, so a < b is taken as b > a, signed.
inline Avx2Mask operator<(Avx2Int a, Avx2Int b) { return {_mm256_castsi256_pd(_mm256_cmpgt_epi64(b.v, a.v))}; }

// The lane set kernels are instantiated with: four doubles, 64-bit integers and double-register
// masks.
struct Avx2 {
    static constexpr int kLanes = 4;
    using D = Avx2Double;
    using U = Avx2Int;
    using M = Avx2Mask;

    // Unaligned loads and stores, so arrays need no 32-byte alignment.
    static D load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, D v) { _mm256_storeu_pd(p, v.v); }

    // bits and fromBits reinterpret the register without converting, like a bit cast per lane.
    static U bits(D v) { return _mm256_castpd_si256(v.v); }
    static D fromBits(U v) { return _mm256_castsi256_pd(v.v); }
    static D bitAnd(D a, D b) { return _mm256_and_pd(a.v, b.v); }
    static D bitXor(D a, D b) { return _mm256_xor_pd(a.v, b.v); }
    // Clearing the sign bit gives the absolute value, NaNs included.
    static D magnitude(D v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v.v); }

    static D zeroUnless(M m, D v) { return _mm256_and_pd(m.v, v.v); }
    static D zeroWhere(M m, D v) { return _mm256_andnot_pd(m.v, v.v); }
    static U zeroWhere(M m, U v) { return _mm256_andnot_si256(_mm256_castpd_si256(m.v), v.v); }
    // Masks are all ones or zeros, so and with 1 leaves 1 where the mask is set and 0 elsewhere.
    static U oneWhere(M m) { return _mm256_and_si256(_mm256_castpd_si256(m.v), _mm256_set1_epi64x(1)); }
    // A lane is negative when zero is greater than it, compared signed.
    static M negative(U v) { return {_mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_setzero_si256(), v.v))}; }
    // One bit per lane, lane 0 lowest: 0b0101 when lanes 0 and 2 are set.
    static int laneBits(M m) { return _mm256_movemask_pd(m.v); }

    // Rounds toward zero without raising exceptions: 2.7 becomes 2.0 and -2.7 becomes -2.0.
    static D truncate(D v) { return _mm256_round_pd(v.v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    // When either lane is NaN the second operand is returned, so the order of a and b matters
    // there.
    static D min(D a, D b) { return _mm256_min_pd(a.v, b.v); }
    // Through the significand: exact below 2^52.
    static U index(D v) { return bits(v + 0x1p52) - bits(D(0x1p52)); }
    // Reads base[index] for each lane, the index scaled by 8 bytes; the indices must lie inside
    // the array.
    static D gather(const double* base, U index) { return _mm256_i64gather_pd(base, index.v, 8); }
};

}  // namespace lanes
