// The scroll text inside a frame: pressed into the heights the frame draws, gone from the
// HeightField when the frame returns; the end code draws and swaps nothing more.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "water/grid.h"
#include "water/photons.h"

namespace {

struct Probe {
    int draws = 0;
    int presents = 0;
};

float drawnHeights[kGridCells];

void recordDraw(void* user)
{
    ++static_cast<Probe*>(user)->draws;
    std::memcpy(drawnHeights, HeightField, sizeof drawnHeights);
}

void recordPresent(void* user) { ++static_cast<Probe*>(user)->presents; }

class FrameStepScrollerTest : public ::testing::Test {
protected:
    // The frame rebuilds the shoreline from the bath meshes.
    static void SetUpTestSuite() { buildScene(); }

    void SetUp() override
    {
        resetWaterGrid();
        resetPhotons();  // photons of amplitude 0 add nothing
        resetTimeline();
        resetScroller();
        showEnded = false;
        sceneReady = true;
        for (float& h : HeightField)
            h = 1.0f;
        target.draw = recordDraw;
        target.present = recordPresent;
        target.user = &probe;
    }
    void TearDown() override
    {
        scrollText = builtinText;
        resetScroller();
        resetTimeline();
        resetWaterGrid();
        showEnded = false;
        sceneReady = false;
    }

    Probe probe;
    FrameTarget target;
    const char* const builtinText = scrollText;
    std::string ownText;
};

TEST_F(FrameStepScrollerTest, DrawSeesTheStampAndTheFieldLosesItOnReturn)
{
    ownText = "MW" + std::string(25, ' ');
    scrollText = ownText.c_str();
    resetScroller();

    frameStep(target, 10);
    ASSERT_EQ(probe.draws, 1);
    EXPECT_EQ(probe.presents, 1);

    // What the scroller alone presses in: M at column 10 and W one blank column after it.
    static float stamp[kGridCells];
    static float unstamped[kGridCells];
    std::memcpy(unstamped, HeightField, sizeof unstamped);
    std::memset(HeightField, 0, sizeof HeightField);
    stampGlyph(10 + stampGlyph(10, 'M') + 1, 'W');
    std::memcpy(stamp, HeightField, sizeof stamp);
    std::memcpy(HeightField, unstamped, sizeof HeightField);

    int stamped = 0;
    for (int i = 0; i < kGridCells; ++i) {
        ASSERT_EQ(unstamped[i], heightBackup[i]) << "cell " << i << " keeps a trace of the stamp";
        ASSERT_EQ(drawnHeights[i], heightBackup[i] + stamp[i]) << "cell " << i;
        stamped += stamp[i] != 0.0f;
    }
    EXPECT_GT(stamped, 100) << "the drawn frame shows the text";
    // The saved heights are this frame's damped ones: the untouched corner went 1 -> 0.95.
    EXPECT_EQ(heightBackup[gridIndex(287, 127)], 0.95f);
}

TEST_F(FrameStepScrollerTest, EndCodeStopsTheFrameBeforeDrawingAndSwapping)
{
    ownText = "A #x# B" + std::string(25, ' ');
    scrollText = ownText.c_str();
    resetScroller();

    frameStep(target, 2000);
    EXPECT_TRUE(showEnded.load());
    EXPECT_EQ(probe.draws, 0);
    EXPECT_EQ(probe.presents, 0);
    EXPECT_EQ(std::memcmp(HeightField, heightBackup, sizeof HeightField), 0) << "the field is restored even so";
}

}  // namespace
