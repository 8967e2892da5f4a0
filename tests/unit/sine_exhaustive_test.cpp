// Every float argument of the forms the show uses, against glibc and, where glibc differs,
// against the multi-precision path. Minutes long: disabled by default, run it by hand with
//   ./build/tests/unit_sine_exhaustive_test --gtest_also_run_disabled_tests
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

#include "util/sine.h"

namespace {

struct Tally {
    uint64_t arguments = 0;
    uint64_t differFromLibm = 0;   // glibc's result is the other neighbour
    uint64_t floatDiffers = 0;     // ... and rounding the result to float tells them apart
    uint64_t scaledDiffers = 0;    // ... and so does float(scale * result)
};

void compare(double x, double scale, Tally& tally)
{
    ++tally.arguments;
    for (bool cosine : {false, true}) {
        const double ours = cosine ? nearestCos(x) : nearestSin(x);
        const double libm = cosine ? std::cos(x) : std::sin(x);
        if (std::bit_cast<uint64_t>(ours) == std::bit_cast<uint64_t>(libm))
            continue;
        ++tally.differFromLibm;
        const uint64_t a = std::bit_cast<uint64_t>(ours);
        const uint64_t b = std::bit_cast<uint64_t>(libm);
        ASSERT_EQ(a > b ? a - b : b - a, 1u) << std::hexfloat << x;
        ASSERT_EQ(a, std::bit_cast<uint64_t>(sine_detail::accurate(x, cosine))) << std::hexfloat << x;
        if (static_cast<float>(ours) != static_cast<float>(libm))
            ++tally.floatDiffers;
        if (static_cast<float>(scale * ours) != static_cast<float>(scale * libm))
            ++tally.scaledDiffers;
    }
}

void report(const char* what, const Tally& t)
{
    std::printf("%s: %llu arguments (sin and cos each), %llu results differ from glibc by one ulp "
                "(ours proven nearest), %llu of them differ as float, %llu as float(scale * result)\n",
                what, static_cast<unsigned long long>(t.arguments),
                static_cast<unsigned long long>(t.differFromLibm),
                static_cast<unsigned long long>(t.floatDiffers),
                static_cast<unsigned long long>(t.scaledDiffers));
}

// sinDeg / cosDeg: every float from 0 up to 16384 degrees (phases reach about 8100).
TEST(SineExhaustiveTest, DISABLED_EveryFloatDegreeBelow16384)
{
    Tally tally;
    for (uint32_t bits = 0; bits < 0x46800000u; ++bits) {
        const float degrees = std::bit_cast<float>(bits);
        const double x = static_cast<double>(degrees) * static_cast<double>(0.0055555557f) * 3.14159;
        compare(x, 1.0, tally);
        if (HasFatalFailure())
            return;
    }
    report("degrees [0, 16384)", tally);
}

// The ducks' and the camera's angles: every float radian from 0 up to 6.3 (scale: the tilt's 8).
TEST(SineExhaustiveTest, DISABLED_EveryFloatRadianBelow6p3)
{
    Tally tally;
    for (uint32_t bits = 0; bits < 0x40C9999Au; ++bits) {
        compare(std::bit_cast<float>(bits), 8.0, tally);
        if (HasFatalFailure())
            return;
    }
    report("radians [0, 6.3)", tally);
}

}  // namespace
