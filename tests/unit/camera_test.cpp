// The camera's swing: where the eye goes on its arc, where it looks, and when the phase wraps.
#include <cmath>

#include <gtest/gtest.h>

#include "scene/camera.h"

namespace {

class SwingTest : public ::testing::Test {
protected:
    CameraState camera;
};

// 4.794255 and 8.775826 are 10·sin 0.5 and 10·cos 0.5: a point on the radius 10 arc at angle 0.5,
// with the phase then at 0.01.
TEST_F(SwingTest, FirstSwingPutsTheEyeAtHalfARadianOnTheArc)
{
    swingCamera(camera);
    EXPECT_FLOAT_EQ(camera.cameraEye[0], 4.794255f);
    EXPECT_FLOAT_EQ(camera.cameraEye[1], 9.0f);
    EXPECT_FLOAT_EQ(camera.cameraEye[2], 8.775826f);
    EXPECT_FLOAT_EQ(camera.cameraSwing, 0.01f);
}

// 1300 calls pass the phase wrap twice, and the angle, measured as atan2(x, z), must stay within
// 0.3 to 0.7 throughout.
TEST_F(SwingTest, EyeStaysOnTheArcAtHeightNineAndTargetStaysOnTheAxis)
{
    for (int call = 0; call < 1300; ++call) {
        swingCamera(camera);
        const double radius = std::hypot(double{camera.cameraEye[0]}, double{camera.cameraEye[2]});
        const double angle = std::atan2(double{camera.cameraEye[0]}, double{camera.cameraEye[2]});
        ASSERT_NEAR(radius, 10.0, 1e-5) << "call " << call;
        ASSERT_GE(angle, 0.3 - 1e-6) << "call " << call;
        ASSERT_LE(angle, 0.7 + 1e-6) << "call " << call;
        ASSERT_EQ(camera.cameraEye[1], 9.0f);
        ASSERT_EQ(camera.cameraTarget[0], 0.0f);
        ASSERT_EQ(camera.cameraTarget[2], 0.0f);
    }
}

TEST_F(SwingTest, PhaseWrapsOnCall629AndNotBefore)
{
    for (int call = 1; call <= 628; ++call) {
        swingCamera(camera);
        // The tolerance allows for float error built up over 628 additions of 0.01.
        ASSERT_NEAR(camera.cameraSwing, call * 0.01, 1e-4) << "call " << call;
    }
    EXPECT_GT(camera.cameraSwing, 6.27f);
    EXPECT_LT(camera.cameraSwing, 6.282f);
    swingCamera(camera);
    // About 6.29 - 6.282, not 6.29.
    EXPECT_NEAR(camera.cameraSwing, 0.00805, 2e-4);
}

TEST_F(SwingTest, SwingAtOnePointFiveSevenReachesTheFarEndOfTheArc)
{
    // sin(pi / 2) = 1 gives t = 0.7: x 6.442, z 7.648.
    camera.cameraSwing = 1.5707964f;
    swingCamera(camera);
    EXPECT_NEAR(camera.cameraEye[0], 6.442, 1e-3);
    EXPECT_NEAR(camera.cameraEye[2], 7.648, 1e-3);
}

}  // namespace
