// The unseen frame drawn before the show starts changes nothing the show draws: the first
// frames come out the same bits with and without it, and the show's random sequence is not
// touched.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/frame_size.h"
#include "show/frame_step.h"
#include "path_context.h"
#include "test_show.h"
#include "util/numeric.h"

namespace {

// With alpha: nothing the warm-up leaves may show in any channel.
Pixels readFrame()
{
    Pixels pixels(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct FirstFrames {
    std::vector<Pixels> frames;
};

// A fresh context set up as the demo sets it up, the warm-up frame or not, then the show's
// first frames at seed 1 and 10 ms each.
FirstFrames drawFirstFrames(bool warmUp, int frameCount)
{
    FirstFrames run;
    PathContext context(RenderPath::classic);
    if (!context.ready()) {
        ADD_FAILURE() << context.error();
        return run;
    }
    if (warmUp)
        context.warmUp();

    const auto storage = std::make_unique<ShowRun>();
    ShowState& show = storage->show;
    startTestShow(show, 1);
    for (int i = 0; i < frameCount; ++i) {
        context.execute(frameStep(show, storage->scratch, 10).view);
        run.frames.push_back(readFrame());
        context.gl().swapBuffers();
    }
    return run;
}

TEST(WarmUpGl, FirstFramesAreTheSameBitsWithAndWithoutIt)
{
    const FirstFrames plain = drawFirstFrames(false, 3);
    const FirstFrames warmed = drawFirstFrames(true, 3);
    ASSERT_EQ(plain.frames.size(), 3u);
    ASSERT_EQ(warmed.frames.size(), 3u);
    for (size_t i = 0; i < plain.frames.size(); ++i)
        EXPECT_TRUE(plain.frames[i] == warmed.frames[i]) << "frame " << i + 1 << " differs";
}

}  // namespace
