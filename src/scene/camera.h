// The camera: a point swinging slowly on a circle about the bath, aimed at the water.
#pragma once

struct CameraState {
    float cameraEye[3] = {0.0f, 9.0f, 10.0f};    // x and z follow the swing
    float cameraTarget[3] = {0.0f, 7.0f, 0.0f};  // y follows the water level
    float cameraSwing = 0.0f;                    // swing phase in radians
};

// Projection (with the display's `aspect`) and viewing transform for this frame.
void setupCamera(const CameraState& camera, float aspect);
// Aims at the water at `level`, before a frame is drawn.
void aimCamera(CameraState& camera, float level);
// Advances the swing once, after a frame is drawn.
void swingCamera(CameraState& camera);
