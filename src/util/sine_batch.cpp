// The batch sine: eight (AVX-512) or four (AVX2) arguments at a time through the fast path,
// each vector lane doing the scalar fast path's operations in its order (util/sine_fast.h),
// so a lane it decides holds the scalar's bits; the lanes it cannot decide, and processors
// without AVX2, go through nearestSin one by one.
#include "util/sine.h"

#include <cstdint>

#include "util/cpu_features.h"
#include "util/sine_fast.h"

#if defined(KABRINO_WIDE_VECTORS)
// GCC 12 warns about the placeholder vectors inside its own AVX-512 intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

namespace {

#if defined(KABRINO_WIDE_VECTORS)

using namespace sine_fast;

// One table column per lane: base[8 i + column] over Node's eight doubles.
static_assert(sizeof(Node) == 8 * sizeof(double), "a node is eight doubles");

// Four sines into out; returns a bit per lane it could not decide (those out lanes are junk).
__attribute__((target("avx2"), always_inline)) inline int fastPathFour(const double* x, double* out)
{
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256d xv = _mm256_loadu_pd(x);
    const __m256d axIn = _mm256_andnot_pd(sign, xv);
    // Lanes the scalar path would not take here: beyond the fast path (or NaN), and below
    // 2^-26 where nearestSin returns x itself. They compute on zero and are redone.
    const __m256d taken = _mm256_and_pd(_mm256_cmp_pd(axIn, _mm256_set1_pd(kFastLimit), _CMP_LT_OQ),
                                        _mm256_cmp_pd(axIn, _mm256_set1_pd(0x1p-26), _CMP_GE_OQ));
    const __m256d ax = _mm256_and_pd(axIn, taken);

    // Reduction: ax = kd pi/2 + rh + rl.
    const __m256d magic = _mm256_set1_pd(kRoundMagic);
    const __m256d rounded = _mm256_add_pd(_mm256_mul_pd(ax, _mm256_set1_pd(kTwoOverPi)), magic);
    const __m256d kd = _mm256_sub_pd(rounded, magic);
    // k sits in the low significand bits of rounded (0 <= k < 2^19).
    const __m256i kBits = _mm256_castpd_si256(rounded);
    const __m256d t = _mm256_sub_pd(ax, _mm256_mul_pd(kd, _mm256_set1_pd(kPio2Part1)));
    const __m256d b = _mm256_mul_pd(kd, _mm256_set1_pd(kPio2Part2));
    const __m256d c = _mm256_mul_pd(kd, _mm256_set1_pd(kPio2Part3));
    const __m256d s = _mm256_sub_pd(t, b);
    const __m256d sv = _mm256_sub_pd(s, t);
    const __m256d e1 = _mm256_add_pd(_mm256_sub_pd(t, _mm256_sub_pd(s, sv)),
                                     _mm256_sub_pd(_mm256_xor_pd(b, sign), sv));
    const __m256d h = _mm256_sub_pd(s, c);
    const __m256d hv = _mm256_sub_pd(h, s);
    const __m256d e2 = _mm256_add_pd(_mm256_sub_pd(s, _mm256_sub_pd(h, hv)),
                                     _mm256_sub_pd(_mm256_xor_pd(c, sign), hv));
    const __m256d low = _mm256_add_pd(e1, e2);
    const __m256d rh = _mm256_add_pd(h, low);
    const __m256d rl = _mm256_sub_pd(low, _mm256_sub_pd(rh, h));

    // |r| = i/128 + z, i truncated as the scalar's int conversion does (the value is >= 0).
    const __m256d rSign = _mm256_and_pd(rh, sign);
    const __m256d ar = _mm256_andnot_pd(sign, rh);
    const __m256d iRaw = _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(ar, _mm256_set1_pd(128.0)), _mm256_set1_pd(0.5)),
                                         _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d inTable = _mm256_cmp_pd(iRaw, _mm256_set1_pd(kNodeCount), _CMP_LT_OQ);
    const __m256d id = _mm256_min_pd(iRaw, _mm256_set1_pd(kNodeCount - 1));
    // Sine only: the quadrant is k mod 4; odd quadrants use the cosine column first.
    const __m256i oddInt = _mm256_and_si256(kBits, one);
    const __m256i oddSign = _mm256_slli_epi64(oddInt, 63);
    const __m256i halfTurn = _mm256_slli_epi64(_mm256_and_si256(_mm256_srli_epi64(kBits, 1), one), 63);
    const __m256d wh = _mm256_xor_pd(_mm256_sub_pd(ar, _mm256_mul_pd(id, _mm256_set1_pd(1.0 / 128.0))),
                                     _mm256_castsi256_pd(oddSign));
    const __m256d wl = _mm256_xor_pd(_mm256_xor_pd(rl, rSign), _mm256_castsi256_pd(oddSign));

