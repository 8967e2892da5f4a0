// One drawing that draws the show frame after frame, as the demo's does, gives at each frame
// the picture a fresh drawing gives: whether the shore moved since the last frame (the water
// sheet's triangles made anew) or stood still (the triangles it keeps reused), nothing it
// keeps from frame to frame goes stale.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "path_context.h"
#include "test_show.h"

namespace {

class FrameAfterFrame : public ShowTestWithParam<RenderPath> {};

TEST_P(FrameAfterFrame, EachFrameIsThePictureAFreshDrawingGives)
{
    startTestShow();
    PathContext running(GetParam());
    ASSERT_TRUE(running.ready()) << running.error();

    constexpr int kEachKind = 3;
    int movedChecked = 0;
    int stillChecked = 0;
    static uint8_t lastMap[kGridCells];
    for (int frame = 1; frame <= 600 && (movedChecked < kEachKind || stillChecked < kEachKind); ++frame) {
        std::memcpy(lastMap, show.water.CollisionMap, kGridCells);
        const FrameView view = step(10).view;
        running.gl().makeCurrent();
        const Pixels picture = running.draw(view);
        if (frame < 3)
            continue;
        const bool moved = std::memcmp(lastMap, show.water.CollisionMap, kGridCells) != 0;
        int& checked = moved ? movedChecked : stillChecked;
        if (checked >= kEachKind)
            continue;
        ++checked;
        PathContext fresh(GetParam());
        ASSERT_TRUE(fresh.ready()) << fresh.error();
        EXPECT_TRUE(fresh.draw(view) == picture)
            << "frame " << frame << ", the shore " << (moved ? "moved" : "stood still") << " since the last frame";
    }
    // Both cases must have come up, or the test checked less than it says.
    EXPECT_EQ(movedChecked, kEachKind);
    EXPECT_EQ(stillChecked, kEachKind);
}

INSTANTIATE_TEST_SUITE_P(Paths, FrameAfterFrame, ::testing::Values(RenderPath::classic, RenderPath::shader),
                         [](const ::testing::TestParamInfo<RenderPath>& info) {
                             return std::string(renderPathName(info.param));
                         });

}  // namespace
