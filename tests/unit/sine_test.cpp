// The correctly rounded sine and cosine: table cases, signs and non-finite inputs, the fast path
// against the accurate one, every argument the show uses against libm, and the batched lanes.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/bit_cast.h"
#include "util/numeric.h"
#include "util/sine.h"
#include "util/sine_tables.h"

namespace {

uint64_t bitsOf(double v)
{
    return bitCast<uint64_t>(v);
}

// Distance in units in the last place between two finite doubles of the same sign.
uint64_t ulpsApart(double a, double b)
{
    const uint64_t x = bitsOf(a);
    const uint64_t y = bitsOf(b);
    return x > y ? x - y : y - x;
}

// Expected values computed with mpmath at 400 bits and rounded to nearest: an oracle
// independent of this code. Hard cases: the doubles nearest multiples of pi/2 (tiny
// reduced arguments), the rounding thresholds for tiny x, both sides of the fast path's
// limit, and huge arguments whose reduction needs hundreds of bits of 2/pi.
struct Case {
    double x;
    double sinX;
    double cosX;
};

const Case kCases[] = {
    {0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54},        // ~pi/2
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0},       // ~pi
    {0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, -0x1.a79394c9e8a0ap-53},      // ~3pi/2
    {0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.0000000000000p+0},       // ~2pi
    {0x1.6a09e667f3bccp-1, 0x1.4c9d367f3eacdp-1, 0x1.853ec7a2cd122p-1},
    {0x1.8p+0, 0x1.feb7a9b2c6d8bp-1, 0x1.21bd54fc5f9a7p-4},
    {0x1.fffffp+18, -0x1.4dcf4703b2914p-4, 0x1.fe4c0176ab835p-1},               // fast path
    {0x1.000001p+19, 0x1.9632c8bded65ep-3, 0x1.f5d40de781697p-1},               // beyond it
    {0x1.6bcc41e9p+32, -0x1.0f04d8f3a9c5ep-2, 0x1.edbdf5253264fp-1},
    {0x1.d4f8a2be8p+43, -0x1.99e4222ec5017p-2, -0x1.d531336bfdd04p-1},
    {0x1.5af1d78b58c40p+72, -0x1.9268d5833a159p-1, 0x1.3c8f80d613cc7p-1},       // 1e22
    {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    {0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, -0x1.14ae72e6ba22fp-61},     // near an odd k pi/2
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},     // largest double
    {0x1.0000000000001p-26, 0x1.0000000000001p-26, 0x1.fffffffffffffp-1},
    {0x1p-26, 0x1p-26, 0x1.fffffffffffffp-1},
    {0x1p-27, 0x1p-27, 1.0},
    {0x1p-1022, 0x1p-1022, 1.0},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 1.0},                    // subnormal
};

TEST(NearestSineTest, TableOfCasesBothSignsAndBothPaths)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << "x = " << c.x);
        EXPECT_EQ(bitsOf(nearestSin(c.x)), bitsOf(c.sinX));
        EXPECT_EQ(bitsOf(nearestCos(c.x)), bitsOf(c.cosX));
        EXPECT_EQ(bitsOf(nearestSin(-c.x)), bitsOf(-c.sinX));
        EXPECT_EQ(bitsOf(nearestCos(-c.x)), bitsOf(c.cosX));
        EXPECT_EQ(bitsOf(sine_detail::accurate(c.x, false)), bitsOf(c.sinX));
        EXPECT_EQ(bitsOf(sine_detail::accurate(c.x, true)), bitsOf(c.cosX));
        // The fast path may decline, but what it returns must be right.
        double fast = 0.0;
        if (sine_detail::tryFast(c.x, false, fast)) {
            EXPECT_EQ(bitsOf(fast), bitsOf(c.sinX));
        }
        if (sine_detail::tryFast(c.x, true, fast)) {
            EXPECT_EQ(bitsOf(fast), bitsOf(c.cosX));
        }
    }
}

TEST(NearestSineTest, ZerosKeepTheirSignAndNonFiniteGivesNan)
{
    EXPECT_EQ(bitsOf(nearestSin(0.0)), bitsOf(0.0));
    EXPECT_EQ(bitsOf(nearestSin(-0.0)), bitsOf(-0.0));
    EXPECT_EQ(nearestCos(0.0), 1.0);
    EXPECT_EQ(nearestCos(-0.0), 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(nearestSin(x)));
        EXPECT_TRUE(std::isnan(nearestCos(x)));
    }
}

