#include "scene/camera.h"

#include "util/sine.h"


namespace {
// Slightly less than 2 pi; the jump in the sine at the wrap is too small to see.
constexpr float kSwingWrap = 6.282f;
constexpr float kSwingStep = 0.01f;
}

CameraSight cameraSight(const CameraState& camera, float aspect)
{
    const float* eye = camera.cameraEye;
    const float* target = camera.cameraTarget;
    return {67.0,
            static_cast<double>(aspect),
            0.125,
            32768.0,
            {eye[0], eye[1], eye[2]},
            {target[0], target[1], target[2]},
            {0.0, 1.0, 0.0}};
}

Matrix4 sightProjection(const CameraSight& sight)
{
    return perspectiveMatrix(sight.fovYDegrees, sight.aspect, sight.zNear, sight.zFar);
}

Matrix4 sightView(const CameraSight& sight)
{
    return lookAtMatrix(sight.eye, sight.target, sight.up);
}

void aimCamera(CameraState& camera, float level)
{
    camera.cameraTarget[1] = level;
}

void swingCamera(CameraState& camera)
{
    float* cameraEye = camera.cameraEye;
    float& cameraSwing = camera.cameraSwing;
    const float t = static_cast<float>(0.5 + static_cast<double>(0.2f) * nearestSin(double{cameraSwing}));
    cameraEye[0] = static_cast<float>(10.0 * nearestSin(double{t}));
    cameraEye[2] = static_cast<float>(10.0 * nearestCos(double{t}));

    // The sum is formed and compared unrounded; only the stored phase is a float.
    double swing = double{cameraSwing} + double{kSwingStep};
    if (swing > double{kSwingWrap})
        swing -= double{kSwingWrap};
    cameraSwing = static_cast<float>(swing);
}
