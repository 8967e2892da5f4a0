// The light's values are worked out by the compiler, and they are the bits the library's
// square roots give: the same picture as when they were computed at start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "scene/light.h"

namespace {

// Usable where only a constant will do.
constexpr float kCompiledPosition[3] = {kLightPosition[0], kLightPosition[1], kLightPosition[2]};
constexpr float kCompiledHalfVector[3] = {kLightHalfVector[0], kLightHalfVector[1], kLightHalfVector[2]};

// The values as the drawing computed them at start-up, with the library's square roots.
struct RuntimeLight {
    float position[3];
    float halfVector[3];
};

void normalizeInPlace(float v[3])
{
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const float scale = 1.0f / std::sqrt(squared);
    for (int i = 0; i < 3; ++i)
        v[i] *= scale;
}

RuntimeLight runtimeLight()
{
    const float x = 0.1f, y = -1.0f, z = 0.3f;
    const double scale = 10000.0 / std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                             static_cast<double>(z) * z);
    RuntimeLight light = {
        {static_cast<float>(x * scale), static_cast<float>(y * scale), static_cast<float>(z * scale)}, {}};
    for (int i = 0; i < 3; ++i)
        light.halfVector[i] = light.position[i];
    normalizeInPlace(light.halfVector);
    light.halfVector[2] += 1.0f;
    normalizeInPlace(light.halfVector);
    return light;
}

TEST(Light, CompiledValuesAreTheLibrarySquareRootsBitForBit)
{
    const RuntimeLight runtime = runtimeLight();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kCompiledPosition[i], runtime.position[i]) << "position " << i;
        EXPECT_EQ(kCompiledHalfVector[i], runtime.halfVector[i]) << "half vector " << i;
    }
    EXPECT_EQ(kLightPosition[3], 0.0f);
}

TEST(ConstantSqrt, MatchesTheLibraryBitForBit)
{
    // A root that Newton's iteration alone leaves one step short, others of every size.
    for (const double x : {2.0, 0.25, 1.0, 1.1000000014901161, 4.0, 1e-6, 12345.678, 3.0e8, 1e-300, 1e300})
        EXPECT_EQ(constantSqrt(x), std::sqrt(x)) << x;
    for (const float x : {0.3f, 1.0f, 1.7f, 0.0123f, 9.0e7f})
        EXPECT_EQ(static_cast<float>(constantSqrt(x)), std::sqrt(x)) << x;
    // And a spread of bit patterns between 2^-512 and 2^512.
    uint64_t bits = 0x3ff0000000000000u;
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        const double x = std::ldexp(1.0 + static_cast<double>(bits >> 12) / 4503599627370496.0,
                                    static_cast<int>(bits % 1024) - 512);
        if (constantSqrt(x) != std::sqrt(x) && ++wrong <= 5)
            ADD_FAILURE() << "root of " << x;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
