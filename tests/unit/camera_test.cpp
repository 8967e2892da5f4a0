#include <cmath>

#include <gtest/gtest.h>

#include "scene/camera.h"

namespace {

class SwingTest : public ::testing::Test {
protected:
    void SetUp() override { resetCamera(); }
    void TearDown() override { resetCamera(); }
};

TEST_F(SwingTest, FirstSwingPutsTheEyeAtHalfARadianOnTheArc)
{
    swingCamera();
    EXPECT_FLOAT_EQ(cameraEye[0], 4.794255f);
    EXPECT_FLOAT_EQ(cameraEye[1], 9.0f);
    EXPECT_FLOAT_EQ(cameraEye[2], 8.775826f);
    EXPECT_FLOAT_EQ(cameraSwing, 0.01f);
}

TEST_F(SwingTest, EyeStaysOnTheArcAtHeightNineAndTargetStaysOnTheAxis)
{
    for (int call = 0; call < 1300; ++call) {
        swingCamera();
        const double radius = std::hypot(double{cameraEye[0]}, double{cameraEye[2]});
        const double angle = std::atan2(double{cameraEye[0]}, double{cameraEye[2]});
        ASSERT_NEAR(radius, 10.0, 1e-5) << "call " << call;
        ASSERT_GE(angle, 0.3 - 1e-6) << "call " << call;
        ASSERT_LE(angle, 0.7 + 1e-6) << "call " << call;
        ASSERT_EQ(cameraEye[1], 9.0f);
        ASSERT_EQ(cameraTarget[0], 0.0f);
        ASSERT_EQ(cameraTarget[2], 0.0f);
    }
}

TEST_F(SwingTest, PhaseWrapsOnCall629AndNotBefore)
{
    for (int call = 1; call <= 628; ++call) {
        swingCamera();
        ASSERT_NEAR(cameraSwing, call * 0.01, 1e-4) << "call " << call;
    }
    EXPECT_GT(cameraSwing, 6.27f);
    EXPECT_LT(cameraSwing, 6.282f);
    swingCamera();
    // About 6.29 - 6.282, not 6.29.
    EXPECT_NEAR(cameraSwing, 0.00805, 2e-4);
}

TEST_F(SwingTest, SwingAtOnePointFiveSevenReachesTheFarEndOfTheArc)
{
    // sin(pi / 2) = 1 gives t = 0.7: x 6.442, z 7.648.
    cameraSwing = 1.5707964f;
    swingCamera();
    EXPECT_NEAR(cameraEye[0], 6.442, 1e-3);
    EXPECT_NEAR(cameraEye[2], 7.648, 1e-3);
}

}  // namespace
