// The scroll text inside a frame: pressed into the heights the frame's view draws, never into
// the simulation's own field; the end code's frame has nothing to draw.
#include <cstring>
#include <string>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "show/frame_step.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "water/grid.h"
#include "util/numeric.h"
#include "water/photons.h"

namespace {

class FrameStepScrollerTest : public ShowTest {
protected:
    void SetUp() override
    {
        // The frame rebuilds the shoreline from the bath meshes.
        buildScene(show.scene);
        show.water = WaterState{};
        for (Photon& photon : show.water.photons) photon = Photon{};  // show.water.photons of amplitude 0 add nothing
        show.timeline = TimelineState{};
        show.scroller = ScrollerState{};
        show.showEnded = false;
        show.sceneReady = true;
        for (float& h : show.water.HeightField)
            h = 1.0f;
    }
    std::string ownText;
};

TEST_F(FrameStepScrollerTest, TheViewShowsTheStampTheSimulatedFieldNeverHoldsIt)
{
    ownText = "MW" + std::string(25, ' ');
    show.scroller.scrollText = ownText.c_str();
    show.scroller.scrollCursor = show.scroller.scrollText;

    const FrameResult frame = step(10);
    ASSERT_NE(frame.view.heights, nullptr);
    const std::vector<float> drawnHeights(frame.view.heights, frame.view.heights + kGridCells);

    // What the scroller alone presses in: M at column 10 and W one blank column after it.
    static float stamp[kGridCells];
    static float unstamped[kGridCells];
    std::memcpy(unstamped, show.water.HeightField, sizeof unstamped);
    std::memset(show.water.HeightField, 0, sizeof show.water.HeightField);
    stampGlyph(show.water.HeightField, 10 + stampGlyph(show.water.HeightField, 10, 'M') + 1, 'W');
    std::memcpy(stamp, show.water.HeightField, sizeof stamp);
    std::memcpy(show.water.HeightField, unstamped, sizeof show.water.HeightField);

    int stamped = 0;
    for (int i = 0; i < kGridCells; ++i) {
        ASSERT_EQ(drawnHeights[static_cast<size_t>(i)], unstamped[i] + stamp[i]) << "cell " << i;
        stamped += stamp[i] != 0.0f;
    }
    EXPECT_GT(stamped, 100) << "the drawn frame shows the text";
    // The saved heights are this frame's damped ones: the untouched corner went 1 -> 0.95.
    EXPECT_EQ(unstamped[gridIndex(287, 127)], 0.95f);
}

TEST_F(FrameStepScrollerTest, EndCodeStopsTheFrameWithNothingToDraw)
{
    ownText = "A #x# B" + std::string(25, ' ');
    show.scroller.scrollText = ownText.c_str();
    show.scroller.scrollCursor = show.scroller.scrollText;

    // The same frame over a text of blanks, which stamp nothing, gives the unstamped field.
    const std::string blanks(32, ' ');
    const auto blankCopy = std::make_unique<ShowState>(show);
    ShowState& blank = *blankCopy;
    blank.scroller.scrollText = blanks.c_str();
    blank.scroller.scrollCursor = blank.scroller.scrollText;
    ASSERT_FALSE(frameStep(blank, scratch, 2000).ended);

    const FrameResult frame = step(2000);
    EXPECT_TRUE(frame.ended);
    EXPECT_TRUE(show.showEnded);
    EXPECT_EQ(frame.view.heights, nullptr) << "nothing to draw";
    EXPECT_EQ(std::memcmp(show.water.HeightField, blank.water.HeightField, sizeof show.water.HeightField), 0)
        << "the text never reaches the simulated field";
}

}  // namespace
