// Four float lanes on SSE2, widened to double in two halves of two: util/lanes_one.h's
// interface as far as the surface normals use it. SSE2 is part of every x86 target the
// project builds for (32-bit ones with -msse2), so it needs no target switch.
#pragma once

#include <emmintrin.h>

namespace lanes {

struct Sse2Double {
    __m128d v;
    Sse2Double() = default;
    Sse2Double(__m128d value) : v(value) {}
    Sse2Double(double value) : v(_mm_set1_pd(value)) {}
};
inline Sse2Double operator+(Sse2Double a, Sse2Double b) { return _mm_add_pd(a.v, b.v); }
inline Sse2Double operator*(Sse2Double a, Sse2Double b) { return _mm_mul_pd(a.v, b.v); }
inline Sse2Double operator/(Sse2Double a, Sse2Double b) { return _mm_div_pd(a.v, b.v); }
inline __m128d operator==(Sse2Double a, Sse2Double b) { return _mm_cmpeq_pd(a.v, b.v); }

struct Sse2Float {
    __m128 v;
    Sse2Float() = default;
    Sse2Float(__m128 value) : v(value) {}
    Sse2Float(float value) : v(_mm_set1_ps(value)) {}
};
inline Sse2Float operator+(Sse2Float a, Sse2Float b) { return _mm_add_ps(a.v, b.v); }
inline Sse2Float operator-(Sse2Float a, Sse2Float b) { return _mm_sub_ps(a.v, b.v); }
inline Sse2Float operator*(Sse2Float a, Sse2Float b) { return _mm_mul_ps(a.v, b.v); }

struct Sse2 {
    static constexpr int kLanes = 4;
    static constexpr int kHalves = 2;
    static constexpr int kHalfLanes = 2;
    using D = Sse2Double;
    using M = __m128d;
    using F = Sse2Float;

    static F load(const float* p) { return _mm_loadu_ps(p); }
    static bool all(M m) { return _mm_movemask_pd(m) == 3; }
    static D sqrt(D v) { return _mm_sqrt_pd(v.v); }
    static D widen(F v, int half) { return _mm_cvtps_pd(half == 0 ? v.v : _mm_movehl_ps(v.v, v.v)); }
    static void narrowStore(float* p, D v)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), _mm_cvtpd_ps(v.v));
    }
};

}  // namespace lanes
