#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "app/frame_step.h"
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

class FrameStepTest : public ShowTest {
protected:
    void SetUp() override { startTestShow(); }
};

TEST_F(FrameStepTest, NothingHappensBeforeTheSceneIsReady)
{
    show.sceneReady = false;
    std::vector<float> heights(show.water.HeightField, show.water.HeightField + kGridCells);
    std::vector<Photon> before(show.water.photons, show.water.photons + kPhotonCount);
    const RandomState seed = show.random;
    Observer observer;
    frameStep(show, scratch, observing(observer), 10);
    EXPECT_EQ(observer.draws, 0);
    EXPECT_EQ(observer.presents, 0);
    EXPECT_EQ(show.timeline.showTime, 0u);
    EXPECT_EQ(show.random.seed, seed.seed);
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
        frameStep(show, scratch, observing(observer), dt);
        EXPECT_EQ(show.water.HeightField[cell], 0.95f) << "dt " << dt;
        EXPECT_EQ(observer.presents, 1);
    }
}

TEST_F(FrameStepTest, FrameEndsWithTheSimulatedHeightsAndNoStamp)
{
    // Run the simulation half of a frame by hand on a copy of the state ...
    for (int frame = 0; frame < 5; ++frame)
        frameStep(show, scratch, FrameTarget{}, 10);
    const auto saved = std::make_unique<ShowState>(show);
    const float level = show.timeline.waterLevel;
    advanceShow(show.timeline, 10, nullptr);
    rebuildCollisionMap(show.water, scratch.water, show.scene.bathMesh[show.bathVariant], level);
    stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
    depositPhotons(show.water, scratch.water);
    dampHeightField(show.water);
    std::vector<float> simulated(show.water.HeightField, show.water.HeightField + kGridCells);

    // ... then the real frame from the same state.
    show = *saved;
    Observer observer;
    EXPECT_FALSE(frameStep(show, scratch, observing(observer), 10));
    EXPECT_EQ(std::memcmp(simulated.data(), show.water.HeightField, sizeof show.water.HeightField), 0);
    EXPECT_EQ(observer.draws, 1);
    EXPECT_EQ(observer.presents, 1);
    EXPECT_EQ(observer.levelAtDraw, show.timeline.waterLevel) << "drawing sees this frame's level";
}

TEST_F(FrameStepTest, DrawingOrNotTheShowRunsTheSame)
{
    const auto drawnCopy = std::make_unique<ShowState>(show);
    ShowState& drawnShow = *drawnCopy;
    for (int frame = 0; frame < 30; ++frame)
        frameStep(show, scratch, FrameTarget{}, 10);
    Observer observer;
    for (int frame = 0; frame < 30; ++frame)
        frameStep(drawnShow, scratch, observing(observer), 10);
    EXPECT_EQ(observer.draws, 30);
    EXPECT_EQ(show.random.seed, drawnShow.random.seed);
    EXPECT_EQ(std::memcmp(&show.water, &drawnShow.water, sizeof show.water), 0);
    EXPECT_EQ(std::memcmp(&show.ducks, &drawnShow.ducks, sizeof show.ducks), 0);
    EXPECT_EQ(std::memcmp(&show.camera, &drawnShow.camera, sizeof show.camera), 0);
    EXPECT_EQ(std::memcmp(&show.streams, &drawnShow.streams, sizeof show.streams), 0);
}

TEST_F(FrameStepTest, AFrameAdvancesDucksStreamsAndCameraOnceTheEndedFrameNone)
{
    // The simulation half by hand on a copy, for the draws the photons take ...
    const auto copied = std::make_unique<ShowState>(show);
    ShowState& copy = *copied;
    const float level = copy.timeline.waterLevel;
    advanceShow(copy.timeline, 10, nullptr);
    rebuildCollisionMap(copy.water, scratch.water, copy.scene.bathMesh[copy.bathVariant], level);
    stepPhotons(copy.water, copy.random, 10, copy.timeline.tapsRunning != 0);
    const RandomState afterPhotons = copy.random;
    // ... so the rest of the frame's draws are the main duck's three and the streams' 160.
    frameStep(show, scratch, FrameTarget{}, 10);
    EXPECT_EQ(drawsSince(afterPhotons, show.random), 163);
    EXPECT_NE(show.ducks.mainDuckMotion.tiltX, 0.0f);
    EXPECT_EQ(show.streams.flowing, 1);
    EXPECT_FLOAT_EQ(show.camera.cameraSwing, 0.01f);
    EXPECT_EQ(show.camera.cameraTarget[1], show.timeline.waterLevel);

    show.showEnded = true;
    const auto kept = std::make_unique<ShowState>(show);
    const ShowState& before = *kept;
    Observer observer;
    EXPECT_TRUE(frameStep(show, scratch, observing(observer), 10));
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
        frameStep(show, scratch, FrameTarget{}, 10);
    EXPECT_FALSE(show.showEnded);
    frameStep(show, scratch, FrameTarget{}, 300000);
    EXPECT_TRUE(show.showEnded) << "the scroll text's end code lies about 233 s in";
    EXPECT_EQ(show.timeline.showTime, 301000u);
}

} // namespace
