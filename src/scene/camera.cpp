#include "scene/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "app/run_state.h"
#include "show/timeline.h"
#include "util/sine.h"

float cameraEye[3] = {0.0f, 9.0f, 10.0f};
float cameraTarget[3] = {0.0f, 7.0f, 0.0f};
float cameraSwing = 0.0f;

namespace {
// Slightly less than 2 pi; the jump in the sine at the wrap is too small to see.
constexpr float kSwingWrap = 6.282f;
constexpr float kSwingStep = 0.01f;
}

void setupCamera()
{
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(67.0, static_cast<double>(aspectRatio), 0.125, 32768.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cameraTarget[1] = waterLevel;
    gluLookAt(cameraEye[0], cameraEye[1], cameraEye[2], cameraTarget[0], cameraTarget[1],
              cameraTarget[2], 0.0, 1.0, 0.0);
}

void swingCamera()
{
    const float t = static_cast<float>(0.5 + static_cast<double>(0.2f) * nearestSin(double{cameraSwing}));
    cameraEye[0] = static_cast<float>(10.0 * nearestSin(double{t}));
    cameraEye[2] = static_cast<float>(10.0 * nearestCos(double{t}));

    // The sum is formed and compared unrounded; only the stored phase is a float.
    double swing = double{cameraSwing} + double{kSwingStep};
    if (swing > double{kSwingWrap})
        swing -= double{kSwingWrap};
    cameraSwing = static_cast<float>(swing);
}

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
