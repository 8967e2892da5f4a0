#include "scene/camera.h"

float cameraEye[3] = {0.0f, 9.0f, 10.0f};
float cameraTarget[3] = {0.0f, 7.0f, 0.0f};
float cameraSwing = 0.0f;

void resetCamera()
{
    cameraEye[0] = 0.0f;
    cameraEye[1] = 9.0f;
    cameraEye[2] = 10.0f;
    cameraTarget[0] = 0.0f;
    cameraTarget[1] = 7.0f;
    cameraTarget[2] = 0.0f;
    cameraSwing = 0.0f;
}
