// The shader path's own matrices against what GLU and the GL 1.x matrix stack make of the
// same calls, for the camera's swing and a duck's rocking: the two paths must place every
// vertex alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <GL/gl.h>

#include "common/offscreen_gl.h"
#include "render/classic/replay.h"
#include "render/frame_size.h"
#include "scene/camera.h"
#include "scene/duck_motion.h"
#include "util/matrix.h"

namespace {

// Fixture that opens a 64 x 64 offscreen context so the GL matrix stacks can be loaded and read
// back.
class MatrixAgainstGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(gl_.open(64, 64, error)) << error;
    }

    static Matrix4 current(GLenum which)
    {
        Matrix4 m;
        // glGetFloatv fills m in GL's column-major order, which expectSame then compares element
        // by element.
        glGetFloatv(which, m.m);
        return m;
    }

    static void expectSame(const Matrix4& ours, const Matrix4& gl, const std::string& what)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(ours.m[i], gl.m[i], 2e-6f * (1.0f + std::fabs(gl.m[i]))) << what << ", element " << i;
    }

    OffscreenGl gl_;
};

TEST_F(MatrixAgainstGl, CameraThroughAWholeSwingAndBothAspects)
{
    CameraState camera;
    // Samples frames 0, 37, ... 666, nineteen in all, each aimed at level 2 + 0.01 * frame. The 37
    // swings at the end keep the camera's swing in step with the frame number.
    for (int frame = 0; frame < 700; frame += 37) {
        aimCamera(camera, 2.0f + 0.01f * static_cast<float>(frame));
        for (float aspect : {kFrameAspect, 16.0f / 9.0f}) {
            // loadSight puts the sight on GL's stacks. The same sight is then rebuilt and turned
            // into our own matrices for comparison.
            loadSight(cameraSight(camera, aspect));
            const std::string what = "frame " + std::to_string(frame) + ", aspect " + std::to_string(aspect);
            const CameraSight sight = cameraSight(camera, aspect);
            expectSame(sightProjection(sight), current(GL_PROJECTION_MATRIX), what + ", projection");
            expectSame(sightView(sight), current(GL_MODELVIEW_MATRIX), what + ", view");
        }
        for (int i = 0; i < 37; ++i)
            swingCamera(camera);
    }
}

TEST_F(MatrixAgainstGl, ARockingDuckOnTopOfTheView)
{
    CameraState camera;
    DuckMotion motion = {0.5f, 1.0f, 2.0f, 4.0f};
    for (int step = 0; step < 12; ++step) {
        loadSight(cameraSight(camera, kFrameAspect));
        float tilts[3];
        duckTilts(motion, tilts);
        // GL's calls post-multiply, so translate, scale, then the x, y and z rotations match the
        // nested translated, scaled and rotated calls below, applied in the same order to the
        // view.
        glTranslatef(kMainDuckPlace[0], 2.3f, kMainDuckPlace[1]);
        glScalef(kMainDuckScale, kMainDuckScale, kMainDuckScale);
        glRotatef(tilts[0], 1.0f, 0.0f, 0.0f);
        glRotatef(tilts[1], 0.0f, 1.0f, 0.0f);
        glRotatef(tilts[2], 0.0f, 0.0f, 1.0f);

        Matrix4 ours = scaled(translated(sightView(cameraSight(camera, kFrameAspect)), kMainDuckPlace[0], 2.3f, kMainDuckPlace[1]),
                              kMainDuckScale, kMainDuckScale, kMainDuckScale);
        ours = rotated(rotated(rotated(ours, tilts[0], Axis::x), tilts[1], Axis::y), tilts[2], Axis::z);
        expectSame(ours, current(GL_MODELVIEW_MATRIX), "step " + std::to_string(step));

        // Tilts and camera change on every step, so the twelve comparisons cover twelve different
        // poses.
        motion.tiltX += 0.5f;
        motion.tiltY += 0.7f;
        motion.tiltZ += 0.3f;
        swingCamera(camera);
    }
}

}  // namespace
