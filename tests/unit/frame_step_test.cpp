#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "app/frame_step.h"
#include "app/run_state.h"
#include "scene/camera.h"
#include "render/classic/ducks.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "random_probe.h"
#include "water/photons.h"
#include "water/shoreline.h"

namespace {

// What a frame's drawing and swap saw.
struct Observer {
    int draws = 0;
    int presents = 0;
    std::vector<float> heightsAtDraw;
    float levelAtDraw = 0.0f;
};

FrameTarget observing(Observer& observer)
{
    FrameTarget target;
    target.user = &observer;
    target.draw = [](const ShowState& drawn, void* user) {
        auto* o = static_cast<Observer*>(user);
        ++o->draws;
        o->heightsAtDraw.assign(drawn.water.HeightField, drawn.water.HeightField + kGridCells);
        o->levelAtDraw = drawn.timeline.waterLevel;
    };
    target.present = [](void* user) { ++static_cast<Observer*>(user)->presents; };
    return target;
}

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override { startTestShow(); }
};

TEST_F(FrameStepTest, NothingHappensBeforeTheSceneIsReady)
{
    sceneReady = false;
    std::vector<float> heights(show.water.HeightField, show.water.HeightField + kGridCells);
    std::vector<Photon> before(show.water.photons, show.water.photons + kPhotonCount);
    const uint32_t seed = randomSeed;
    Observer observer;
    frameStep(show, observing(observer), 10);
    EXPECT_EQ(observer.draws, 0);
    EXPECT_EQ(observer.presents, 0);
    EXPECT_EQ(show.timeline.showTime, 0u);
    EXPECT_EQ(randomSeed, seed);
    EXPECT_EQ(std::memcmp(heights.data(), show.water.HeightField, sizeof show.water.HeightField), 0);
    EXPECT_EQ(std::memcmp(before.data(), show.water.photons, sizeof show.water.photons), 0);
}

TEST_F(FrameStepTest, AnUntouchedHeightIsDampedOncePerFrameWhateverTheFrameTime)
{
    // Row 110 lies below the scroll-text window, far from the taps' show.water.photons.
    const int cell = gridIndex(200, 110);
    for (int dt : {10, 100, 1}) {
        show.water.HeightField[cell] = 1.0f;
        Observer observer;
        frameStep(show, observing(observer), dt);
        EXPECT_EQ(show.water.HeightField[cell], 0.95f) << "dt " << dt;
        EXPECT_EQ(observer.presents, 1);
    }
}

TEST_F(FrameStepTest, FrameEndsWithTheSimulatedHeightsAndNoStamp)
{
    // Run the simulation half of a frame by hand on a copy of the state ...
    for (int frame = 0; frame < 5; ++frame)
        frameStep(show, FrameTarget{}, 10);
    const uint32_t seed = randomSeed;
    static ShowState saved;
    saved = show;
    const float level = show.timeline.waterLevel;
    advanceShow(show.timeline, 10);
    rebuildCollisionMap(show.water, show.scene.bathMesh[show.scroller.bathVariant], level);
    stepPhotons(show.water, 10, show.timeline.tapsRunning != 0);
    depositPhotons(show.water);
    dampHeightField(show.water);
    std::vector<float> simulated(show.water.HeightField, show.water.HeightField + kGridCells);

    // ... then the real frame from the same state.
    randomSeed = seed;
    show = saved;
    Observer observer;
    EXPECT_FALSE(frameStep(show, observing(observer), 10));
    EXPECT_EQ(std::memcmp(simulated.data(), show.water.HeightField, sizeof show.water.HeightField), 0);
    EXPECT_EQ(observer.draws, 1);
    EXPECT_EQ(observer.presents, 1);
    EXPECT_EQ(observer.levelAtDraw, show.timeline.waterLevel) << "drawing sees this frame's level";
}

TEST_F(FrameStepTest, DrawingOrNotTheShowRunsTheSame)
{
    static ShowState drawnShow;
    drawnShow = show;
    const uint32_t start = randomSeed;
    for (int frame = 0; frame < 30; ++frame)
        frameStep(show, FrameTarget{}, 10);
    const uint32_t undrawnSeed = randomSeed;
    randomSeed = start;
    Observer observer;
    for (int frame = 0; frame < 30; ++frame)
        frameStep(drawnShow, observing(observer), 10);
    EXPECT_EQ(observer.draws, 30);
    EXPECT_EQ(randomSeed, undrawnSeed);
    EXPECT_EQ(std::memcmp(&show.water, &drawnShow.water, sizeof show.water), 0);
    EXPECT_EQ(std::memcmp(&show.ducks, &drawnShow.ducks, sizeof show.ducks), 0);
    EXPECT_EQ(std::memcmp(&show.camera, &drawnShow.camera, sizeof show.camera), 0);
    EXPECT_EQ(std::memcmp(&show.streams, &drawnShow.streams, sizeof show.streams), 0);
}

TEST_F(FrameStepTest, AFrameAdvancesDucksStreamsAndCameraOnceTheEndedFrameNone)
{
    // The simulation half by hand on a copy, for the draws the photons take ...
    static ShowState copy;
    copy = show;
    const uint32_t seed = randomSeed;
    const float level = copy.timeline.waterLevel;
    advanceShow(copy.timeline, 10);
    rebuildCollisionMap(copy.water, copy.scene.bathMesh[copy.scroller.bathVariant], level);
    stepPhotons(copy.water, 10, copy.timeline.tapsRunning != 0);
    const uint32_t afterPhotons = randomSeed;
    randomSeed = seed;
    // ... so the rest of the frame's draws are the main duck's three and the streams' 160.
    frameStep(show, FrameTarget{}, 10);
    EXPECT_EQ(drawsSince(afterPhotons), 163);
    EXPECT_NE(show.ducks.mainDuckMotion.tiltX, 0.0f);
    EXPECT_EQ(show.streams.flowing, 1);
    EXPECT_FLOAT_EQ(show.camera.cameraSwing, 0.01f);
    EXPECT_EQ(show.camera.cameraTarget[1], show.timeline.waterLevel);

    show.showEnded = true;
    static ShowState before;
    before = show;
    Observer observer;
    EXPECT_TRUE(frameStep(show, observing(observer), 10));
    EXPECT_EQ(observer.draws, 0);
    EXPECT_EQ(observer.presents, 0);
    EXPECT_EQ(std::memcmp(&show.ducks, &before.ducks, sizeof show.ducks), 0);
    EXPECT_EQ(std::memcmp(&show.camera, &before.camera, sizeof show.camera), 0);
    EXPECT_EQ(std::memcmp(&show.streams, &before.streams, sizeof show.streams), 0);
}

TEST_F(FrameStepTest, AFrameOfFiveMinutesEndsTheShowThatEndsBeforeThen)
{
    // A stopped process (Ctrl-Z, a debugger, a suspended laptop) comes back with one long frame.
    for (int frame = 0; frame < 100; ++frame)
        frameStep(show, FrameTarget{}, 10);
    EXPECT_FALSE(show.showEnded);
    frameStep(show, FrameTarget{}, 300000);
    EXPECT_TRUE(show.showEnded) << "the scroll text's end code lies about 233 s in";
    EXPECT_EQ(show.timeline.showTime, 301000u);
}

} // namespace
