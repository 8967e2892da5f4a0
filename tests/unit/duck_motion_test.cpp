// The ducks' rocking and the taps' streams, advanced by the frame step without any drawing:
// their random draws, in order, and the state they leave.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "random_probe.h"
#include "scene/duck_motion.h"
#include "scene/streams.h"
#include "util/numeric.h"

namespace {

// The next `n` generator outputs from `saved`.
std::vector<int> outputsFrom(RandomState saved, int n)
{
    // saved is a copy, so replaying outputs here leaves the live generator untouched.
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(nextRandom(saved));
    return out;
}

// Each test gets freshly built generator, duck and stream state.
class DuckMotionTest : public ::testing::Test {
public:
    RandomState random;
    DuckState ducks;
    StreamState streams;
};

TEST_F(DuckMotionTest, RandomDrawsPerCall)
{
    struct Case {
        const char* name;
        std::function<void(DuckMotionTest&)> advance;
        int draws;
    };
    // There is one draw per tilt: 3 for the main duck and 3 for each small duck. One stream takes
    // 80, both take 160, and the taps off take none.
    const Case cases[] = {
        {"main duck", [](DuckMotionTest& t) { advanceMainDuck(t.ducks, t.random, 3.0f); }, 3},
        {"small ducks", [](DuckMotionTest& t) { advanceExtraDucks(t.ducks, t.random, 3.0f); }, 6},
        {"one stream", [](DuckMotionTest& t) { buildStream(t.streams.triangles[0], t.random, 3.0f); }, 80},
        {"taps running", [](DuckMotionTest& t) { buildStreams(t.streams, t.random, true, 3.0f); }, 160},
        {"taps off", [](DuckMotionTest& t) { buildStreams(t.streams, t.random, false, 3.0f); }, 0},
    };
    for (const Case& c : cases) {
        // The cases share one generator in sequence; saving it per case counts only that case's
        // draws.
        const RandomState saved = random;
        c.advance(*this);
        EXPECT_EQ(drawsSince(saved, random), c.draws) << c.name;
    }
}

TEST_F(DuckMotionTest, MainDuckTiltsTakeTheirDrawsInTheOrderXZY)
{
    const RandomState saved = random;
    advanceMainDuck(ducks, random, 3.0f);
    const std::vector<int> r = outputsFrom(saved, 3);
    // An output r adds (0.02 · r / 32767) to the base step. For example, r = 0 adds 0.095 to
    // tiltX, while r = 32767 adds 0.115.
    const double unit = 1.0 / 32767.0;
    // The draws go to x, then z, then y.
    EXPECT_NEAR(ducks.mainDuckMotion.tiltX, 0.095 + 0.02 * r[0] * unit, 1e-6);
    EXPECT_NEAR(ducks.mainDuckMotion.tiltZ, 0.125 + 0.02 * r[1] * unit, 1e-6);
    EXPECT_NEAR(ducks.mainDuckMotion.tiltY, 0.1325 + 0.02 * r[2] * unit, 1e-6);
    // The bob advances a fixed 0.08 per call and uses no draw.
    EXPECT_FLOAT_EQ(ducks.mainDuckMotion.bob, 0.08f);
}

TEST_F(DuckMotionTest, EachDuckIsPlacedWithTheBobFromBeforeItsStep)
{
    advanceMainDuck(ducks, random, 3.0f);
    EXPECT_FLOAT_EQ(ducks.mainDuckY, 2.7f);  // sin(0) = 0: at level - 0.3
    advanceMainDuck(ducks, random, 3.0f);
    // The second call is placed with the bob of 0.08 left by the first, so y = 0.03 · sin(0.08) +
    // 3.0 − 0.3.
    EXPECT_FLOAT_EQ(ducks.mainDuckY, static_cast<float>(0.03 * std::sin(double{0.08f}) + 2.7f));

    ducks.extraDuckMotion[1].bob = 1.0f;
    advanceExtraDucks(ducks, random, 2.0f);
    // At level 2 the height is 1.8 when sin(bob) is 0. Duck 1's preset bob of 1.0 is used before
    // it steps.
    EXPECT_FLOAT_EQ(ducks.extraDuckY[0], 1.8f);
    EXPECT_FLOAT_EQ(ducks.extraDuckY[1], static_cast<float>(0.03 * std::sin(1.0) + 1.8f));
}

TEST_F(DuckMotionTest, SmallDucksDrawDuckZeroFirstAndOnlyDuckOneBobs)
{
    const RandomState saved = random;
    advanceExtraDucks(ducks, random, 3.0f);
    const std::vector<int> r = outputsFrom(saved, 6);
    const double unit = 1.0 / 32767.0;
    for (int i = 0; i < 2; ++i) {
        const DuckMotion& m = ducks.extraDuckMotion[i];
        // The small ducks use 0.04 rather than 0.02. Duck 0 takes r[0..2] and duck 1 takes
        // r[3..5], each in x, z, y order.
        EXPECT_NEAR(m.tiltX, 0.095 + 0.04 * r[3 * i] * unit, 1e-6) << "duck " << i;
        EXPECT_NEAR(m.tiltZ, 0.125 + 0.04 * r[3 * i + 1] * unit, 1e-6) << "duck " << i;
        EXPECT_NEAR(m.tiltY, 0.1325 + 0.04 * r[3 * i + 2] * unit, 1e-6) << "duck " << i;
    }
    for (int frame = 0; frame < 100; ++frame)
        advanceExtraDucks(ducks, random, 3.0f);
    EXPECT_EQ(ducks.extraDuckMotion[0].bob, 0.0f);
    // One call at 375 plus 100 more gives 10.1 in total, minus the single wrap of 6.242, which
    // leaves 3.858. Duck 0's bob never moves from 0.
    EXPECT_NEAR(ducks.extraDuckMotion[1].bob, 10.1 - 6.242, 1e-4);  // 101 steps of 0.1, wrapped once
    // The main duck is untouched by the small ones.
    EXPECT_EQ(ducks.mainDuckMotion.bob, 0.0f);
}

TEST_F(DuckMotionTest, AnglesWrapAt6242)
{
    ducks.mainDuckMotion.bob = 6.2f;
    advanceMainDuck(ducks, random, 3.0f);
    // 6.2 + 0.08 = 6.28 passes 6.242, so 6.242 is subtracted, giving 0.038.
    EXPECT_NEAR(ducks.mainDuckMotion.bob, 6.28 - 6.242, 1e-6);

    // Just below the wrap point the angle carries on.
    ducks.mainDuckMotion.bob = 6.15f;
    advanceMainDuck(ducks, random, 3.0f);
    EXPECT_NEAR(ducks.mainDuckMotion.bob, 6.23, 1e-5);

    ducks.mainDuckMotion.tiltX = 6.2f;
    advanceMainDuck(ducks, random, 3.0f);
    // 6.2 plus a step from 0.095 to 0.115 lands between 6.295 and 6.315, which wraps into this
    // range.
    EXPECT_GT(ducks.mainDuckMotion.tiltX, 6.2950f - 6.242f);
    EXPECT_LT(ducks.mainDuckMotion.tiltX, 6.3150f - 6.242f);
}

TEST_F(DuckMotionTest, StreamTrianglesHangFromTheSpoutToTheWater)
{
    const float level = 2.5f;
    buildStreams(streams, random, true, level);
    ASSERT_EQ(streams.flowing, 1);
    // The water surface is measured from the tap's height, as the corners are.
    const float surface = level - kTapHeight;
    int onWater = 0;
    for (const auto& stream : streams.triangles) {
        for (const StreamTriangle& t : stream) {
            // Every normal is horizontal and of unit length.
            EXPECT_FLOAT_EQ(t.normal[1], 0.0f);
            EXPECT_NEAR(std::hypot(t.normal[0], t.normal[2]), 1.0, 1e-5);
            // First corner at the spout, last on the water, the middle one at either.
            EXPECT_EQ(t.corners[0][1], kSpoutDrop);
            EXPECT_EQ(t.corners[2][1], surface);
            EXPECT_TRUE(t.corners[1][1] == kSpoutDrop || t.corners[1][1] == surface);
            onWater += t.corners[1][1] == surface;
            for (const float* c : t.corners) {
                // All corners stay within a narrow column, from 0.9 to 1.1 in x and ±0.1 in z.
                EXPECT_GE(c[0], 0.9f);
                EXPECT_LE(c[0], 1.1f);
                EXPECT_GE(c[2], -0.1f);
                EXPECT_LE(c[2], 0.1f);
            }
        }
    }
    // Some middle corners lie on the water, but not all of them.
    EXPECT_GT(onWater, 0);
    EXPECT_LT(onWater, 2 * kStreamTriangles);

    // The two streams are made one after the other from one sequence: never the same.
    EXPECT_NE(streams.triangles[0][0].normal[0], streams.triangles[1][0].normal[0]);

    // Turning the taps off clears flowing.
    buildStreams(streams, random, false, level);
    EXPECT_EQ(streams.flowing, 0);
}

}  // namespace
