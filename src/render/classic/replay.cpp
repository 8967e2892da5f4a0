/*
 * Turns a draw list into GL 1.x calls. replayDrawList clears the buffers, sets light 0 again only
 * when the list names a different light from the one the drawing last applied, loads the camera,
 * and hands every item to replayItems. replayItems remembers the previous item's shading, so
 * programs and lighting change only when the shading differs. replayItem wraps each shape in the
 * texture, matrix, blend and depth-mask state its material asks for, and undoes each of them
 * afterwards.
 */
#include "render/classic/replay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "render/classic/graphics.h"
#include "render/classic/shapes.h"

namespace {

// Each call multiplies onto the current model-view matrix, so an item's last step is the first to
// act on its vertices. A rotation turns v[0] degrees about the unit axis that `axis` names.
void applyStep(const TransformStep& step)
{
    switch (step.kind) {
    case TransformStep::translate:
        glTranslatef(step.v[0], step.v[1], step.v[2]);
        break;
    case TransformStep::scale:
        glScalef(step.v[0], step.v[1], step.v[2]);
        break;
    case TransformStep::rotate:
        glRotatef(step.v[0], step.axis == Axis::x ? 1.0f : 0.0f, step.axis == Axis::y ? 1.0f : 0.0f,
                  step.axis == Axis::z ? 1.0f : 0.0f);
        break;
    }
}

// Lit shading is the Phong programs with GL's lighting on; unlit is the fixed pipeline.
void changeShading(ClassicDrawing& drawing, Shading from, Shading to)
{
    if (from == to)
        return;
    const ShaderEntryPoints& gl = drawing.shaderEntryPoints;
    // Unlit shading needs both the program and lighting off. Texturing is not part of shading;
    // replayItem switches it per item.
    if (to == Shading::unlit) {
        unuseProgram(gl);
        glDisable(GL_LIGHTING);
        return;
    }
    // Between the two lit kinds lighting is already on, so only the program changes.
    if (from == Shading::unlit)
        glEnable(GL_LIGHTING);
    useProgram(gl, to == Shading::litTextured ? drawing.texturedProgram : drawing.plainProgram);
}

void replayItem(ClassicDrawing& drawing, const DrawItem& item)
{
    const Material& look = item.material;
    if (look.texture != Texture::none) {
        bindTexture(drawing, look.texture);
        glEnable(GL_TEXTURE_2D);
    }
    glColor4fv(look.colour);
    const bool moved = item.stepCount > 0;
    if (moved) {
        glPushMatrix();
        for (int s = 0; s < item.stepCount; ++s)
            applyStep(item.steps[s]);
    }
    if (look.blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (!look.depthWrites)
        glDepthMask(GL_FALSE);

    drawShape(drawing, item);

    // These are undone in the reverse order they were set, so each item leaves depth writes,
    // blending, the matrix and texturing as it found them.
    if (!look.depthWrites)
        glDepthMask(GL_TRUE);
    if (look.blended)
        glDisable(GL_BLEND);
    if (moved)
        glPopMatrix();
    if (look.texture != Texture::none)
        glDisable(GL_TEXTURE_2D);
}

}  // namespace

void loadSight(const CameraSight& sight)
{
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(sight.fovYDegrees, sight.aspect, sight.zNear, sight.zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(sight.eye[0], sight.eye[1], sight.eye[2], sight.target[0], sight.target[1], sight.target[2],
              sight.up[0], sight.up[1], sight.up[2]);
}

void replayItems(ClassicDrawing& drawing, const DrawList& list, int first, int last)
{
    Shading shading = Shading::unlit;
    for (int i = first; i < last; ++i) {
        const DrawItem& item = list.items[i];
        // The software rasteriser starts on what is queued only at a flush: it draws the
        // opaque scene while this thread prepares the rest.
        if (item.opaqueDone)
            glFlush();
        changeShading(drawing, shading, item.material.shading);
        shading = item.material.shading;
        replayItem(drawing, item);
    }
    changeShading(drawing, shading, Shading::unlit);
}

void replayDrawList(ClassicDrawing& drawing, const DrawList& list)
{
    const float* clear = list.clearColour;
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The lights are compared by pointer, so equal values held in another object are set again.
    // This runs under the identity model-view and before loadSight loads the camera, so the light
    // stays fixed to the eye.
    if (list.light != nullptr && list.light != drawing.appliedLight) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setUpLight(*list.light);
        drawing.appliedLight = list.light;
    }
    loadSight(list.camera);
    replayItems(drawing, list, 0, list.count);
}
