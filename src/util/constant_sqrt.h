// A square root the compiler can work out, correctly rounded like the library's, so that
// constants derived from one are the bits a computation at run time would give.
#pragma once

namespace constant_sqrt_detail {

// a + b as a rounded sum and its exact error.
struct Pair {
    double high;
    double low;
};

constexpr Pair twoSum(double a, double b)
{
    const double s = a + b;
    const double bv = s - a;
    const double av = s - bv;
    return {s, (a - av) + (b - bv)};
}

// a * a exactly, as a rounded product and its error (Veltkamp's split, no fused multiply).
constexpr Pair exactSquare(double a)
{
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    const double low = a - high;
    const double p = a * a;
    return {p, ((high * high - p) + 2.0 * high * low) + low * low};
}

// The sign of the exact sum of the terms: they are gathered into an expansion of parts that
// do not overlap, the largest last, whose sign is that of its largest nonzero part.
template <int N>
constexpr int signOfSum(const double (&terms)[N])
{
    double parts[N] = {};
    int count = 0;
    for (const double term : terms) {
        double carry = term;
        for (int i = 0; i < count; ++i) {
            const Pair p = twoSum(carry, parts[i]);
            parts[i] = p.low;
            carry = p.high;
        }
        parts[count++] = carry;
    }
    for (int i = count - 1; i >= 0; --i) {
        if (parts[i] != 0.0)
            return parts[i] > 0.0 ? 1 : -1;
    }
    return 0;
}

// The sign of x - m * m for m = y + h, h a power of two (half a step between neighbours).
constexpr int compareWithSquare(double x, double y, double h)
{
    const Pair square = exactSquare(y);
    const double terms[5] = {x, -square.high, -square.low, -2.0 * y * h, -h * h};
    return signOfSum(terms);
}

// The power of two p with p <= y < 2p, for a positive normal y.
constexpr double binade(double y)
{
    double p = 1.0;
    while (p > y)
        p *= 0.5;
    while (p * 2.0 <= y)
        p *= 2.0;
    return p;
}

// The distances from y to its neighbours above and below (half as far below a power of two).
constexpr double stepAbove(double y)
{
    return binade(y) * 0x1p-52;
}

constexpr double stepBelow(double y)
{
    return y == binade(y) ? stepAbove(y) * 0.5 : stepAbove(y);
}

}  // namespace constant_sqrt_detail

// The correctly rounded square root of a positive, finite, normal x: Newton's iteration from
// above to within a step, then the neighbour whose rounding interval holds the exact root.
constexpr double constantSqrt(double x)
{
    using namespace constant_sqrt_detail;
    double y = x > 1.0 ? x : 1.0;
    for (;;) {
        const double next = 0.5 * (y + x / y);
        if (!(next < y))
            break;
        y = next;
    }
    for (;;) {
        const double above = stepAbove(y);
        const double below = stepBelow(y);
        if (compareWithSquare(x, y, 0.5 * above) > 0)
            y += above;
        else if (compareWithSquare(x, y, -0.5 * below) < 0)
            y -= below;
        else
            return y;
    }
}
