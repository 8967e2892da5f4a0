// The camera: a point swinging slowly on a circle about the bath, aimed at the water.
#pragma once

#include "util/matrix.h"

struct CameraState {
    float cameraEye[3] = {0.0f, 9.0f, 10.0f};    // x and z follow the swing
    float cameraTarget[3] = {0.0f, 7.0f, 0.0f};  // y follows the water level
    float cameraSwing = 0.0f;                    // swing phase in radians
};

// Aims at the water at `level`, before a frame is drawn.
void aimCamera(CameraState& camera, float level);
// Advances the swing once, after a frame is drawn.
void swingCamera(CameraState& camera);

// This frame's projection for a display of `aspect`: 67 degrees up and down, near 0.125,
// far 32768.
Matrix4 cameraProjection(float aspect);
// This frame's viewing transform: from the eye towards the target, y up.
Matrix4 cameraView(const CameraState& camera);
