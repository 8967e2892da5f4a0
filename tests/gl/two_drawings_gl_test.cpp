// Two drawings of one path alive at once, each set up in a context of its own (the second
// context already holding textures of its own): drawn in turns, each gives the picture a
// drawing alone gives, so nothing one drawing keeps is taken for the other's.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "show/frame_step.h"
#include "show/describe_frame.h"
#include "show/show_start.h"
#include "path_context.h"
#include "test_show.h"

namespace {

class TwoDrawings : public ShowTestWithParam<RenderPath> {
protected:
    void SetUp() override
    {
        startShow(show, 1);
        view_ = step(10).view;
    }

    FrameView view_;
};

TEST_P(TwoDrawings, EachDrawsInItsOwnContextWhatOneDrawsAlone)
{
    Pixels alone;
    {
        PathContext only(GetParam());
        ASSERT_TRUE(only.ready()) << only.error();
        alone = only.draw(view_);
    }

    PathContext first(GetParam());
    ASSERT_TRUE(first.ready()) << first.error();
    // The second context already holds textures of its own when its drawing is set up.
    OffscreenGl second;
    std::string error;
    ASSERT_TRUE(second.open(kFrameWidth, kFrameHeight, error, renderPathRow(GetParam()).testedOn)) << error;
    GLuint own[3];
    glGenTextures(3, own);
    const PathExecutor& path = first.executor();
    OwnedDrawing secondDrawing(path.create(), path.destroy);
    ASSERT_TRUE(first.init(*secondDrawing, error)) << error;
    DrawList list;
    describeFrame(view_, kFrameAspect, list);

    Pixels picture(alone.size());
    for (int round = 1; round <= 2; ++round) {
        first.gl().makeCurrent();
        EXPECT_TRUE(first.draw(view_) == alone) << "first context, round " << round;
        second.makeCurrent();
        path.execute(*secondDrawing, list);
        path.readPixels(*secondDrawing, kFrameWidth, kFrameHeight, picture.data());
        EXPECT_TRUE(picture == alone) << "second context, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TwoDrawings, ::testing::Values(RenderPath::classic, RenderPath::shader),
                         [](const ::testing::TestParamInfo<RenderPath>& info) {
                             return std::string(renderPathName(info.param));
                         });

}  // namespace
