// The fast path of the correctly rounded sine and cosine (util/sine.cpp), shared with the
// batch form (util/sine_batch.cpp), whose vector lanes repeat it operation for operation.
#pragma once

#include "util/bit_cast.h"
#include <cmath>
#include <cstdint>

#include "util/sine_tables.h"

namespace sine_fast {

using namespace sine_tables;

// ---------------------------------------------------------------------------------------------
// Fast path.
//
// |x| = k pi/2 + r, r = rh + rl, |r| <= pi/4 (a hair more when k rounds the other way).
// |r| = a + z with a = i/128 from the table and |z| <= 1/256, and
//   sin(a + z) = S cos z + C sin z,  cos(a + z) = C cos z - S sin z,
// with S, C the table's double-double sin a, cos a. The leading S + C zh (or C - S zh) is formed
// exactly (26-bit table heads times zh cut to 26 bits), the rest (cos z - 1 = cz, sin z - z = sz,
// the low parts, the zl terms) is small, at most 2^-15.6 of the result, and summed in double.
//
// Error bound, relative to the result y, u = 2^-53 (|z| <= 2^-8, so z^2/2 <= 2^-17,
// |z|^3/6 <= 2^-18.6 |z|; for i >= 1, S <= 2y and |z| <= 1.58y; the cosine is >= 0.707):
//   cz evaluated and multiplied (4.1u of 2^-17, times S <= 2y)       2^-67.0
//   sz evaluated and multiplied (5.1u of 2^-18.6 |z|, |z| <= 1.58y)   2^-68.6
//   rounding of the tail's sums (u of at most 2^-15.7 y)              2^-68.7
//   dropped zl * (C cz + S sz) and zl^2 terms (|zl| <= u |r|)         2^-69.3
//   Taylor truncation (z^8/8!, z^9/9!) and rounded coefficients       2^-71.0
//   the table's double-doubles, the reduction's low part              2^-100
// total below 2^-65.9 y; kEpsRel allows 2^-64. The reduction adds an absolute error of at most
// |k| (|e| + u P3) < |k| 2^-120.5 (pi/2 = P1 + P2 + P3 + e; k P1, k P2 exact for |k| < 2^20);
// kReductionError allows |k| 2^-119. The result yh + yl is accepted only when every value
// within that bound of it rounds to yh; the exact value is never a midpoint (sin and cos of
// a nonzero double are transcendental), so the accepted yh is the correctly rounded result.
constexpr double kEpsRel = 0x1p-64;
constexpr double kReductionError = 0x1p-119;
constexpr double kFastLimit = 0x1p19;   // |k| < 2^19 here
constexpr double kRoundMagic = 0x1.8p52;

constexpr double kC3 = -1.0 / 6.0;
constexpr double kC5 = 1.0 / 120.0;
constexpr double kC7 = -1.0 / 5040.0;
constexpr double kC4 = 1.0 / 24.0;
constexpr double kC6 = -1.0 / 720.0;

// zh with its low 27 significand bits cleared: 26 significant bits, so head * zhh is exact.
inline double cut26(double v)
{
    return bitCast<double>(bitCast<uint64_t>(v) & 0xFFFFFFFFF8000000ull);
}

// Half the distance from y to its neighbour on yl's side (the nearer one when yl is 0);
// 0 when y is zero or too small for the bound to be meaningful. Integer work only: the
// side is random, a branch on it would be mispredicted half the time.
inline double halfGap(double y, double yl)
{
    const uint64_t yBits = bitCast<uint64_t>(y);
    const uint64_t ylBits = bitCast<uint64_t>(yl);
    const uint64_t exponent = (yBits >> 52) & 0x7FF;
    if (exponent < 60)
        return 0.0;
    const uint64_t powerOfTwo = (yBits & 0x000FFFFFFFFFFFFFull) == 0;
    const uint64_t towardZero = ((yBits ^ ylBits) >> 63) | ((ylBits << 1) == 0);
    return bitCast<double>((exponent - 53 - (powerOfTwo & towardZero)) << 52);
}

// The fast path; false when it cannot decide. Branch-free apart from its rare exits: the
// quadrant and the signs are random in the show, so they select table columns and sign bits.
[[gnu::always_inline]] inline bool fastPath(double x, bool cosine, double& out)
{
    constexpr uint64_t kSign = uint64_t{1} << 63;
    const double ax = std::fabs(x);
    if (!(ax < kFastLimit))
        return false;

    // Reduction: ax = kd pi/2 + rh + rl (below pi/4, kd = 0 and r = ax exactly).
    const double kd = (ax * kTwoOverPi + kRoundMagic) - kRoundMagic;
    const double t = ax - kd * kPio2Part1;  // exact (Sterbenz; kd * P1 exact)
    const double b = kd * kPio2Part2;       // exact
    const double c = kd * kPio2Part3;
    // t - b and then - c, each as an exact sum of two doubles.
    const double s = t - b;
    const double sv = s - t;
    const double e1 = (t - (s - sv)) + (-b - sv);
    const double h = s - c;
    const double hv = h - s;
    const double e2 = (s - (h - hv)) + (-c - hv);
    const double low = e1 + e2;
    const double rh = h + low;
    const double rl = low - (rh - h);

    // |r| = i/128 + z. Even quadrants want sin(a + z), odd ones cos(a + z); with z negated,
    // cos(a + z) takes the same form as sin(a + z), the table's columns swapped:
    //   y = A + B w + (A cz(w) + B sz(w)) + low parts,  w = +-z, (A, B) = (S, C) or (C, S).
    const uint64_t rSign = bitCast<uint64_t>(rh) & kSign;
    const double ar = std::fabs(rh);
    const int i = static_cast<int>(ar * 128.0 + 0.5);
    if (i >= kNodeCount)
        return false;
    const int k = static_cast<int>(kd);
    const int quadrant = (k + (cosine ? 1 : 0)) & 3;
    const int odd = quadrant & 1;
    const uint64_t wSign = rSign ^ (static_cast<uint64_t>(odd) << 63);
    const double wh = bitCast<double>(bitCast<uint64_t>(ar - i * (1.0 / 128.0)) ^
                                            (static_cast<uint64_t>(odd) << 63));  // exact (Sterbenz)
    const double wl = bitCast<double>(bitCast<uint64_t>(rl) ^ wSign);
    const Node& n = kNodes[i];
    const double A = n.value[odd];
    const double B = n.value[odd ^ 1];
    const double bHead = n.head[odd ^ 1];

    const double whh = cut26(wh);
    const double whl = wh - whh;
    const double w2 = wh * wh;
    const double cz = w2 * (-0.5 + w2 * (kC4 + w2 * kC6));
    const double sz = (wh * w2) * (kC3 + w2 * (kC5 + w2 * kC7));

    const double ph = bHead * whh;  // exact
    const double hi = A + ph;       // |A| >= |ph| or A = 0: exact as hi + lo
    const double lo = ph - (hi - A);
    double tail = n.low[odd] + lo;
    tail = tail + bHead * whl;
    tail = tail + n.rest[odd ^ 1] * wh;
    tail = tail + wl * (B - A * wh);
    tail = tail + B * sz;
    tail = tail + A * cz;
    const double yh = hi + tail;
    const double yl = tail - (yh - hi);

    // Ziv's test: yh is the rounded result if the bound keeps y on yh's side of the midpoint.
    // halfGap - |yl| is exact whenever it is near eps (Sterbenz), so the comparison is sharp.
    const double eps = kEpsRel * std::fabs(yh) + kd * kReductionError;
    if (!(halfGap(yh, yl) - std::fabs(yl) > eps)) [[unlikely]]
        return false;

    // Quadrants 2 and 3 negate; sin of a negative r negates in even quadrants; sin(-x) = -sin x.
    const uint64_t evenMask = static_cast<uint64_t>(odd) - 1u;
    const uint64_t flip = (static_cast<uint64_t>(quadrant >> 1) << 63) ^ (rSign & evenMask) ^
                          (cosine ? 0 : bitCast<uint64_t>(x) & kSign);
    out = bitCast<double>(bitCast<uint64_t>(yh) ^ flip);
    return true;
}

}  // namespace sine_fast
