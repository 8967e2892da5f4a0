// The camera's projection and viewing transform through GLU.
#pragma once

#include "scene/camera.h"

// Projection (with the display's `aspect`) and viewing transform for this frame.
void setupCamera(const CameraState& camera, float aspect);
