// One frame of the show through the runner: nothing before the start, the simulation's own
// heights untouched by the text, the view the drawing gets, the end code's frame, long frames.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "show/frame_step.h"
#include "scene/camera.h"
#include "scene/duck_motion.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "random_probe.h"
#include "water/photons.h"
#include "water/shoreline.h"

namespace {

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
    const FrameResult frame = step(10);
    EXPECT_FALSE(frame.ran);
    EXPECT_EQ(frame.view.heights, nullptr) << "nothing to draw";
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
        const FrameResult frame = step(dt);
        EXPECT_EQ(show.water.HeightField[cell], 0.95f) << "dt " << dt;
        EXPECT_EQ(frame.view.heights[cell], 0.95f) << "dt " << dt;
    }
}

TEST_F(FrameStepTest, TheSimulationKeepsItsHeightsAndTheViewShowsThemWithTheText)
{
    // A text that is in the window from the first frame on.
    const std::string text = "MW" + std::string(25, ' ');
    show.scroller.scrollText = text.c_str();
    show.scroller.scrollCursor = show.scroller.scrollText;
    // Run the simulation half of a frame by hand on a copy of the state ...
    for (int frame = 0; frame < 5; ++frame)
        step(10);
    const auto saved = std::make_unique<ShowState>(show);
    const float level = show.timeline.waterLevel;
    advanceShow(show.timeline, 10);
    rebuildCollisionMap(show.water, scratch.water, show.scene.bathMesh[show.bathVariant], level);
    stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
    depositPhotons(show.water, scratch.water);
    dampHeightField(show.water);
    std::vector<float> simulated(show.water.HeightField, show.water.HeightField + kGridCells);

    // ... then the real frame from the same state.
    show = *saved;
    const FrameResult frame = step(10);
    EXPECT_FALSE(frame.ended);
    EXPECT_EQ(std::memcmp(simulated.data(), show.water.HeightField, sizeof show.water.HeightField), 0);
    // The view's heights are the runner's own buffer: the simulated ones with the text added.
    ASSERT_EQ(frame.view.heights, scratch.drawnHeights);
    int pressed = 0;
    for (int i = 0; i < kGridCells; ++i) {
        ASSERT_GE(frame.view.heights[i], simulated[static_cast<size_t>(i)]) << "cell " << i;
        pressed += frame.view.heights[i] != simulated[static_cast<size_t>(i)];
    }
    EXPECT_GT(pressed, 100) << "the text is in the drawn heights";
    EXPECT_EQ(frame.view.waterLevel, show.timeline.waterLevel) << "drawing sees this frame's level";
    EXPECT_EQ(frame.view.collisionMap, show.water.CollisionMap);
    EXPECT_EQ(frame.view.bathVariant, show.bathVariant);
}

TEST_F(FrameStepTest, TheViewSeesTheCameraAimedForThisFrameTheShowSwingsOn)
{
    for (int frame = 0; frame < 50; ++frame)
        step(10);
    const float swingBefore = show.camera.cameraSwing;
    const FrameResult frame = step(10);
    // Aimed at this frame's level with the swing the frame began with; the show's camera has
    // already moved on for the next frame.
    EXPECT_EQ(frame.view.camera.cameraSwing, swingBefore);
    EXPECT_EQ(frame.view.camera.cameraTarget[1], show.timeline.waterLevel);
    EXPECT_NE(show.camera.cameraSwing, swingBefore);
}

TEST_F(FrameStepTest, AFrameAdvancesDucksStreamsAndCameraOnceTheEndedFrameNone)
{
    // The simulation half by hand on a copy, for the draws the photons take ...
    const auto copied = std::make_unique<ShowState>(show);
    ShowState& copy = *copied;
    const float level = copy.timeline.waterLevel;
    advanceShow(copy.timeline, 10);
    rebuildCollisionMap(copy.water, scratch.water, copy.scene.bathMesh[copy.bathVariant], level);
    stepPhotons(copy.water, copy.random, 10, copy.timeline.tapsRunning != 0);
    const RandomState afterPhotons = copy.random;
    // ... so the rest of the frame's draws are the main duck's three and the streams' 160.
    step(10);
    EXPECT_EQ(drawsSince(afterPhotons, show.random), 163);
    EXPECT_NE(show.ducks.mainDuckMotion.tiltX, 0.0f);
    EXPECT_EQ(show.streams.flowing, 1);
    EXPECT_FLOAT_EQ(show.camera.cameraSwing, 0.01f);
    EXPECT_EQ(show.camera.cameraTarget[1], show.timeline.waterLevel);

    show.showEnded = true;
    const auto kept = std::make_unique<ShowState>(show);
    const ShowState& before = *kept;
    const FrameResult ended = step(10);
    EXPECT_TRUE(ended.ended);
    EXPECT_EQ(ended.view.heights, nullptr) << "the ended frame has nothing to draw";
    EXPECT_EQ(std::memcmp(&show.ducks, &before.ducks, sizeof show.ducks), 0);
    EXPECT_EQ(std::memcmp(&show.camera, &before.camera, sizeof show.camera), 0);
    EXPECT_EQ(std::memcmp(&show.streams, &before.streams, sizeof show.streams), 0);
}

TEST_F(FrameStepTest, AFrameOfFiveMinutesEndsTheShowThatEndsBeforeThen)
{
    // A stopped process (Ctrl-Z, a debugger, a suspended laptop) comes back with one long frame.
    for (int frame = 0; frame < 100; ++frame)
        step(10);
    EXPECT_FALSE(show.showEnded);
    EXPECT_TRUE(step(300000).ended) << "the scroll text's end code lies about 233 s in";
    EXPECT_TRUE(show.showEnded);
    EXPECT_EQ(show.timeline.showTime, 301000u);
}

} // namespace
