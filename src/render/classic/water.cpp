/*
 * Draws the water: builds the sheet from the height field and collision map, and places it at
 * `level` with the variant's grid offset. Heights are stretched by kSurfaceHeightScale, and the
 * sheet is drawn blended through client vertex arrays.
 */
#include "render/classic/water.h"

#include <GL/gl.h>

void setWaterColour()
{
    glColor4f(kWaterColour[0], kWaterColour[1], kWaterColour[2], kWaterColour[3]);
}

void drawWaterSurface(ClassicDrawing& drawing, const float* heights, const uint8_t* collisionMap,
                      int32_t bathVariant, float level)
{
    WaterSheet& sheet = drawing.waterSheet;
    setWaterColour();
    glNormal3f(0.0f, 1.0f, 0.0f);

    buildWaterSheet(heights, collisionMap, bathVariant, sheet);

    // Deliberately not pushed: the frame ends with the water, and the next frame's camera
    // reloads the model-view matrix.
    glTranslatef(0.0f, level, waterGridOffset[bathVariant]);
    glScalef(1.0f, kSurfaceHeightScale, 1.0f);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // An empty sheet draws nothing, though blending is still switched on and off.
    if (sheet.quadIndexCount > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, sheet.corners);
        glNormalPointer(GL_FLOAT, 0, sheet.normals);
        glDrawElements(GL_QUADS, sheet.quadIndexCount, GL_UNSIGNED_SHORT, sheet.quads);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glDisable(GL_BLEND);
}
