// The shader path on the two contexts it is made for, OpenGL ES 3.0 and desktop OpenGL 3.3
// core: it sets up, draws the show's first frame alike on both, and reports programs that
// do not build the way the classic programs' failures are reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "show/frame_step.h"
#include "show/show_start.h"
#include "test_show.h"
#include "common/offscreen_gl.h"
#include "render/frame_size.h"
#include "render/shader/programs.h"
#include "render/shader/shader_drawing.h"
#include "render/shader/shader_setup.h"
#include "path_context.h"
#include "render/shader_report.h"

namespace {

// Shared by every FailingPrograms test; SetUp clears it, so each test counts only the logs its own
// build reports.
std::vector<std::string> reports;
// The user pointer is taken as the vector, and each call appends one string, so reports.size() is
// the number of failures reported.
void recordReport(const char* log, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(log); }

struct Picture {
    // Zero-filled at three bytes a pixel, so a context that never opens yields an all-black
    // picture and the comparisons still run.
    std::vector<uint8_t> rgb = std::vector<uint8_t>(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3);
    // Points at the pixel's red byte; there is no bounds check, so x and y must stay inside the
    // frame.
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * kFrameWidth + x) * 3]; }
};

// The show's first frame (seed 1, 10 ms) drawn through the shader path on a fresh context of `kind`.
Picture drawFirstFrame(GlContextKind kind)
{
    Picture picture;
    PathContext context(RenderPath::shader, kind);
    EXPECT_TRUE(context.ready()) << context.error();
    // Leaves the zeroed picture; the EXPECT above has already recorded why.
    if (!context.ready())
        return picture;
    const auto storage = std::make_unique<ShowRun>();
    startShow(storage->show, 1);
    // The pixels that draw returns replace the zeroed buffer.
    picture.rgb = context.draw(frameStep(storage->show, storage->scratch, 10).view);
    return picture;
}

TEST(ShaderPath, DrawsTheSamePictureOnAnEsAndACoreContext)
{
    const Picture es = drawFirstFrame(GlContextKind::es3);
    const Picture core = drawFirstFrame(GlContextKind::core33);
    int differing = 0;
    for (size_t i = 0; i < es.rgb.size(); ++i)
        differing += std::abs(es.rgb[i] - core.rgb[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);

    // Not blank: white tiles along the top, the floor's black and white squares along the
    // bottom, the pale green tub in the middle.
    int white = 0;
    int black = 0;
    int samples = 0;
    // Only the green channel is sampled, at every eighth column: above 240 counts as white, below
    // 16 as black.
    for (int x = 0; x < kFrameWidth; x += 8) {
        ++samples;
        // Row kFrameHeight - 30 lies near the top, among the wall tiles; row 2 lies along the
        // floor.
        white += es.at(x, kFrameHeight - 30)[1] > 240 ? 1 : 0;
        black += es.at(x, 2)[1] < 16 ? 1 : 0;
    }
    EXPECT_GT(white, samples * 3 / 4) << "the wall tiles are not white";
    // Requiring between a fifth and four fifths of the samples to be black shows that both colours
    // of floor square appear; the fractions use integer division.
    EXPECT_GT(black, samples / 5) << "no dark floor squares along the bottom row";
    EXPECT_LT(black, samples * 4 / 5) << "no white floor squares along the bottom row";
    const uint8_t* tub = es.at(kFrameWidth / 2, kFrameHeight - 420);
    EXPECT_GT(tub[1], tub[0]) << "the tub's side is greener than it is red";
    EXPECT_GT(tub[1], tub[2]) << "the tub's side is greener than it is blue";
}

class FailingPrograms : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The context is built by the member initializers before SetUp runs; clearing reports
        // afterwards drops anything reported while it set up.
        ASSERT_TRUE(context_.ready()) << context_.error();
        reports.clear();
    }
    // Declared before context_, so it is initialized first and can be handed to it; drawing_
    // depends on context_ in the same way.
    const ShaderReport report_ = {recordReport, &reports};
    // true selects an ES 3.0 context and false a core 3.3 one; the same bool goes to
    // buildShaderPathProgram.
    PathContext context_{RenderPath::shader, GetParam() ? GlContextKind::es3 : GlContextKind::core33, report_, 64, 64};
    ShaderDrawing* drawing_ = static_cast<ShaderDrawing*>(&context_.drawing());
};

TEST_P(FailingPrograms, ACompileFailureIsReportedWithItsLog)
{
    ShaderPathProgram program;
    ::testing::internal::CaptureStderr();
    const char* broken = "void main() { this is not GLSL; }";
    EXPECT_FALSE(buildShaderPathProgram(drawing_->gl, GetParam(), unlitVertexBody, broken, report_, program));
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0], "(no log)");
    // The log that reaches the callback must also appear in what was captured from standard error.
    EXPECT_NE(err.find(reports[0]), std::string::npos) << "the log goes to standard error too";
}

TEST_P(FailingPrograms, ALinkFailureIsReportedWithItsLog)
{
    // The fragment program takes the texture coordinate the vertex program writes as a vec2
    // for a vec3.
    const char* orphan = "in vec3 surfaceTexCoord;\nout vec4 c;\nvoid main() { c = vec4(surfaceTexCoord, 1.0); }\n";
    ShaderPathProgram program;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(buildShaderPathProgram(drawing_->gl, GetParam(), unlitVertexBody, orphan, report_, program));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].empty());
}

INSTANTIATE_TEST_SUITE_P(ShaderPath, FailingPrograms, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "es3" : "core33"; });

struct VersionCase {
    const char* version;
    bool serves;
};

// Lets gtest show the version string when a case fails.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << '"' << c.version << '"'; }

class ContextVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ContextVersions, ServedOnlyFromEs3AndGl33)
{
    // ES 3.0 and 3.2 are served and 2.0 is not; core 4.5 and 3.3 are served and 3.2 is not; an
    // empty string and "OpenGL ES" without a number are refused.
    EXPECT_EQ(shaderPathServes(GetParam().version), GetParam().serves);
}

INSTANTIATE_TEST_SUITE_P(ShaderPath, ContextVersions,
                         ::testing::Values(VersionCase{"OpenGL ES 3.0 Mesa 22.3.6", true},
                                           VersionCase{"OpenGL ES 3.2 Mesa 22.3.6", true},
                                           VersionCase{"OpenGL ES 2.0 Mesa 22.3.6", false},
                                           VersionCase{"4.5 (Core Profile) Mesa 22.3.6", true},
                                           VersionCase{"3.3 (Core Profile) Mesa 22.3.6", true},
                                           VersionCase{"3.2 (Core Profile)", false},
                                           VersionCase{"2.1 Mesa 22.3.6", false},
                                           VersionCase{"", false},
                                           VersionCase{"OpenGL ES", false}));

}  // namespace
