#include "util/sine.h"

#include "util/bit_cast.h"
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "util/lanes_one.h"
#include "util/sine_fast.h"
#include "util/sine_tables.h"

// Every operation below must round once, to double: no x87 extended precision (32-bit x86
// builds need -msse2 -mfpmath=sse) and no contraction into FMA (-ffp-contract=off).
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double");

namespace {

using namespace sine_tables;

// The fast path on one lane: true, with the correctly rounded result in out, when it decides.
[[gnu::always_inline]] inline bool fastPath(double x, bool cosine, double& out)
{
    return sine_fast::fastLanes<lanes::One>(x, cosine, out);
}

constexpr double kNoReduction = 0.78;  // below pi/4 the accurate path takes r = x

}  // namespace

namespace sine_detail {

bool tryFast(double x, bool cosine, double& out)
{
    return fastPath(x, cosine, out);
}

}  // namespace sine_detail

// ---------------------------------------------------------------------------------------------
// Multi-precision path: 224-bit fixed point, value = w[0] + sum w[j] 2^(-32 j).
namespace {

constexpr int kWords = 8;
struct Fixed {
    uint32_t w[kWords];
};

Fixed fixedZero()
{
    return Fixed{};
}

Fixed add(const Fixed& a, const Fixed& b)
{
    Fixed r{};
    uint64_t carry = 0;
    for (int j = kWords - 1; j >= 0; --j) {
        const uint64_t s = uint64_t{a.w[j]} + b.w[j] + carry;
        r.w[j] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

// a - b for a >= b.
Fixed sub(const Fixed& a, const Fixed& b)
{
    Fixed r{};
    int64_t borrow = 0;
    for (int j = kWords - 1; j >= 0; --j) {
        int64_t d = int64_t{a.w[j]} - int64_t{b.w[j]} - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0)
            d += int64_t{1} << 32;
        r.w[j] = static_cast<uint32_t>(d);
    }
    return r;
}

// a * b, truncated (error below 2^-220 for factors below 4).
Fixed mul(const Fixed& a, const Fixed& b)
{
    uint64_t column[2 * kWords] = {};
    for (int p = 0; p < kWords; ++p) {
        for (int q = 0; q < kWords && p + q <= kWords; ++q) {
            const uint64_t prod = uint64_t{a.w[p]} * b.w[q];
            column[p + q] += prod & 0xFFFFFFFFu;
            if (p + q > 0)
                column[p + q - 1] += prod >> 32;
        }
    }
    for (int j = kWords; j > 0; --j) {
        column[j - 1] += column[j] >> 32;
        column[j] &= 0xFFFFFFFFu;
    }
    Fixed r{};
    for (int j = 0; j < kWords; ++j)
        r.w[j] = static_cast<uint32_t>(column[j]);
    return r;
}

Fixed divSmall(const Fixed& a, uint32_t d)
{
    Fixed r{};
    uint64_t rem = 0;
    for (int j = 0; j < kWords; ++j) {
        const uint64_t cur = (rem << 32) | a.w[j];
        r.w[j] = static_cast<uint32_t>(cur / d);
        rem = cur % d;
    }
    return r;
}

bool isZero(const Fixed& a)
{
    for (uint32_t v : a.w) {
        if (v != 0)
            return false;
    }
    return true;
}

// sin r (odd) or cos r (even) by Taylor's series, 0 <= r < 1; the terms fall below 2^-224.
Fixed taylor(const Fixed& r, bool cosine)
{
    const Fixed r2 = mul(r, r);
    Fixed one = fixedZero();
    one.w[0] = 1;
    Fixed term = cosine ? one : r;
    Fixed sum = term;
    uint32_t n = cosine ? 0 : 1;
    for (bool subtract = true; !isZero(term); subtract = !subtract) {
        term = divSmall(mul(term, r2), (n + 1) * (n + 2));
        n += 2;
        sum = subtract ? sub(sum, term) : add(sum, term);
    }
    return sum;
}

// Bit t of a (t = 0 is the top bit of w[0], weight 2^31).
int bitAt(const Fixed& a, int t)
{
    if (t >= 32 * kWords)
        return 0;
    return static_cast<int>((a.w[t / 32] >> (31 - t % 32)) & 1u);
}

// The double nearest a (a > 0), ties to even.
double toDouble(const Fixed& a)
{
    int top = 0;
    while (bitAt(a, top) == 0)
        ++top;
    uint64_t m = 0;
    for (int t = top; t < top + 53; ++t)
        m = (m << 1) | static_cast<uint64_t>(bitAt(a, t));
    const int roundBit = bitAt(a, top + 53);
    bool sticky = false;
    for (int t = top + 54; t < 32 * kWords; ++t)
        sticky = sticky || bitAt(a, t) != 0;
    if (roundBit != 0 && (sticky || (m & 1u) != 0))
        ++m;
    return std::ldexp(static_cast<double>(m), 31 - top - 52);
}

// Bit window of m * (2/pi as a 1536-bit integer G), little-endian 32-bit words.
struct WideProduct {
    uint32_t w[kTwoOverPiWordCount + 2];
};

WideProduct timesTwoOverPi(uint64_t m)
{
    WideProduct p{};
    const uint64_t mLow = m & 0xFFFFFFFFu;
    const uint64_t mHigh = m >> 32;
    uint64_t carry = 0;
    for (int j = 0; j < kTwoOverPiWordCount; ++j) {
        const uint64_t g = kTwoOverPiWords[kTwoOverPiWordCount - 1 - j];  // word of weight 2^(32 j)
        const uint64_t low = g * mLow + (carry & 0xFFFFFFFFu);
        const uint64_t high = g * mHigh + (carry >> 32) + (low >> 32);
        p.w[j] = static_cast<uint32_t>(low);
        carry = high;  // weight 2^(32 (j + 1)), below 2^54
    }
    p.w[kTwoOverPiWordCount] = static_cast<uint32_t>(carry);
    p.w[kTwoOverPiWordCount + 1] = static_cast<uint32_t>(carry >> 32);
    return p;
}

// 32 bits of p starting at bit position pos (bit 0 = the least significant).
uint32_t wordAt(const WideProduct& p, int pos)
{
    auto bitsFrom = [&](int word) -> uint64_t {
        return (word >= 0 && word < kTwoOverPiWordCount + 2) ? p.w[word] : 0;
    };
    const int word = pos / 32;
    const int offset = pos % 32;
    const uint64_t pair = (bitsFrom(word + 1) << 32) | bitsFrom(word);
    return static_cast<uint32_t>(pair >> offset);
}

}  // namespace

namespace sine_detail {

double accurate(double x, bool cosine)
{
    if (std::isnan(x) || std::isinf(x))
        return x - x;
    const double ax = std::fabs(x);
    if (ax == 0.0)
        return cosine ? 1.0 : x;

    const uint64_t bits = bitCast<uint64_t>(ax);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t m = (bits & 0x000FFFFFFFFFFFFFull) | (biased != 0 ? (uint64_t{1} << 52) : 0);
    const int e = (biased != 0 ? biased : 1) - 1075;  // ax = m 2^e

    Fixed r = fixedZero();
    int k = 0;
    bool negative = false;
    if (ax < kNoReduction) {
        // r = ax exactly when ax >= 2^-171; below that only its rounding matters.
        for (int i = 0; i < 53; ++i) {
            if (((m >> i) & 1u) == 0)
                continue;
            const int b = -(e + i);  // fraction bit of weight 2^-b, b >= 1
            if (b >= 1 && b <= 32 * (kWords - 1))
                r.w[1 + (b - 1) / 32] |= 1u << (31 - (b - 1) % 32);
        }
        if (isZero(r))
            return cosine ? 1.0 : x;  // below 2^-224: sin x rounds to x, cos x to 1
    } else {
        // ax 2/pi = P 2^(e - 1536), P = m G; keep 2 integer bits and 224 fraction bits.
        const WideProduct p = timesTwoOverPi(m);
        const int shift = 32 * kTwoOverPiWordCount - e - 32 * (kWords - 1);
        Fixed f = fixedZero();
        for (int j = 0; j < kWords; ++j)
            f.w[j] = wordAt(p, shift + 32 * (kWords - 1 - j));
        k = static_cast<int>(f.w[0] & 3u);
        f.w[0] = 0;
        if ((f.w[1] >> 31) != 0) {
            Fixed one = fixedZero();
            one.w[0] = 1;
            f = sub(one, f);
            k += 1;
            negative = true;
        }
        Fixed pio2 = fixedZero();
        for (int j = 0; j < kWords; ++j)
            pio2.w[j] = kPio2Words[j];
        r = mul(f, pio2);
    }

    const int quadrant = (k + (cosine ? 1 : 0)) & 3;
    const Fixed y = taylor(r, (quadrant & 1) != 0);
    if (isZero(y))
        return cosine ? 0.0 : x;  // unreachable for doubles: |r| > 2^-70
    const double magnitude = toDouble(y);
    bool flip = quadrant >= 2;
    if ((quadrant & 1) == 0 && negative)
        flip = !flip;
    if (!cosine && x < 0.0)
        flip = !flip;
    return flip ? -magnitude : magnitude;
}

}  // namespace sine_detail

double nearestSin(double x)
{
    // Below 2^-26, x^3/6 is under half the gap from x to its neighbour toward zero: sin x rounds
    // to x (also for -0 and subnormals).
    if (std::fabs(x) < 0x1p-26)
        return x;
    double y;
    if (fastPath(x, false, y)) [[likely]]
        return y;
    return sine_detail::accurate(x, false);
}

double nearestCos(double x)
{
    // Below 2^-27, x^2/2 is under half the gap below 1: cos x rounds to 1.
    if (std::fabs(x) < 0x1p-27)
        return 1.0;
    double y;
    if (fastPath(x, true, y)) [[likely]]
        return y;
    return sine_detail::accurate(x, true);
}
