// The fast path of the correctly rounded sine and cosine, written once for any lane type of
// util/lanes_one.h's interface: one lane for nearestSin and nearestCos (util/sine.cpp), four
// or eight for the batch (util/sine_batch_avx2.cpp, sine_batch_avx512.cpp). Every lane does
// the same operations in the same order, so a lane it decides holds the one-lane bits.
// Included after a target switch by the wide files: everything here is a template.
#pragma once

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


// Half the distance from y to its neighbour on yl's side (the nearer one when yl is 0);
// 0 when y is zero or too small for the bound to be meaningful. Integer work only: the
// side is random, a branch on it would be mispredicted half the time.
template <class L>
[[gnu::always_inline]] inline typename L::D halfGap(typename L::D y, typename L::D yl)
{
    using U = typename L::U;
    const U yBits = L::bits(y);
    const U ylBits = L::bits(yl);
    const U exponent = (yBits >> 52) & 0x7FF;
    const auto powerOfTwo = (yBits & 0x000FFFFFFFFFFFFFull) == 0;
    const auto towardZero = L::negative(yBits ^ ylBits) | ((ylBits << 1) == 0);
    const U gap = (exponent - 53 - L::oneWhere(powerOfTwo & towardZero)) << 52;
    return L::fromBits(L::zeroWhere(exponent < 60, gap));
}

// The fast path on every lane of x: the lanes it decides, with their correctly rounded results
// in out (the other lanes of out are junk). The quadrant and the signs are random in the show,
// so they select table columns and sign bits instead of branching; a lane beyond the fast path
// (or NaN) computes on zero and is left undecided.
template <class L>
[[gnu::always_inline]] inline typename L::M fastLanes(typename L::D x, bool cosine, typename L::D& out)
{
    using D = typename L::D;
    using U = typename L::U;
    using M = typename L::M;
    const D axIn = L::magnitude(x);
    const M taken = axIn < kFastLimit;
    const D ax = L::zeroUnless(taken, axIn);

    // Reduction: ax = kd pi/2 + rh + rl (below pi/4, kd = 0 and r = ax exactly).
    const D rounded = ax * kTwoOverPi + kRoundMagic;
    const D kd = rounded - kRoundMagic;
    // k sits in the low significand bits of rounded (0 <= k < 2^19); cos x = sin(x + pi/2).
    const U quadrant = L::bits(rounded) + (cosine ? 1 : 0);
    const D t = ax - kd * kPio2Part1;  // exact (Sterbenz; kd * P1 exact)
    const D b = kd * kPio2Part2;       // exact
    const D c = kd * kPio2Part3;
    // t - b and then - c, each as an exact sum of two doubles.
    const D s = t - b;
    const D sv = s - t;
    const D e1 = (t - (s - sv)) + (-b - sv);
    const D h = s - c;
    const D hv = h - s;
    const D e2 = (s - (h - hv)) + (-c - hv);
    const D low = e1 + e2;
    const D rh = h + low;
    const D rl = low - (rh - h);

    // |r| = i/128 + z. Even quadrants want sin(a + z), odd ones cos(a + z); with z negated,
    // cos(a + z) takes the same form as sin(a + z), the table's columns swapped:
    //   y = A + B w + (A cz(w) + B sz(w)) + low parts,  w = +-z, (A, B) = (S, C) or (C, S).
    const D rSign = L::bitAnd(rh, -0.0);
    const D ar = L::magnitude(rh);
    const D iRaw = L::truncate(ar * 128.0 + 0.5);
    const M inTable = iRaw < D(kNodeCount);
    const D i = L::min(iRaw, D(kNodeCount - 1));
    const U odd = quadrant & 1;
    const D oddSign = L::fromBits(odd << 63);
    const D wh = L::bitXor(ar - i * (1.0 / 128.0), oddSign);  // exact (Sterbenz)
    const D wl = L::bitXor(L::bitXor(rl, rSign), oddSign);

    // The node's doubles: eight a node, column odd for A and its low part, column odd ^ 1 for
    // B, its head and its rest.
    const U row = L::index(i) << 3;
    const U columnA = row + odd;
    const U columnB = row + (odd ^ 1);
    static_assert(sizeof(Node) == 8 * sizeof(double), "a node is eight doubles");
    const double* table = &kNodes[0].value[0];
    const D A = L::gather(table, columnA);
    const D lowA = L::gather(table + 2, columnA);
    const D B = L::gather(table, columnB);
    const D bHead = L::gather(table + 4, columnB);
    const D restB = L::gather(table + 6, columnB);

    // wh with its low 27 significand bits cleared: 26 significant bits, so bHead * whh is exact.
    const D whh = L::bitAnd(wh, L::fromBits(U(0xFFFFFFFFF8000000ull)));
    const D whl = wh - whh;
    const D w2 = wh * wh;
    const D cz = w2 * (-0.5 + w2 * (kC4 + w2 * kC6));
    const D sz = (wh * w2) * (kC3 + w2 * (kC5 + w2 * kC7));

    const D ph = bHead * whh;  // exact
    const D hi = A + ph;       // |A| >= |ph| or A = 0: exact as hi + lo
    const D lo = ph - (hi - A);
    D tail = lowA + lo;
    tail = tail + bHead * whl;
    tail = tail + restB * wh;
    tail = tail + wl * (B - A * wh);
    tail = tail + B * sz;
    tail = tail + A * cz;
    const D yh = hi + tail;
    const D yl = tail - (yh - hi);

    // Ziv's test: yh is the rounded result if the bound keeps y on yh's side of the midpoint.
    // halfGap - |yl| is exact whenever it is near eps (Sterbenz), so the comparison is sharp.
    const D eps = kEpsRel * L::magnitude(yh) + kd * kReductionError;
    const M decided = halfGap<L>(yh, yl) - L::magnitude(yl) > eps;

    // Quadrants 2 and 3 negate; sin of a negative r negates in even quadrants; sin(-x) = -sin x.
    const D halfTurn = L::fromBits(((quadrant >> 1) & 1) << 63);
    const D evenRSign = L::zeroWhere(odd == 1, rSign);
    const D xSign = cosine ? D(0.0) : L::bitAnd(x, -0.0);
    out = L::bitXor(yh, L::bitXor(L::bitXor(halfTurn, evenRSign), xSign));
    return taken & inTable & decided;
}

}  // namespace sine_fast
