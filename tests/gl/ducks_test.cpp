// Ducks, taps and streams as drawn: where a viewer sees them (from the front, orthographically: x -10..10 across, y 0..10 up).
#include <functional>

#include "scene_probe.h"

#include "show/frame_step.h"
#include "scene/scene.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "test_show.h"

namespace {

using namespace probe;

// Fixture that draws ducks, taps and streams into a frame cleared to black, seen through a fixed
// front orthographic camera, so any pixel that is not black is something a call drew.
class DuckTest : public ShowTest {
protected:
    void SetUp() override
    {
        REQUIRE_GL();
        startTestShow();
        // Seed 1 and freshly reset duck and timeline state give every test the same random draws
        // and starting positions.
        show.random.seed = 1;
        show.ducks = DuckState{};
        show.timeline = TimelineState{};
        glDisable(GL_LIGHTING);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Front view: eye x = x, eye y = y, eye z = z - 20.
        Mat4 view = Mat4::identity();
        // Element 14 is the column-major z translation: world z 0 lands at eye depth 20, in the
        // middle of the 0..40 depth range.
        view.m[14] = -20.0;
        const Mat4 projection = ortho(-10.0, 10.0, 0.0, 10.0, 0.0, 40.0);
        loadMatrices(projection, view);
        // Kept so that at() maps world points to pixels with the same matrices GL was given.
        viewProjection_ = projection * view;
    }
    // A drawn frame's share of the ducks and taps: advanced at `level`, then drawn.
    void duck(float level)
    {
        advanceMainDuck(show.ducks, show.random, level);
        drawListed(viewOfShow(show, show.water.HeightField), {Shape::duck});
    }
    void smallDucks(float level)
    {
        advanceExtraDucks(show.ducks, show.random, level);
        FrameView view = viewOfShow(show, show.water.HeightField);
        // Unlike duck(), this sets bathVariant to 1 and passes 1 to drawListed. Only
        // advanceExtraDucks moves state here, so the main duck is never advanced.
        view.bathVariant = 1;
        drawListed(view, {Shape::duck}, 1);
    }
    void taps()
    {
        // Streams are rebuilt on every call from the running flag and the water level, so changing
        // tapsRunning between calls changes what the next draw shows.
        buildStreams(show.streams, show.random, show.timeline.tapsRunning != 0, show.timeline.waterLevel);
        drawListed(viewOfShow(show, show.water.HeightField), {Shape::stream, Shape::tap});
    }

    Pixel at(double x, double y) const { return project(viewProjection_, x, y, 0.0); }

    Mat4 viewProjection_{};
};

// tapsRunning is set so that streams are built and drawn as well. Each draw is checked right after
// it runs, so a failure names the draw that changed the matrix, texturing or blending, or raised
// an error.
TEST_F(DuckTest, DucksTapsAndFeetLeaveTheMatrixTexturingAndBlendingAsFound)
{
    show.timeline.tapsRunning = 1;
    const std::vector<float> before = modelViewMatrix();
    const std::pair<const char*, std::function<void()>> draws[] = {
        {"duck", [this] { duck(2.5f); }},   {"small ducks", [this] { smallDucks(2.5f); }},
        {"taps", [this] { taps(); }},       {"bath", [this] { drawListed(viewOfShow(show, show.water.HeightField), {Shape::bath}); }},
        {"feet", [this] { drawListed(viewOfShow(show, show.water.HeightField), {Shape::feet}); }},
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
    duck(level);
    Frame frame;
    frame.read();
    frame.save("duck_front");
    // First frame: base at level - 0.3, the body 0.4 x 4.2 high above it, centred on x = -2.
    const double base = level - 0.3;
    // With level 3 the base is 2.7. Yellow must lie within 3 pixels of (-2, 3.5), and black must
    // show at 2.5 below, at 4.6 above and one unit to either side.
    EXPECT_TRUE(frame.anyNear(at(-2.0, base + 0.8), 3, isYellow)) << frame.at(at(-2.0, base + 0.8));
    EXPECT_TRUE(isBlack(frame.at(at(-2.0, base - 0.2))));
    EXPECT_TRUE(isBlack(frame.at(at(-2.0, base + 1.9))));
    EXPECT_TRUE(isBlack(frame.at(at(-3.0, base + 0.8))));
    EXPECT_TRUE(isBlack(frame.at(at(-1.0, base + 0.8))));
}

TEST_F(DuckTest, SmallDucksFloatAtTheirPlacesAtHalfTheSize)
{
    const float level = 3.0f;
    smallDucks(level);
    Frame frame;
    frame.read();
    // Level 3 gives a base of 2.8, so the extra ducks at x 0 and 2 are probed for yellow at 3.2
    // and for black at 3.8 and 2.65.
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
    show.timeline.waterLevel = 2.5f;
    show.timeline.tapsRunning = 1;
    taps();
    Frame frame;
    frame.read();
    frame.save("taps_front");
    // The streams hang at x -7 +- 0.1 between the water (2.5) and the spout (4.8); the tap's
    // own body ends at about 4.5, so below that only water shows.
    for (double y : {2.7, 3.5, 4.3}) {
        bool water = false;
        // Scans about 21 samples across the 0.2-wide band, since a thin stream may cover only some
        // pixel columns.
        for (double x = -7.1; x <= -6.9; x += 0.01)
            water = water || isBluish(frame.at(at(x, y)));
        EXPECT_TRUE(water) << "no stream at height " << y;
        EXPECT_TRUE(isBlack(frame.at(at(-6.7, y)))) << "stream too wide at height " << y;
        EXPECT_TRUE(isBlack(frame.at(at(-7.3, y)))) << "stream too wide at height " << y;
    }
    // At 2.4, 0.1 below the 2.5 water level, nothing may be drawn, because streams end at the
    // water.
    for (double x = -7.1; x <= -6.9; x += 0.01)
        EXPECT_TRUE(isBlack(frame.at(at(x, 2.4)))) << "stream below the water at x " << x;

    // Cleared first so that stream pixels left from the running draw cannot pass the checks below.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    show.timeline.tapsRunning = 0;
    taps();
    frame.read();
    for (double y : {2.7, 3.5, 4.3})
        for (double x = -7.1; x <= -6.9; x += 0.02)
            EXPECT_FALSE(isBluish(frame.at(at(x, y)))) << "stream left at " << x << ", " << y;
    // The taps themselves are still there.
    EXPECT_TRUE(frame.anyNear(at(-7.6, 5.6), 12, [](const Rgb& c) { return c.r > 150 && c.g > 100 && c.b < 60; }));
}

}  // namespace
