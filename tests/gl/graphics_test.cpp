// The classic path's fixed GL state, its light and its two Phong programs on a real context:
// what they compile to, what a lit face comes out as, and a rejected program reported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "path_context.h"
#include "render/classic/graphics.h"
#include "render/classic/shaders.h"
#include "scene/light.h"
#include "common/offscreen_gl.h"

namespace {

// Log texts handed to recordReport. SetUp empties it, so each test sees only its own context's
// reports.
std::vector<std::string> reports;

// Matches the ShaderReport callback shape. The user pointer is the vector that receives each log.
void recordReport(const char* log, void* user)
{
    static_cast<std::vector<std::string>*>(user)->emplace_back(log);
}

class Graphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports.clear();
        // Passing report_ routes any compile or link log from start-up into reports, which
        // BothProgramsCompileAndLink expects to stay empty.
        context_ = std::make_unique<PathContext>(RenderPath::classic, report_);
        ASSERT_TRUE(context_->ready()) << context_->error();
        // The cast holds because the context was asked for the classic path.
        drawing_ = static_cast<ClassicDrawing*>(&context_->drawing());
    }

    // Draws a square over the whole viewport with the given normal and colour through
    // plainProgram, and reads the centre pixel.
    std::vector<float> shadeSquare(float nx, float ny, float nz, float r, float g, float b)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The quad spans -1..1 on both axes, so with identity matrices it covers the viewport.
        // Pixel (512, 384) is the centre of the 1024 x 768 viewport that FixedState checks.
        useProgram(drawing_->shaderEntryPoints, drawing_->plainProgram);
        glBegin(GL_QUADS);
        glNormal3f(nx, ny, nz);
        glColor4f(r, g, b, 1.0f);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
        unuseProgram(drawing_->shaderEntryPoints);
        std::vector<float> pixel(4);
        // Read as floats so the tests compare directly against values in 0..1.
        glReadPixels(512, 384, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
        return pixel;
    }

    // Declared before context_ and holding a pointer to the global reports; SetUp passes it to the
    // context.
    const ShaderReport report_ = {recordReport, &reports};
    std::unique_ptr<PathContext> context_;
    ClassicDrawing* drawing_ = nullptr;
};

