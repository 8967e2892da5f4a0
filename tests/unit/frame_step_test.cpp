#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "app/show_state.h"
#include "scene/camera.h"
#include "scene/ducks.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"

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
    target.draw = [](void* user) {
        auto* o = static_cast<Observer*>(user);
        ++o->draws;
        o->heightsAtDraw.assign(HeightField, HeightField + kGridCells);
        o->levelAtDraw = waterLevel;
    };
    target.present = [](void* user) { ++static_cast<Observer*>(user)->presents; };
    return target;
}

class FrameStepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        randomSeed = 1;
        buildScene();
    }

    void SetUp() override
    {
        resetShowState();
        randomSeed = 1;
        for (Photon& p : photons)
            spawnPhoton(p);
        sceneReady = true;
    }

    void TearDown() override { showEnded = false; }
};

TEST_F(FrameStepTest, NothingHappensBeforeTheSceneIsReady)
{
    sceneReady = false;
    std::vector<float> heights(HeightField, HeightField + kGridCells);
    std::vector<Photon> before(photons, photons + kPhotonCount);
    const uint32_t seed = randomSeed;
    Observer observer;
    frameStep(observing(observer), 10);
    EXPECT_EQ(observer.draws, 0);
    EXPECT_EQ(observer.presents, 0);
    EXPECT_EQ(showTime, 0u);
    EXPECT_EQ(randomSeed, seed);
    EXPECT_EQ(std::memcmp(heights.data(), HeightField, sizeof HeightField), 0);
    EXPECT_EQ(std::memcmp(before.data(), photons, sizeof photons), 0);
}

TEST_F(FrameStepTest, AnUntouchedHeightIsDampedOncePerFrameWhateverTheFrameTime)
{
    // Row 110 lies below the scroll-text window, far from the taps' photons.
    const int cell = gridIndex(200, 110);
    for (int dt : {10, 100, 1}) {
        HeightField[cell] = 1.0f;
        Observer observer;
        frameStep(observing(observer), dt);
        EXPECT_EQ(HeightField[cell], 0.95f) << "dt " << dt;
        EXPECT_EQ(observer.presents, 1);
    }
}

TEST_F(FrameStepTest, FrameEndsWithTheSimulatedHeightsAndNoStamp)
{
    // Run the simulation half of a frame by hand on a copy of the state ...
    for (int frame = 0; frame < 5; ++frame)
        frameStep(FrameTarget{}, 10);
    const uint32_t seed = randomSeed;
    std::vector<Photon> savedPhotons(photons, photons + kPhotonCount);
    std::vector<float> savedHeights(HeightField, HeightField + kGridCells);
    const uint32_t savedTime = showTime;
    const float savedLevel = waterLevel;
    advanceShow(waterLevel, 10);
    stepPhotons(10);
    depositPhotons();
    dampHeightField();
    std::vector<float> simulated(HeightField, HeightField + kGridCells);

    // ... then the real frame from the same state.
    randomSeed = seed;
    std::memcpy(photons, savedPhotons.data(), sizeof photons);
    std::memcpy(HeightField, savedHeights.data(), sizeof HeightField);
    showTime = savedTime;
    waterLevel = savedLevel;
    Observer observer;
    frameStep(observing(observer), 10);
    EXPECT_EQ(std::memcmp(simulated.data(), HeightField, sizeof HeightField), 0);
    EXPECT_EQ(std::memcmp(heightBackup, HeightField, sizeof HeightField), 0);
    EXPECT_EQ(observer.draws, 1);
    EXPECT_EQ(observer.presents, 1);
    EXPECT_EQ(observer.levelAtDraw, waterLevel) << "drawing sees this frame's level";
}

TEST_F(FrameStepTest, TheEndCodeStopsDrawingAndSwapping)
{
    showEnded = true;
    Observer observer;
    frameStep(observing(observer), 10);
    EXPECT_EQ(observer.draws, 0);
    EXPECT_EQ(observer.presents, 0);
    EXPECT_EQ(std::memcmp(heightBackup, HeightField, sizeof HeightField), 0);
}

} // namespace
