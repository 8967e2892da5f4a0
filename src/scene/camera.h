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

// How a frame is seen, in the numbers a perspective and a look-at take: 67 degrees up and
// down on a display of `aspect`, near 0.125, far 32768; from the eye towards the target, y up.
struct CameraSight {
    double fovYDegrees;
    double aspect;
    double zNear;
    double zFar;
    double eye[3];
    double target[3];
    double up[3];
};
CameraSight cameraSight(const CameraState& camera, float aspect);

// The sight's projection and viewing transform as matrices.
Matrix4 sightProjection(const CameraSight& sight);
Matrix4 sightView(const CameraSight& sight);

