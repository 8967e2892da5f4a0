// The camera: a point swinging slowly on a circle about the bath, aimed at the water.
#pragma once

extern float cameraEye[3];     // (0, 9, 10) at start; x and z follow the swing
extern float cameraTarget[3];  // (0, 7, 0) at start; y follows the water level
extern float cameraSwing;      // swing phase in radians

// Projection and viewing transform for this frame.
void setupCamera();
// Advances the swing once, at the end of a drawn frame.
void swingCamera();
void resetCamera();