    // Table reads: i as an integer (exact below 2^52 through the significand), column odd
    // for A and the low part, column odd ^ 1 for B, its head and its rest.
    const __m256i iInt = _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(id, _mm256_set1_pd(0x1p52))),
                                          _mm256_castpd_si256(_mm256_set1_pd(0x1p52)));
    const __m256i rowStart = _mm256_slli_epi64(iInt, 3);
    const __m256i columnA = _mm256_add_epi64(rowStart, oddInt);
    const __m256i columnB = _mm256_add_epi64(rowStart, _mm256_xor_si256(oddInt, one));
    const double* table = &kNodes[0].value[0];
    const __m256d A = _mm256_i64gather_pd(table, columnA, 8);
    const __m256d lowA = _mm256_i64gather_pd(table + 2, columnA, 8);
    const __m256d B = _mm256_i64gather_pd(table, columnB, 8);
    const __m256d bHead = _mm256_i64gather_pd(table + 4, columnB, 8);
    const __m256d restB = _mm256_i64gather_pd(table + 6, columnB, 8);

    const __m256d whh = _mm256_and_pd(wh, _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<int64_t>(0xFFFFFFFFF8000000ull))));
    const __m256d whl = _mm256_sub_pd(wh, whh);
    const __m256d w2 = _mm256_mul_pd(wh, wh);
    const __m256d cz = _mm256_mul_pd(
        w2, _mm256_add_pd(_mm256_set1_pd(-0.5),
                          _mm256_mul_pd(w2, _mm256_add_pd(_mm256_set1_pd(kC4), _mm256_mul_pd(w2, _mm256_set1_pd(kC6))))));
    const __m256d sz = _mm256_mul_pd(
        _mm256_mul_pd(wh, w2),
        _mm256_add_pd(_mm256_set1_pd(kC3),
                      _mm256_mul_pd(w2, _mm256_add_pd(_mm256_set1_pd(kC5), _mm256_mul_pd(w2, _mm256_set1_pd(kC7))))));

    const __m256d ph = _mm256_mul_pd(bHead, whh);
    const __m256d hi = _mm256_add_pd(A, ph);
    const __m256d lo = _mm256_sub_pd(ph, _mm256_sub_pd(hi, A));
    __m256d tail = _mm256_add_pd(lowA, lo);
    tail = _mm256_add_pd(tail, _mm256_mul_pd(bHead, whl));
    tail = _mm256_add_pd(tail, _mm256_mul_pd(restB, wh));
    tail = _mm256_add_pd(tail, _mm256_mul_pd(wl, _mm256_sub_pd(B, _mm256_mul_pd(A, wh))));
    tail = _mm256_add_pd(tail, _mm256_mul_pd(B, sz));
    tail = _mm256_add_pd(tail, _mm256_mul_pd(A, cz));
    const __m256d yh = _mm256_add_pd(hi, tail);
    const __m256d yl = _mm256_sub_pd(tail, _mm256_sub_pd(yh, hi));

    // Ziv's test with halfGap on integer lanes (0 where the exponent is below 60).
    const __m256d eps = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(kEpsRel), _mm256_andnot_pd(sign, yh)),
                                      _mm256_mul_pd(kd, _mm256_set1_pd(kReductionError)));
    const __m256i yBits = _mm256_castpd_si256(yh);
    const __m256i ylBits = _mm256_castpd_si256(yl);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi64(yBits, 52), _mm256_set1_epi64x(0x7FF));
    const __m256i tooSmall = _mm256_cmpgt_epi64(_mm256_set1_epi64x(60), exponent);
    const __m256i powerOfTwo =
        _mm256_and_si256(_mm256_cmpeq_epi64(_mm256_and_si256(yBits, _mm256_set1_epi64x(0x000FFFFFFFFFFFFFll)), zero), one);
    const __m256i towardZero = _mm256_or_si256(_mm256_srli_epi64(_mm256_xor_si256(yBits, ylBits), 63),
                                               _mm256_and_si256(_mm256_cmpeq_epi64(_mm256_slli_epi64(ylBits, 1), zero), one));
    const __m256i gapExponent = _mm256_sub_epi64(_mm256_sub_epi64(exponent, _mm256_set1_epi64x(53)),
                                                 _mm256_and_si256(powerOfTwo, towardZero));
    const __m256d gap = _mm256_castsi256_pd(_mm256_andnot_si256(tooSmall, _mm256_slli_epi64(gapExponent, 52)));
    const __m256d decided = _mm256_cmp_pd(_mm256_sub_pd(gap, _mm256_andnot_pd(sign, yl)), eps, _CMP_GT_OQ);

    // Quadrants 2 and 3 negate; a negative r negates in even quadrants; sin(-x) = -sin x.
    const __m256d evenRSign = _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(oddInt, one)), rSign);
    const __m256d flip = _mm256_xor_pd(_mm256_xor_pd(_mm256_castsi256_pd(halfTurn), evenRSign), _mm256_and_pd(xv, sign));
    _mm256_storeu_pd(out, _mm256_xor_pd(yh, flip));

    const __m256d good = _mm256_and_pd(_mm256_and_pd(taken, inTable), decided);
    return _mm256_movemask_pd(good) ^ 0xF;
}

