// Ducks, taps and streams: their random draws, the state they leave, and where a viewer
// sees them (from the front, orthographically: x -10..10 across, y 0..10 up).
#include <functional>

#include "scene_probe.h"

#include "scene/ducks.h"
#include "scene/room.h"
#include "scene/scene.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "random_probe.h"
#include "scene_once.h"

namespace {

using namespace probe;

// The next `n` generator outputs from `saved`, without disturbing the generator.
std::vector<int> outputsFrom(uint32_t saved, int n)
{
    const uint32_t now = randomSeed;
    randomSeed = saved;
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(nextRandom());
    randomSeed = now;
    return out;
}

class DuckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL();
        buildSceneOnce();
        randomSeed = 1;
        resetDucks();
        resetTimeline();
        glDisable(GL_LIGHTING);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Front view: eye x = x, eye y = y, eye z = z - 20.
        Mat4 view = Mat4::identity();
        view.m[14] = -20.0;
        const Mat4 projection = ortho(-10.0, 10.0, 0.0, 10.0, 0.0, 40.0);
        loadMatrices(projection, view);
        viewProjection_ = projection * view;
    }
    void TearDown() override
    {
        resetTimeline();
        resetDucks();
    }

    Pixel at(double x, double y) const { return project(viewProjection_, x, y, 0.0); }

    Mat4 viewProjection_{};
};

TEST_F(DuckTest, RandomDrawsPerCall)
{
    struct Case {
        const char* name;
        bool taps;
        std::function<void()> draw;
        int draws;
    };
    const Case cases[] = {
        {"main duck", true, [] { drawDuck(3.0f); }, 3},
        {"small ducks", true, [] { drawExtraDucks(3.0f); }, 6},
        {"one stream", true, [] { drawStream(); }, 80},
        {"taps running", true, [] { drawTaps(); }, 160},
        {"one stream, taps off", false, [] { drawStream(); }, 0},
        {"taps off", false, [] { drawTaps(); }, 0},
        {"main duck, taps off", false, [] { drawDuck(3.0f); }, 3},
    };
    for (const Case& c : cases) {
        tapsRunning = c.taps ? 1 : 0;
        const uint32_t saved = randomSeed;
        c.draw();
        EXPECT_EQ(drawsSince(saved), c.draws) << c.name;
    }
}

TEST_F(DuckTest, MainDuckTiltsTakeTheirDrawsInTheOrderXZY)
{
    const uint32_t saved = randomSeed;
    drawDuck(3.0f);
    const std::vector<int> r = outputsFrom(saved, 3);
    const double unit = 1.0 / 32767.0;
    EXPECT_NEAR(mainDuckMotion.tiltX, 0.095 + 0.02 * r[0] * unit, 1e-6);
    EXPECT_NEAR(mainDuckMotion.tiltZ, 0.125 + 0.02 * r[1] * unit, 1e-6);
    EXPECT_NEAR(mainDuckMotion.tiltY, 0.1325 + 0.02 * r[2] * unit, 1e-6);
    EXPECT_FLOAT_EQ(mainDuckMotion.bob, 0.08f);
}

TEST_F(DuckTest, SmallDucksDrawDuckZeroFirstAndOnlyDuckOneBobs)
{
    const uint32_t saved = randomSeed;
    drawExtraDucks(3.0f);
    const std::vector<int> r = outputsFrom(saved, 6);
    const double unit = 1.0 / 32767.0;
    for (int i = 0; i < 2; ++i) {
        const DuckMotion& m = extraDuckMotion[i];
        EXPECT_NEAR(m.tiltX, 0.095 + 0.04 * r[3 * i] * unit, 1e-6) << "duck " << i;
        EXPECT_NEAR(m.tiltZ, 0.125 + 0.04 * r[3 * i + 1] * unit, 1e-6) << "duck " << i;
        EXPECT_NEAR(m.tiltY, 0.1325 + 0.04 * r[3 * i + 2] * unit, 1e-6) << "duck " << i;
    }
    for (int frame = 0; frame < 100; ++frame)
        drawExtraDucks(3.0f);
    EXPECT_EQ(extraDuckMotion[0].bob, 0.0f);
    EXPECT_NEAR(extraDuckMotion[1].bob, 10.1 - 6.242, 1e-4);  // 101 steps of 0.1, wrapped once
    // The main duck is untouched by the small ones.
    EXPECT_EQ(mainDuckMotion.bob, 0.0f);
}