// The generated table against the multi-precision path, which does not use it.
TEST(NearestSineTest, TableNodesAreTheRoundedSinesAndCosines)
{
    using namespace sine_tables;
    for (int i = 0; i < kNodeCount; ++i) {
        SCOPED_TRACE(i);
        const Node& n = kNodes[i];
        const double a = i / 128.0;
        EXPECT_EQ(bitsOf(n.value[0]), bitsOf(i == 0 ? 0.0 : sine_detail::accurate(a, false)));
        EXPECT_EQ(bitsOf(n.value[1]), bitsOf(sine_detail::accurate(a, true)));
        for (int column = 0; column < 2; ++column) {
            // value + low: the low part is below half an ulp of the value.
            EXPECT_LE(std::fabs(n.low[column]), 0x1p-53 * n.value[column]);
            // Heads have at most 26 significant bits; head + rest is value + low to 2^-75.
            EXPECT_EQ(bitsOf(n.head[column]) & 0x7FFFFFFull, 0u);
            EXPECT_LE(std::fabs((n.head[column] - n.value[column]) + n.rest[column] - n.low[column]), 0x1p-75);
        }
    }
}

// The fast path against the multi-precision path on random arguments of every size it takes.
TEST(NearestSineTest, FastPathAgreesWithTheAccuratePath)
{
    std::mt19937_64 generator(12);
    int declined = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const double x = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(generator),
                                    static_cast<int>(generator() % 46) - 26);
        for (bool cosine : {false, true}) {
            double fast = 0.0;
            if (!sine_detail::tryFast(x, cosine, fast)) {
                ++declined;
                continue;
            }
            ASSERT_EQ(bitsOf(fast), bitsOf(sine_detail::accurate(x, cosine)))
                << std::hexfloat << x << (cosine ? " cos" : " sin");
        }
    }
    // The bound leaves roughly one call in a thousand to the slow path.
    EXPECT_LT(declined, 2 * count / 100);
}

// glibc's sin and cos are within a hair of half an ulp but not correctly rounded (about one
// result in 700 on the show's arguments is the other neighbour). So: the same bits as glibc,
// or one ulp away with the multi-precision path siding with us.
void expectNearestAgainstLibm(double x, int& differing)
{
    for (bool cosine : {false, true}) {
        const double ours = cosine ? nearestCos(x) : nearestSin(x);
        const double libm = cosine ? std::cos(x) : std::sin(x);
        if (bitsOf(ours) == bitsOf(libm))
            continue;
        ++differing;
        ASSERT_EQ(ulpsApart(ours, libm), 1u) << std::hexfloat << x;
        ASSERT_EQ(bitsOf(ours), bitsOf(sine_detail::accurate(x, cosine))) << std::hexfloat << x;
    }
}

TEST(NearestSineTest, ShowArgumentsMatchLibmOrAreProvenNearer)
{
    int differing = 0;
    // Every spawn and stream angle (randomFloat(0, 360) takes 32768 values), and every deposit
    // phase: a spawn phase randomFloat(0, 5), then 50 degrees more a step for 200 steps.
    for (int32_t r = 0; r < 32768; ++r) {
        const float angle = static_cast<float>(r * 360.0 * static_cast<double>(3.0518509e-05f));
        expectNearestAgainstLibm(degreesToRadians(angle), differing);
        float phase = static_cast<float>(r * 5.0 * static_cast<double>(3.0518509e-05f));
        for (int step = 0; step < 200; ++step, phase = phase + 50.0f)
            expectNearestAgainstLibm(degreesToRadians(phase), differing);
    }
    // Radians as the ducks and the camera use them: a stride through the floats in [0, 6.3).
    for (uint32_t bits = 0x30000000u; bits < 0x40C9999Au; bits += 97)
        expectNearestAgainstLibm(bitCast<float>(bits), differing);
    // Most agree; a count near the number of calls would mean a broken comparison.
    EXPECT_LT(differing, 40000);
}

TEST(NearestSineTest, SinDegAndCosDegUseTheNearestSine)
{
    for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 123.456f, 359.99f, 8005.0f}) {
        EXPECT_EQ(bitsOf(sinDeg(degrees)), bitsOf(nearestSin(degreesToRadians(degrees))));
        EXPECT_EQ(bitsOf(cosDeg(degrees)), bitsOf(nearestCos(degreesToRadians(degrees))));
    }
}

// ---------------------------------------------------------------------------------------------
// The batch form: every output lane the bits of nearestSin on its own argument.

// Deposit phases the way the show makes them: randomFloat(0, 5), then 50 degrees a step.
std::vector<double> showPhases(int starts, int steps)
{
    std::vector<double> radians;
    for (int32_t r = 0; r < starts; ++r) {
        float phase = static_cast<float>((r * 32768 / starts) * 5.0 * static_cast<double>(3.0518509e-05f));
        for (int step = 0; step < steps; ++step, phase = phase + 50.0f)
            radians.push_back(degreesToRadians(phase));
    }
    return radians;
}