TEST_F(Graphics, FixedState)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    GLfloat range[2];
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 0.0f);
    EXPECT_EQ(range[1], 1.0f);
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Graphics, LightZeroInEyeCoordinates)
{
    GLfloat v[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_FLOAT_EQ(v[0], 953.4625854f);
    EXPECT_FLOAT_EQ(v[1], -9534.6259766f);
    EXPECT_FLOAT_EQ(v[2], 2860.3879395f);
    // A w of 0 makes light 0 directional, so its position acts as a direction.
    EXPECT_EQ(v[3], 0.0f);
    // The stored values, bit for bit.
    EXPECT_EQ(kLightPosition[0], 953.4625854f);
    EXPECT_EQ(kLightPosition[1], -9534.6259766f);
    EXPECT_EQ(kLightPosition[2], 2860.3879395f);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    EXPECT_EQ(v[0], 0.3f);
    EXPECT_EQ(v[3], 1.0f);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    EXPECT_EQ(v[1], 0.5f);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, v);
    EXPECT_EQ(v[2], 0.5f);
    // Light 0 has its parameters set but stays disabled, in line with GL_LIGHTING being off in
    // FixedState.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(Graphics, BothProgramsCompileAndLink)
{
    EXPECT_TRUE(reports.empty());
    // glGetProgramiv is a GL 2.0 entry point, not among the base GL header's functions, so it is
    // looked up at run time.
    const auto glGetProgramiv =
        reinterpret_cast<PFNGLGETPROGRAMIVPROC>(OffscreenGl::procAddress("glGetProgramiv"));
    ASSERT_NE(glGetProgramiv, nullptr);
    const ClassicDrawing& d = *drawing_;
    for (const ShaderProgram* p : {&d.plainProgram, &d.texturedProgram}) {
        GLint linked = 0;
        glGetProgramiv(p->program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        GLint count = 0;
        glGetProgramiv(p->program, GL_ATTACHED_SHADERS, &count);
        // Each linked program has exactly two shaders attached, one vertex and one fragment.
        EXPECT_EQ(count, 2);
    }
    // Four shader objects: each program compiled its own vertex shader.
    EXPECT_NE(d.plainProgram.vertexShader, d.texturedProgram.vertexShader);
    useProgram(d.shaderEntryPoints, d.texturedProgram);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), d.texturedProgram.program);
    // unuseProgram must leave program 0 current, otherwise later fixed-function draws would still
    // run the textured program.
    unuseProgram(d.shaderEntryPoints);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(Graphics, FacingAwayFromTheLightGetsAmbientTimesColour)
{
    // The light lies along (0.1, -1, 0.3) from the eye: a normal pointing up faces away.
    const std::vector<float> p = shadeSquare(0, 1, 0, 1.0f, 0.5f, 0.25f);
    // Only the 0.3 ambient term remains: colour (1, 0.5, 0.25) becomes (0.3, 0.15, 0.075), within
    // one 8-bit step.
    EXPECT_NEAR(p[0], 0.3f * 1.0f, 1.0f / 255);
    EXPECT_NEAR(p[1], 0.3f * 0.5f, 1.0f / 255);
    EXPECT_NEAR(p[2], 0.3f * 0.25f, 1.0f / 255);
}

TEST_F(Graphics, FacingTheLightAddsDiffuseAndSpecular)
{
    // Normal straight down: at the centre pixel (eye point (0, 0, 0) after the identity
    // transforms) the direction to the light is the light position normalised.
    const double len = std::sqrt(953.4625854 * 953.4625854 + 9534.6259766 * 9534.6259766 +
                                 2860.3879395 * 2860.3879395);
    // The light vector's length is about 10000, so L is about (0.095, -0.953, 0.286). With n = (0,
    // -1, 0), n·L is about 0.953.
    const double ndotl = 9534.6259766 / len;
    // Half vector of a directional light: normalise(L + (0, 0, 1)).
    const double hx = 953.4625854 / len, hy = -9534.6259766 / len, hz = 2860.3879395 / len + 1;
    const double hlen = std::sqrt(hx * hx + hy * hy + hz * hz);
    // H is about (0.095, -0.953, 1.286), with length about 1.604, so n·H is about 0.594 and its
    // 10th power is about 0.0055.
    const double ndoth = -hy / hlen;
    // lit comes to about 0.78, so each channel of the 0.5 grey should read about 0.39. The min
    // clamps any sum above 1, as the colour output would be clamped.
    const double lit = 0.3 + 0.5 * ndotl + 0.5 * std::pow(ndoth, 10.0);
    const std::vector<float> p = shadeSquare(0, -1, 0, 0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(p[0], std::min(1.0, lit) * 0.5, 2.0 / 255);
    EXPECT_NEAR(p[2], std::min(1.0, lit) * 0.5, 2.0 / 255);
}

TEST_F(Graphics, ARejectedTextIsReportedAndStartUpGoesOn)
{
    ::testing::internal::CaptureStderr();
    // Builds a program whose fragment text cannot compile, with stderr captured to see where the
    // log also goes.
    const ShaderProgram broken =
        buildShaderProgram(drawing_->shaderEntryPoints, phongVertexShader, "void main() { nonsense; }", report_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Exactly one report must arrive, its text must also appear on stderr, and the program and
    // fragment shader objects must still exist, so start-up can go on.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].empty());
    EXPECT_NE(err.find(reports[0]), std::string::npos);
    EXPECT_NE(broken.program, 0u);
    EXPECT_NE(broken.fragmentShader, 0u);
}

}  // namespace