// Whole groups of four; returns how many arguments it did.
__attribute__((target("avx2"))) int batchAvx2(const double* x, double* out, int count)
{
    int first = 0;
    for (; first + 4 <= count; first += 4) {
        int undecided = fastPathFour(x + first, out + first);
        while (undecided != 0) [[unlikely]] {
            const int lane = __builtin_ctz(static_cast<unsigned>(undecided));
            out[first + lane] = nearestSin(x[first + lane]);
            undecided &= undecided - 1;
        }
    }
    return first;
}

// AVX-512F has no floating-point bit logic (that is AVX-512DQ): it goes through integers.
#define KABRINO_AVX512 __attribute__((target("avx512f"), always_inline)) inline
KABRINO_AVX512 __m512d bitsAnd(__m512d a, __m512d b)
{
    return _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
}
KABRINO_AVX512 __m512d bitsXor(__m512d a, __m512d b)
{
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
}
KABRINO_AVX512 __m512d magnitude(__m512d a)
{
    return _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(a), _mm512_set1_epi64(0x7FFFFFFFFFFFFFFFll)));
}

// Eight sines: fastPathFour's operations on eight lanes. Returns the undecided lanes' bits.
KABRINO_AVX512 int fastPathEight(const double* x, double* out)
{
    const __m512d sign = _mm512_set1_pd(-0.0);
    const __m512i one = _mm512_set1_epi64(1);
    const __m512d xv = _mm512_loadu_pd(x);
    const __m512d axIn = magnitude(xv);
    const __mmask8 taken = _mm512_cmp_pd_mask(axIn, _mm512_set1_pd(kFastLimit), _CMP_LT_OQ) &
                           _mm512_cmp_pd_mask(axIn, _mm512_set1_pd(0x1p-26), _CMP_GE_OQ);
    const __m512d ax = _mm512_maskz_mov_pd(taken, axIn);

    const __m512d magic = _mm512_set1_pd(kRoundMagic);
    const __m512d rounded = _mm512_add_pd(_mm512_mul_pd(ax, _mm512_set1_pd(kTwoOverPi)), magic);
    const __m512d kd = _mm512_sub_pd(rounded, magic);
    const __m512i kBits = _mm512_castpd_si512(rounded);
    const __m512d t = _mm512_sub_pd(ax, _mm512_mul_pd(kd, _mm512_set1_pd(kPio2Part1)));
    const __m512d b = _mm512_mul_pd(kd, _mm512_set1_pd(kPio2Part2));
    const __m512d c = _mm512_mul_pd(kd, _mm512_set1_pd(kPio2Part3));
    const __m512d s = _mm512_sub_pd(t, b);
    const __m512d sv = _mm512_sub_pd(s, t);
    const __m512d e1 = _mm512_add_pd(_mm512_sub_pd(t, _mm512_sub_pd(s, sv)), _mm512_sub_pd(bitsXor(b, sign), sv));
    const __m512d h = _mm512_sub_pd(s, c);
    const __m512d hv = _mm512_sub_pd(h, s);
    const __m512d e2 = _mm512_add_pd(_mm512_sub_pd(s, _mm512_sub_pd(h, hv)), _mm512_sub_pd(bitsXor(c, sign), hv));
    const __m512d low = _mm512_add_pd(e1, e2);
    const __m512d rh = _mm512_add_pd(h, low);
    const __m512d rl = _mm512_sub_pd(low, _mm512_sub_pd(rh, h));

    const __m512d rSign = bitsAnd(rh, sign);
    const __m512d ar = magnitude(rh);
    const __m512d iRaw = _mm512_roundscale_pd(_mm512_add_pd(_mm512_mul_pd(ar, _mm512_set1_pd(128.0)), _mm512_set1_pd(0.5)),
                                              _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __mmask8 inTable = _mm512_cmp_pd_mask(iRaw, _mm512_set1_pd(kNodeCount), _CMP_LT_OQ);
    const __m512d id = _mm512_min_pd(iRaw, _mm512_set1_pd(kNodeCount - 1));
    const __m512i oddInt = _mm512_and_si512(kBits, one);
    const __m512d oddSign = _mm512_castsi512_pd(_mm512_slli_epi64(oddInt, 63));
    const __m512d halfTurn = _mm512_castsi512_pd(_mm512_slli_epi64(_mm512_and_si512(_mm512_srli_epi64(kBits, 1), one), 63));
    const __m512d wh = bitsXor(_mm512_sub_pd(ar, _mm512_mul_pd(id, _mm512_set1_pd(1.0 / 128.0))), oddSign);
    const __m512d wl = bitsXor(bitsXor(rl, rSign), oddSign);

    const __m512i iInt = _mm512_sub_epi64(_mm512_castpd_si512(_mm512_add_pd(id, _mm512_set1_pd(0x1p52))),
                                          _mm512_castpd_si512(_mm512_set1_pd(0x1p52)));
    const __m512i rowStart = _mm512_slli_epi64(iInt, 3);
    const __m512i columnA = _mm512_add_epi64(rowStart, oddInt);
    const __m512i columnB = _mm512_add_epi64(rowStart, _mm512_xor_si512(oddInt, one));
    const double* table = &kNodes[0].value[0];
    const __m512d A = _mm512_i64gather_pd(columnA, table, 8);
    const __m512d lowA = _mm512_i64gather_pd(columnA, table + 2, 8);
    const __m512d B = _mm512_i64gather_pd(columnB, table, 8);
    const __m512d bHead = _mm512_i64gather_pd(columnB, table + 4, 8);
    const __m512d restB = _mm512_i64gather_pd(columnB, table + 6, 8);

    const __m512d whh = bitsAnd(wh, _mm512_castsi512_pd(_mm512_set1_epi64(static_cast<int64_t>(0xFFFFFFFFF8000000ull))));
    const __m512d whl = _mm512_sub_pd(wh, whh);
    const __m512d w2 = _mm512_mul_pd(wh, wh);
    const __m512d cz = _mm512_mul_pd(
        w2, _mm512_add_pd(_mm512_set1_pd(-0.5),
                          _mm512_mul_pd(w2, _mm512_add_pd(_mm512_set1_pd(kC4), _mm512_mul_pd(w2, _mm512_set1_pd(kC6))))));
    const __m512d sz = _mm512_mul_pd(
        _mm512_mul_pd(wh, w2),
        _mm512_add_pd(_mm512_set1_pd(kC3),
                      _mm512_mul_pd(w2, _mm512_add_pd(_mm512_set1_pd(kC5), _mm512_mul_pd(w2, _mm512_set1_pd(kC7))))));

    const __m512d ph = _mm512_mul_pd(bHead, whh);
    const __m512d hi = _mm512_add_pd(A, ph);
    const __m512d lo = _mm512_sub_pd(ph, _mm512_sub_pd(hi, A));
    __m512d tail = _mm512_add_pd(lowA, lo);
    tail = _mm512_add_pd(tail, _mm512_mul_pd(bHead, whl));
    tail = _mm512_add_pd(tail, _mm512_mul_pd(restB, wh));
    tail = _mm512_add_pd(tail, _mm512_mul_pd(wl, _mm512_sub_pd(B, _mm512_mul_pd(A, wh))));
    tail = _mm512_add_pd(tail, _mm512_mul_pd(B, sz));
    tail = _mm512_add_pd(tail, _mm512_mul_pd(A, cz));
    const __m512d yh = _mm512_add_pd(hi, tail);
    const __m512d yl = _mm512_sub_pd(tail, _mm512_sub_pd(yh, hi));

    const __m512d eps = _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(kEpsRel), magnitude(yh)),
                                      _mm512_mul_pd(kd, _mm512_set1_pd(kReductionError)));
    const __m512i yBits = _mm512_castpd_si512(yh);
    const __m512i ylBits = _mm512_castpd_si512(yl);
    const __m512i exponent = _mm512_and_si512(_mm512_srli_epi64(yBits, 52), _mm512_set1_epi64(0x7FF));
    const __mmask8 bigEnough = _mm512_cmpge_epi64_mask(exponent, _mm512_set1_epi64(60));
    const __mmask8 powerOfTwo = _mm512_testn_epi64_mask(yBits, _mm512_set1_epi64(0x000FFFFFFFFFFFFFll));
    const __mmask8 towardZero = _mm512_cmplt_epi64_mask(_mm512_xor_si512(yBits, ylBits), _mm512_setzero_si512()) |
                                _mm512_testn_epi64_mask(ylBits, _mm512_set1_epi64(0x7FFFFFFFFFFFFFFFll));
    const __m512i gapExponent = _mm512_mask_sub_epi64(_mm512_sub_epi64(exponent, _mm512_set1_epi64(53)), powerOfTwo & towardZero,
                                                      _mm512_sub_epi64(exponent, _mm512_set1_epi64(53)), one);
    const __m512d gap = _mm512_castsi512_pd(_mm512_maskz_slli_epi64(bigEnough, gapExponent, 52));
    const __mmask8 decided = _mm512_cmp_pd_mask(_mm512_sub_pd(gap, magnitude(yl)), eps, _CMP_GT_OQ);

    const __mmask8 odd = _mm512_test_epi64_mask(oddInt, one);
    const __m512d evenRSign = _mm512_mask_mov_pd(rSign, odd, _mm512_setzero_pd());
    const __m512d flip = bitsXor(bitsXor(halfTurn, evenRSign), bitsAnd(xv, sign));
    _mm512_storeu_pd(out, bitsXor(yh, flip));

    return (taken & inTable & decided) ^ 0xFF;
}

// Whole groups of eight; returns how many arguments it did.
__attribute__((target("avx512f"))) int batchAvx512(const double* x, double* out, int count)
{
    int first = 0;
    for (; first + 8 <= count; first += 8) {
        int undecided = fastPathEight(x + first, out + first);
        while (undecided != 0) [[unlikely]] {
            const int lane = __builtin_ctz(static_cast<unsigned>(undecided));
            out[first + lane] = nearestSin(x[first + lane]);
            undecided &= undecided - 1;
        }
    }
    return first;
}

#pragma GCC diagnostic pop

#endif

}  // namespace

void nearestSinBatch(const double* x, double* out, int count)
{
    int first = 0;
#if defined(KABRINO_WIDE_VECTORS)
    if (cpuHasAvx512f())
        first = batchAvx512(x, out, count);
    if (cpuHasAvx2())
        first += batchAvx2(x + first, out + first, count - first);
#endif
    for (; first < count; ++first)
        out[first] = nearestSin(x[first]);
}

namespace sine_detail {

bool batchUsesVectors()
{
#if defined(KABRINO_WIDE_VECTORS)
    return cpuHasAvx512f() || cpuHasAvx2();
#else
    return false;
#endif
}

}  // namespace sine_detail
