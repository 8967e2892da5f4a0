// The scroll text inside a frame: pressed into the heights the frame draws, gone from the
// show.water.HeightField when the frame returns; the end code draws and swaps nothing more.
#include <cstring>
#include <string>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "app/frame_step.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "water/grid.h"
#include "util/numeric.h"
#include "water/photons.h"

namespace {

struct Probe {
    int draws = 0;
    int presents = 0;
    std::vector<float> drawnHeights;
};

void recordDraw(const ShowState& drawn, void* user)
{
    auto* probe = static_cast<Probe*>(user);
    ++probe->draws;
    probe->drawnHeights.assign(drawn.water.HeightField, drawn.water.HeightField + kGridCells);
}

void recordPresent(void* user) { ++static_cast<Probe*>(user)->presents; }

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
        target.draw = recordDraw;
        target.present = recordPresent;
        target.user = &probe;
    }
    Probe probe;
    FrameTarget target;
    std::string ownText;
};

TEST_F(FrameStepScrollerTest, DrawSeesTheStampAndTheFieldLosesItOnReturn)
{
    ownText = "MW" + std::string(25, ' ');
    show.scroller.scrollText = ownText.c_str();
    show.scroller.scrollCursor = show.scroller.scrollText;

    frameStep(show, scratch, target, 10);
    ASSERT_EQ(probe.draws, 1);
    EXPECT_EQ(probe.presents, 1);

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
        ASSERT_EQ(probe.drawnHeights[i], unstamped[i] + stamp[i]) << "cell " << i;
        stamped += stamp[i] != 0.0f;
    }
    EXPECT_GT(stamped, 100) << "the drawn frame shows the text";
    // The saved heights are this frame's damped ones: the untouched corner went 1 -> 0.95.
    EXPECT_EQ(unstamped[gridIndex(287, 127)], 0.95f);
}

TEST_F(FrameStepScrollerTest, EndCodeStopsTheFrameBeforeDrawingAndSwapping)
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
    frameStep(blank, scratch, FrameTarget{}, 2000);
    ASSERT_FALSE(blank.showEnded);

    EXPECT_TRUE(frameStep(show, scratch, target, 2000));
    EXPECT_TRUE(show.showEnded);
    EXPECT_EQ(probe.draws, 0);
    EXPECT_EQ(probe.presents, 0);
    EXPECT_EQ(std::memcmp(show.water.HeightField, blank.water.HeightField, sizeof show.water.HeightField), 0)
        << "the field is restored even so";
}

}  // namespace
