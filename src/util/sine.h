// Correctly rounded sine and cosine of our own: the double nearest sin x and cos x, the same
// bits on every platform and C runtime (plain IEEE double, round to nearest, no FMA, no x87).
// glibc's sin and cos are correctly rounded too on the show's arguments, so the show's state
// does not depend on which of the two computes it.
//
// Any finite x is supported. Up to |x| < 2^19 a fast path (Cody-Waite reduction, a table of
// sin and cos at multiples of 1/128, short polynomials) finishes about 999 calls in 1000; its
// result is kept only when its proven error bound cannot change the rounding. Otherwise, and
// for larger |x|, a multi-precision path (2/pi to 1536 bits, 224-bit fixed point) decides.
// NaN gives NaN and +-inf gives NaN; errno is left alone.
#pragma once

double nearestSin(double x);
double nearestCos(double x);

// out[i] = nearestSin(x[i]) for i < count, the same bits, several arguments at a time.
void nearestSinBatch(const double* x, double* out, int count);

namespace sine_detail {

// The fast path alone: true, with the correctly rounded result in out, when it can decide.
bool tryFast(double x, bool cosine, double& out);

// The multi-precision path alone, for any finite x (slow: a few microseconds).
double accurate(double x, bool cosine);

// Whether nearestSinBatch can run groups of `width` arguments here: 8 (AVX-512), 4 (AVX2),
// 2 (WebAssembly SIMD), 1 (nearestSin one by one, everywhere).
bool batchRunsAt(int width);

// nearestSinBatch at that one width: groups of `width` where batchRunsAt allows it, the rest
// (all of it otherwise) one by one.
void nearestSinBatchAt(int width, const double* x, double* out, int count);

}  // namespace sine_detail