// The forms of the batch: each width this processor runs (8 AVX-512, 4 AVX2, 2 WebAssembly
// SIMD, 1 one by one),
// the wide ones leaving what does not fill a group to nearestSin, and nearestSinBatch itself
// (width 0), which mixes them.
std::vector<int> batchForms()
{
    std::vector<int> forms;
    std::string names;
    for (int width : {8, 4, 2, 1}) {
        if (sine_detail::batchRunsAt(width)) {
            forms.push_back(width);
            names += std::to_string(width) + " ";
        }
    }
    testing::Test::RecordProperty("widths", names);
    std::printf("batch widths on this processor: %s\n", names.c_str());
    forms.push_back(0);
    return forms;
}

void runBatch(int form, const std::vector<double>& x, std::vector<double>& out)
{
    if (form == 0)
        nearestSinBatch(x.data(), out.data(), static_cast<int>(x.size()));
    else
        sine_detail::nearestSinBatchAt(form, x.data(), out.data(), static_cast<int>(x.size()));
}

void expectBatchMatchesNearestSin(int form, const std::vector<double>& x)
{
    std::vector<double> out(x.size());
    runBatch(form, x, out);
    for (size_t i = 0; i < x.size(); ++i) {
        if (bitsOf(out[i]) != bitsOf(nearestSin(x[i]))) {
            ADD_FAILURE() << std::hexfloat << (form == 0 ? std::string("nearestSinBatch") : "width " + std::to_string(form))
                          << ", lane " << i << " of " << x.size() << ": sin " << x[i] << " = " << out[i]
                          << ", nearestSin " << nearestSin(x[i]);
            return;
        }
    }
}

// Arguments that take every exit of the fast path: the table's cases, the doubles around
// multiples of pi/2 (tiny reduced arguments, both quadrant neighbours), the tiny-argument
// threshold, the fast path's limit, zeros, subnormals, infinities and NaN, and show phases
// the fast path declines (the multi-precision path decides them).
std::vector<double> hardCases()
{
    std::vector<double> cases;
    auto withNeighbours = [&](double x) {
        for (double v : {std::nextafter(x, 0.0), x, std::nextafter(x, 2.0 * x + 1.0)}) {
            cases.push_back(v);
            cases.push_back(-v);
        }
    };
    for (const Case& c : kCases)
        withNeighbours(c.x);
    for (int k = 1; k <= 64; k *= 2)
        withNeighbours(k * 1.5707963267948966);
    withNeighbours(0.78539816339744828);  // pi/4, where the table's last nodes are used
    withNeighbours(0x1p19);
    withNeighbours(0x1p-26);
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max()})
        cases.push_back(v);
    int declined = 0;
    for (double x : showPhases(4096, 160)) {
        double fast = 0.0;
        if (!sine_detail::tryFast(x, false, fast) && declined++ < 24)
            cases.push_back(x);
    }
    EXPECT_GT(declined, 0) << "no show phase reached the multi-precision path";
    return cases;
}

// Every width against the one-lane form on the hard cases.
TEST(NearestSineBatchTest, HardCasesInEveryLanePositionAndEveryTailLength)
{
    const std::vector<double> hard = hardCases();
    const std::vector<double> filler = showPhases(64, 1);
    for (int form : batchForms()) {
        // Each hard case at each position of arrays of 1 to 19 arguments among show phases, so
        // it meets every lane of the eight- and four-lane groups, the scalar tail, and
        // neighbours that the vector path decides.
        for (double x : hard) {
            for (size_t count = 1; count <= 19; ++count) {
                for (size_t at = 0; at < count; ++at) {
                    std::vector<double> args(filler.begin(), filler.begin() + static_cast<long>(count));
                    args[at] = x;
                    expectBatchMatchesNearestSin(form, args);
                }
            }
        }
        // And all of them side by side, undecided lanes next to each other.
        expectBatchMatchesNearestSin(form, hard);
    }
}

TEST(NearestSineBatchTest, ShowPhasesAndRandomArguments)
{
    // Every deposit phase for 200 steps from each of 32768 starts.
    const std::vector<double> phases = showPhases(32768, 200);
    // Random arguments of every size up to beyond the fast path, both signs.
    std::mt19937_64 generator(77);
    std::vector<double> random(200000);
    for (double& x : random)
        x = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(generator),
                       static_cast<int>(generator() % 50) - 28);
    for (int form : batchForms()) {
        expectBatchMatchesNearestSin(form, phases);
        expectBatchMatchesNearestSin(form, random);
    }
}

}  // namespace
