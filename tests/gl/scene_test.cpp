// Whole drawn frames at a fixed seed, checked where a viewer would look: the floor, the
// walls, the water over the tub, the ducks; the camera's first frames; the state a frame
// leaves and the random numbers it takes.
#include <cstring>

#include "scene_probe.h"

#include "render/frame_size.h"
#include "show/frame_step.h"
#include "show/show_start.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "random_probe.h"
#include "test_show.h"
#include "water/grid.h"
#include "water/photons.h"

namespace {

using namespace probe;

Mat4 cameraView(double eyeX, double eyeZ, double level)
{
    const double eye[3] = {eyeX, 9.0, eyeZ};
    const double target[3] = {0.0, level, 0.0};
    return lookAt(eye, target);
}

Mat4 cameraProjection() { return perspective(67.0, 4.0 / 3.0, 0.125, 32768.0); }

void expectMatrix(GLenum which, const Mat4& expected, const char* what)
{
    float m[16];
    glGetFloatv(which, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected.m[i], 1e-4 * (1.0 + std::abs(expected.m[i]))) << what << " element " << i;
}

class SceneTest : public ShowTest {
protected:
    void SetUp() override
    {
        REQUIRE_GL();
        startTestShow();
    }

    // One frame of the show through frameStep, left in the back buffer for reading.
    Frame runFrame(const char* name)
    {
        GlEnvironment::context().execute(step(10).view);
        Frame frame;
        frame.read();
        frame.save(name);
        return frame;
    }
};

TEST_F(SceneTest, FrameShowsFloorWallsTubWaterAndDuck)
{
    // Two minutes into the show the bath is nearly full and the duck floats above the rim's
    // shadow; the camera still looks from its first place.
    show.timeline.showTime = 120000;
    const Frame frame = runFrame("scene_120s");
    const double level = show.timeline.waterLevel;
    const Mat4 view = cameraProjection() * cameraView(0.0, 10.0, level);

    // Floor in front of the tub, squares of the row z 2.5..5: white at x 0..2.5, black beside it.
    EXPECT_TRUE(isWhite(frame.at(project(view, 1.25, 0.0, 4.5)))) << frame.at(project(view, 1.25, 0.0, 4.5));
    EXPECT_TRUE(isBlack(frame.at(project(view, 3.75, 0.0, 4.5)))) << frame.at(project(view, 3.75, 0.0, 4.5));
    EXPECT_TRUE(isBlack(frame.at(project(view, -1.25, 0.0, 4.5)))) << frame.at(project(view, -1.25, 0.0, 4.5));

    // Back wall above the tub: a white tile with grey grout at its left edge.
    EXPECT_TRUE(isWhite(frame.at(project(view, 1.25, 6.56, -20.0))));
    const Pixel grout = project(view, 0.04, 6.56, -20.0);
    int darkest = 255;
    for (int dx = -3; dx <= 3; ++dx)
        darkest = std::min(darkest, frame.at(grout.x + dx, grout.y).r);
    EXPECT_LT(darkest, 170);

    // The tub's front wall, just below the rim (at most z 4.05), is pale green.
    const Pixel tub = project(view, 0.0, 3.6, 4.1);
    EXPECT_TRUE(frame.anyNear(tub, 3, isGreenish)) << frame.at(tub);

    // The water in the middle: blue, with the green tub showing through (b > g > r).
    for (const double x : {-4.0, 0.0, 4.0}) {
        const Rgb water = frame.at(project(view, x, level, -1.0));
        EXPECT_TRUE(isBluish(water)) << "water at x " << x << " " << water;
        EXPECT_GT(water.g, water.r + 5) << "no tub under the water at x " << x << " " << water;
    }

    // The duck sits above the water at (-2, level - 0.3, 1), 0.4 of the duck mesh.
    const Pixel duck = project(view, -2.0, level + 0.5, 0.8);
    EXPECT_TRUE(frame.anyNear(duck, 6, isYellow)) << frame.at(duck);
    // With the first bath there are no small ducks.
    EXPECT_FALSE(frame.anyNear(project(view, 0.0, level + 0.2, -3.1), 4, isYellow));
    EXPECT_FALSE(frame.anyNear(project(view, 2.0, level + 0.2, 2.4), 4, isYellow));
}

TEST_F(SceneTest, SecondBathShowsThreeDucks)
{
    show.timeline.showTime = 120000;
    show.bathVariant = 1;
    const Frame frame = runFrame("scene_bath1");
    const double level = show.timeline.waterLevel;
    const Mat4 view = cameraProjection() * cameraView(0.0, 10.0, level);
    const struct {
        double x, y, z;
    } ducks[] = {{-2.0, level + 0.5, 0.8}, {0.0, level + 0.2, -3.1}, {2.0, level + 0.2, 2.4}};
    for (const auto& d : ducks) {
        const Pixel p = project(view, d.x, d.y, d.z);
        EXPECT_TRUE(frame.anyNear(p, 5, isYellow)) << "duck at x " << d.x << " " << frame.at(p);
    }
}

TEST_F(SceneTest, FrameLeavesLightingProgramsBlendingAndTexturingOff)
{
    runFrame("scene_state");
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Every item's transform is popped again: the camera's view alone is left.
    expectMatrix(GL_MODELVIEW_MATRIX, cameraView(0.0, 10.0, show.timeline.waterLevel), "model-view");
}

TEST_F(SceneTest, CameraLooksFromTheFrontFirstAndFromTheArcSecond)
{
    show.timeline.waterLevel = 2.25f;
    aimCamera(show.camera, show.timeline.waterLevel);
    loadSight(cameraSight(show.camera, kFrameAspect));
    expectMatrix(GL_PROJECTION_MATRIX, cameraProjection(), "projection");
    expectMatrix(GL_MODELVIEW_MATRIX, cameraView(0.0, 10.0, 2.25), "first view");
    EXPECT_EQ(show.camera.cameraTarget[1], 2.25f);

    swingCamera(show.camera);
    show.timeline.waterLevel = 4.2f;
    aimCamera(show.camera, show.timeline.waterLevel);
    loadSight(cameraSight(show.camera, kFrameAspect));
    expectMatrix(GL_MODELVIEW_MATRIX, cameraView(10.0 * std::sin(0.5), 10.0 * std::cos(0.5), 4.2), "second view");
    EXPECT_EQ(show.camera.cameraTarget[1], 4.2f);
    EXPECT_EQ(show.camera.cameraTarget[0], 0.0f);
    EXPECT_EQ(show.camera.cameraTarget[2], 0.0f);
}

// The drawing sees the show read-only, so every draw of a frame is the advance's.
TEST_F(SceneTest, RandomDrawsOfOneDrawnFrameAreTheAdvances)
{
    struct Case {
        int variant;
        uint8_t taps;
        int draws;
    };
    // Main duck 3, small ducks 6 more with the second bath, 80 for each stream.
    const Case cases[] = {{0, 1, 163}, {1, 1, 169}, {0, 0, 3}, {1, 0, 9}};
    for (const Case& c : cases) {
        show.bathVariant = c.variant;
        show.timeline.tapsRunning = c.taps;
        const RandomState saved = show.random;
        advanceScene(show);
        EXPECT_EQ(drawsSince(saved, show.random), c.draws) << "bath " << c.variant << " taps " << int{c.taps};
    }
}

}  // namespace
