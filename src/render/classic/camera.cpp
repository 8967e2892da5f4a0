/*
 * Sets the frame's projection, a 67-degree vertical field at the given aspect, and a view from the
 * camera's eye towards its target with y up.
 */
#include "render/classic/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

void setupCamera(const CameraState& camera, float aspect)
{
    const float* eye = camera.cameraEye;
    const float* target = camera.cameraTarget;
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(67.0, static_cast<double>(aspect), 0.125, 32768.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0.0, 1.0, 0.0);
}
