/*
 * Draws both taps with their streams in immediate mode, each under its own pushed matrix at x =
 * -8, height 5.6 and z = ∓1.275. The stream is drawn in the tap's unturned, unscaled frame. Only
 * then are the quarter turn and the 0.4 scale applied for the tap mesh. drawStream draws its
 * random numbers while drawing, so each call gives a new stream, and it draws nothing while
 * tapsRunning is zero.
 */
#include <GL/gl.h>

#include "scene/ducks.h"
#include "scene/scene.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/surface.h"

namespace {

// Tap frame: y = 0 is world height 5.6; the spout's stream starts 0.8 below.
constexpr float kTapHeight = 5.6f;
constexpr float kSpoutDrop = -0.8f;
constexpr float kTapZ = 1.275f;

void drawTapWithStream(float z)
{
    glPushMatrix();
    glTranslatef(-8.0f, kTapHeight, z);
    // Before the turn and scale, so the stream's corners are in world-sized units along the tap's
    // x.
    drawStream();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glScalef(0.4f, 0.4f, 0.4f);
    drawTap();
    glPopMatrix();
}

}  // namespace

void drawStream()
{
    if (tapsRunning == 0)
        return;

    glEnable(GL_BLEND);
    // Source-alpha blending makes the stream translucent; it is turned off again after glEnd.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLES);
    setWaterColour();
    // With waterLevel 7.0 the lower corners sit 1.4 above the tap's origin.
    const float surface = waterLevel - kTapHeight;
    for (int triangle = 0; triangle < 10; ++triangle) {
        const float a = static_cast<float>(randomFloat(0.0f, 360.0f));
        glNormal3f(static_cast<float>(sinDeg(a)), 0.0f, static_cast<float>(cosDeg(a)));
        // k = 1 puts the middle corner on the water instead of at the spout.
        const int32_t k = randomInt(0, 1);
        const float heights[3] = {kSpoutDrop, k == 0 ? kSpoutDrop : surface, surface};
        for (float h : heights) {
            const double dz = randomFloat(-0.1f, 0.1f);
            const double dx = randomFloat(-0.1f, 0.1f);
            glVertex3f(static_cast<float>(1.0 + dx), h, static_cast<float>(dz));
        }
    }
    glEnd();
    glDisable(GL_BLEND);
}

void drawTap()
{
    // Set before the mesh so every vertex takes this brass colour.
    glColor3f(0.9f, 0.7f, 0.0f);
    drawKeptMesh(*tapMesh);
}

void drawTaps()
{
    // The tap at -z first.
    drawTapWithStream(-kTapZ);
    drawTapWithStream(kTapZ);
}
