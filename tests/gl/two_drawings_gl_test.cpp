// Two drawings of one path alive at once, each set up in a context of its own (the second
// context already holding textures of its own): drawn in turns, each gives the picture a
// drawing alone gives, so nothing one drawing keeps is taken for the other's.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "show/frame_step.h"
#include "show/show_start.h"
#include "common/offscreen_gl.h"
#include "render/frame_size.h"
#include "render/render_path.h"
#include "test_show.h"

namespace {

using Pixels = std::vector<uint8_t>;
using OwnedDrawing = std::unique_ptr<Drawing, void (*)(Drawing*)>;

class TwoDrawings : public ShowTestWithParam<RenderPath> {
protected:
    void SetUp() override
    {
        // The shader path where a browser runs it, on OpenGL ES 3.0.
        kind_ = GetParam() == RenderPath::shader ? GlContextKind::es3 : path_.context;
        startShow(show, 1);
        view_ = step(10).view;
    }

    OwnedDrawing setUp(OffscreenGl& gl)
    {
        OwnedDrawing drawing(path_.create(), path_.destroy);
        std::string error;
        EXPECT_TRUE(gl.open(kFrameWidth, kFrameHeight, error, kind_)) << error;
        if (gl.isOpen()) {
            EXPECT_TRUE(path_.init(*drawing, OffscreenGl::procAddress, ShaderReport{}, error)) << error;
        }
        return drawing;
    }

    Pixels draw(Drawing& drawing)
    {
        Pixels picture(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3);
        path_.draw(drawing, view_, kFrameAspect);
        path_.readPixels(drawing, kFrameWidth, kFrameHeight, picture.data());
        return picture;
    }

    const RenderPathFunctions path_ = renderPathFunctions(GetParam());
    GlContextKind kind_ = GlContextKind::compatibility;
    FrameView view_;
};

TEST_P(TwoDrawings, EachDrawsInItsOwnContextWhatOneDrawsAlone)
{
    Pixels alone;
    {
        OffscreenGl gl;
        OwnedDrawing drawing = setUp(gl);
        ASSERT_FALSE(HasFailure());
        alone = draw(*drawing);
    }

    OffscreenGl first;
    OwnedDrawing firstDrawing = setUp(first);
    OffscreenGl second;
    std::string error;
    ASSERT_TRUE(second.open(kFrameWidth, kFrameHeight, error, kind_)) << error;
    GLuint own[3];
    glGenTextures(3, own);
    OwnedDrawing secondDrawing(path_.create(), path_.destroy);
    ASSERT_TRUE(path_.init(*secondDrawing, OffscreenGl::procAddress, ShaderReport{}, error)) << error;
    ASSERT_FALSE(HasFailure());

    for (int round = 1; round <= 2; ++round) {
        first.makeCurrent();
        EXPECT_TRUE(draw(*firstDrawing) == alone) << "first context, round " << round;
        second.makeCurrent();
        EXPECT_TRUE(draw(*secondDrawing) == alone) << "second context, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TwoDrawings, ::testing::Values(RenderPath::classic, RenderPath::shader),
                         [](const ::testing::TestParamInfo<RenderPath>& info) {
                             return std::string(renderPathName(info.param));
                         });

}  // namespace
