/*
 * Draws each tap with its stream, the streams only while streams.flowing is nonzero. Stream 0 sits
 * at -kTapZ and stream 1 at +kTapZ. The tap mesh comes from the one display list kept in the
 * drawing.
 */
#include "render/classic/taps.h"

#include <GL/gl.h>

#include "render/classic/mesh_draw.h"
#include "render/classic/water.h"
#include "scene/assets.h"

namespace {

void drawTapWithStream(ClassicDrawing& drawing, const StreamState& streams, int index, float z, const Mesh& tap)
{
    glPushMatrix();
    glTranslatef(kTapX, kTapHeight, z);
    // The stream is drawn after the translation but before the turn and scale, so it sits at the
    // tap's place without being rotated or scaled.
    if (streams.flowing != 0)
        drawStream(streams.triangles[index]);
    glRotatef(kTapTurnDegrees, 0.0f, 1.0f, 0.0f);
    glScalef(kTapScale, kTapScale, kTapScale);
    drawTap(drawing, tap);
    glPopMatrix();
}

}  // namespace

void drawStream(const StreamTriangle (&triangles)[kStreamTriangles])
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLES);
    // Setting the colour between glBegin and glEnd is allowed; blending takes its alpha from the
    // water colour.
    setWaterColour();
    for (const StreamTriangle& triangle : triangles) {
        glNormal3fv(triangle.normal);
        for (const float* corner : triangle.corners)
            glVertex3fv(corner);
    }
    glEnd();
    glDisable(GL_BLEND);
}

void drawTap(ClassicDrawing& drawing, const Mesh& tap)
{
    glColor3fv(kTapColour);
    // Made once per context, not sent every frame.
    drawKeptMesh(tap, drawing.tapList, drawing.glObjectGeneration);
}

void drawTaps(ClassicDrawing& drawing, const StreamState& streams, const Mesh& tap)
{
    drawTapWithStream(drawing, streams, 0, -kTapZ, tap);
    drawTapWithStream(drawing, streams, 1, kTapZ, tap);
}