TEST_F(DuckTest, AnglesWrapAt6242)
{
    mainDuckMotion.bob = 6.2f;
    drawDuck(3.0f);
    EXPECT_NEAR(mainDuckMotion.bob, 6.28 - 6.242, 1e-6);

    // Just below the wrap point the angle carries on.
    mainDuckMotion.bob = 6.15f;
    drawDuck(3.0f);
    EXPECT_NEAR(mainDuckMotion.bob, 6.23, 1e-5);

    mainDuckMotion.tiltX = 6.2f;
    drawDuck(3.0f);
    EXPECT_GT(mainDuckMotion.tiltX, 6.2950f - 6.242f);
    EXPECT_LT(mainDuckMotion.tiltX, 6.3150f - 6.242f);
}

TEST_F(DuckTest, DucksTapsAndFeetLeaveTheMatrixTexturingAndBlendingAsFound)
{
    tapsRunning = 1;
    const std::vector<float> before = modelViewMatrix();
    const std::pair<const char*, std::function<void()>> draws[] = {
        {"duck", [] { drawDuck(2.5f); }},   {"small ducks", [] { drawExtraDucks(2.5f); }},
        {"taps", [] { drawTaps(); }},       {"bath", [] { drawBath(); }},
        {"feet", [] { drawFeet(); }},
    };
    for (const auto& [name, draw] : draws) {
        draw();
        EXPECT_EQ(modelViewMatrix(), before) << name;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << name;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
    }
}

TEST_F(DuckTest, MainDuckFloatsYellowAtTheLevelOnItsFirstFrame)
{
    const float level = 3.0f;
    drawDuck(level);
    Frame frame;
    frame.read();
    frame.save("duck_front");
    // First frame: base at level - 0.3, the body 0.4 x 4.2 high above it, centred on x = -2.
    const double base = level - 0.3;
    EXPECT_TRUE(frame.anyNear(at(-2.0, base + 0.8), 3, isYellow)) << frame.at(at(-2.0, base + 0.8));
    EXPECT_TRUE(isBlack(frame.at(at(-2.0, base - 0.2))));
    EXPECT_TRUE(isBlack(frame.at(at(-2.0, base + 1.9))));
    EXPECT_TRUE(isBlack(frame.at(at(-3.0, base + 0.8))));
    EXPECT_TRUE(isBlack(frame.at(at(-1.0, base + 0.8))));
}

TEST_F(DuckTest, SmallDucksFloatAtTheirPlacesAtHalfTheSize)
{
    const float level = 3.0f;
    drawExtraDucks(level);
    Frame frame;
    frame.read();
    const double base = level - 0.2;
    for (double x : {0.0, 2.0}) {
        EXPECT_TRUE(frame.anyNear(at(x, base + 0.4), 3, isYellow)) << "duck at x " << x;
        EXPECT_TRUE(isBlack(frame.at(at(x, base + 1.0)))) << "above the duck at x " << x;
        EXPECT_TRUE(isBlack(frame.at(at(x, base - 0.15)))) << "below the duck at x " << x;
    }
    EXPECT_TRUE(isBlack(frame.at(at(-2.0, base + 0.4))));  // no main duck drawn
}

TEST_F(DuckTest, StreamsFallFromTheSpoutsToTheWaterWhileTheTapsRun)
{
    waterLevel = 2.5f;
    tapsRunning = 1;
    drawTaps();
    Frame frame;
    frame.read();
    frame.save("taps_front");
    // The streams hang at x -7 +- 0.1 between the water (2.5) and the spout (4.8); the tap's
    // own body ends at about 4.5, so below that only water shows.
    for (double y : {2.7, 3.5, 4.3}) {
        bool water = false;
        for (double x = -7.1; x <= -6.9; x += 0.01)
            water = water || isBluish(frame.at(at(x, y)));
        EXPECT_TRUE(water) << "no stream at height " << y;
        EXPECT_TRUE(isBlack(frame.at(at(-6.7, y)))) << "stream too wide at height " << y;
        EXPECT_TRUE(isBlack(frame.at(at(-7.3, y)))) << "stream too wide at height " << y;
    }
    for (double x = -7.1; x <= -6.9; x += 0.01)
        EXPECT_TRUE(isBlack(frame.at(at(x, 2.4)))) << "stream below the water at x " << x;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tapsRunning = 0;
    drawTaps();
    frame.read();
    for (double y : {2.7, 3.5, 4.3})
        for (double x = -7.1; x <= -6.9; x += 0.02)
            EXPECT_FALSE(isBluish(frame.at(at(x, y)))) << "stream left at " << x << ", " << y;
    // The taps themselves are still there.
    EXPECT_TRUE(frame.anyNear(at(-7.6, 5.6), 12, [](const Rgb& c) { return c.r > 150 && c.g > 100 && c.b < 60; }));
}

}  // namespace
