#include "scene/camera.h"

#include "util/sine.h"


namespace {
// Slightly less than 2 pi; the jump in the sine at the wrap is too small to see.
constexpr float kSwingWrap = 6.282f;
constexpr float kSwingStep = 0.01f;
}

Matrix4 cameraProjection(float aspect)
{
    return perspectiveMatrix(67.0, static_cast<double>(aspect), 0.125, 32768.0);
}

Matrix4 cameraView(const CameraState& camera)
{
    const double eye[3] = {camera.cameraEye[0], camera.cameraEye[1], camera.cameraEye[2]};
    const double target[3] = {camera.cameraTarget[0], camera.cameraTarget[1], camera.cameraTarget[2]};
    const double up[3] = {0.0, 1.0, 0.0};
    return lookAtMatrix(eye, target, up);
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
