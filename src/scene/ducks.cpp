#include "scene/ducks.h"

#include <GL/gl.h>

#include <cmath>

#include "gfx/gl_objects.h"
#include "scene/scene.h"
#include "util/numeric.h"

DuckMotion mainDuckMotion = {};
DuckMotion extraDuckMotion[2] = {};

namespace {

// The ducks' angles wrap a little earlier than the camera's.
constexpr float kDuckWrap = 6.242f;
constexpr float kBobAmplitude = 0.03f;
constexpr float kTiltDegrees = 8.0f;

// The sum is formed and compared unrounded; only the stored angle is a float.
float wrapAngle(double sum)
{
    if (sum > double{kDuckWrap})
        sum -= double{kDuckWrap};
    return static_cast<float>(sum);
}

// One tilt step: a random nudge in [0, jitter], then the fixed step.
float tiltStep(float angle, float jitter, float step)
{
    return wrapAngle((randomFloat(0.0f, jitter) + double{angle}) + double{step});
}

float floatHeight(float bob, float base)
{
    return static_cast<float>(double{kBobAmplitude} * std::sin(double{bob}) + double{base});
}

void rockDuck(const DuckMotion& m)
{
    glRotatef(static_cast<float>(kTiltDegrees * std::sin(double{m.tiltX})), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(kTiltDegrees * std::sin(double{m.tiltY})), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<float>(kTiltDegrees * std::sin(double{m.tiltZ})), 0.0f, 0.0f, 1.0f);
}

// Uploaded once per context, not for every duck drawn.
GlObjectName duckTextureObject;

void fillDuckTexture()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, duckTexture);
}

}  // namespace

void setUpDuckTexture()
{
    bindKeptTexture(duckTextureObject, fillDuckTexture);
    glEnable(GL_TEXTURE_2D);
}

void drawDuck(float level)
{
    DuckMotion& m = mainDuckMotion;
    // Placed with the bob from before this frame's step.
    const float y = floatHeight(m.bob, level - 0.3f);
    m.bob = wrapAngle(double{m.bob} + double{0.08f});
    m.tiltX = tiltStep(m.tiltX, 0.02f, 0.095f);
    m.tiltZ = tiltStep(m.tiltZ, 0.02f, 0.125f);
    m.tiltY = tiltStep(m.tiltY, 0.02f, 0.1325f);

    setUpDuckTexture();
    glPushMatrix();
    glTranslatef(-2.0f, y, 1.0f);
    glScalef(0.4f, 0.4f, 0.4f);
    rockDuck(m);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawKeptMesh(*duckMesh);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void drawExtraDucks(float level)
{
    static const float kPlace[2][2] = {{0.0f, -3.0f}, {2.0f, 2.5f}};  // x, z of each small duck

    setUpDuckTexture();
    const float base = level - 0.2f;
    for (int i = 0; i < 2; ++i) {
        DuckMotion& m = extraDuckMotion[i];
        const float y = floatHeight(m.bob, base);
        glPushMatrix();
        glTranslatef(kPlace[i][0], y, kPlace[i][1]);
        glScalef(0.2f, 0.2f, 0.2f);
        // Duck 0 never bobs; duck 1 bobs at 0.1 a frame.
        const float bobStep = static_cast<float>(i) * 0.1f;
        m.bob = wrapAngle(double{bobStep} + double{m.bob});
        m.tiltX = tiltStep(m.tiltX, 0.04f, 0.095f);
        m.tiltZ = tiltStep(m.tiltZ, 0.04f, 0.125f);
        m.tiltY = tiltStep(m.tiltY, 0.04f, 0.1325f);
        rockDuck(m);
        glColor3f(1.0f, 1.0f, 1.0f);
        drawKeptMesh(*duckMesh);
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
}

void resetDucks()
{
    mainDuckMotion = {};
    extraDuckMotion[0] = {};
    extraDuckMotion[1] = {};
}
