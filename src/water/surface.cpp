#include "water/surface.h"

#include <GL/gl.h>

#include <cmath>


float SurfaceNormals[kGridCells][3];

namespace {

// 17/288: the 288 columns span 17 units from x = -8.5.
constexpr float kColumnStep = 0.059027776f;
constexpr float kFirstColumnX = -8.5f;
// Heights are pressed down to 1/25 of their value on screen.
constexpr float kHeightScale = 0.04f;
inline float height(const float* heights, int column, int row) { return heights[gridIndex(column, row)]; }

static_assert(kGridCells <= 65536, "a grid point's index must fit the 16-bit quad list");

// The sheet as GL draws it: one corner per grid point, laid out like the height field and
// shared by up to four quads, and four corner indices per water quad.
float sheetCorners[kGridCells][3];
uint16_t sheetQuads[(kGridRows - 1) * (kGridColumns - 1) * 4];

// Fills both for this frame; returns the number of corner indices.
GLsizei buildSheet(const WaterState& water, float rowStep)
{
    // Positions are accumulated along the rows and columns in single precision: a column's
    // x is -8.5 plus the step added once per column, a row's z starts at -64 steps.
    float columnX[kGridColumns];
    float x = kFirstColumnX;
    for (int c = 0; c < kGridColumns; ++c) {
        columnX[c] = x;
        x = x + kColumnStep;
    }
    float z = rowStep * -64.0f;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            float* corner = sheetCorners[gridIndex(c, r)];
            corner[0] = columnX[c];
            corner[1] = -height(water.HeightField, c, r);
            corner[2] = z;
        }
        z = z + rowStep;
    }

    // A quad spans rows j - 1 and j and columns i and i + 1; only the corner with the lower
    // row and column decides whether it is water. The corners go round in the same order as
    // the quad's outline: (i, j - 1), (i, j), (i + 1, j), (i + 1, j - 1).
    GLsizei count = 0;
    for (int j = 1; j < kGridRows; ++j) {
        for (int i = 0; i < kGridColumns - 1; ++i) {
            if (water.CollisionMap[gridIndex(i, j - 1)] != 0)
                continue;
            sheetQuads[count++] = static_cast<uint16_t>(gridIndex(i, j - 1));
            sheetQuads[count++] = static_cast<uint16_t>(gridIndex(i, j));
            sheetQuads[count++] = static_cast<uint16_t>(gridIndex(i + 1, j));
            sheetQuads[count++] = static_cast<uint16_t>(gridIndex(i + 1, j - 1));
        }
    }
    return count;
}

}  // namespace

const float waterGridDepth[2] = {8.0f, 12.4f};
const float waterGridOffset[2] = {0.0f, -0.6f};

void setWaterColour()
{
    glColor4f(0.7f, 0.7f, 1.0f, 0.6f);
}

void drawWaterSurface(const WaterState& water, int32_t bathVariant, float level)
{
    const float rowStep = waterGridDepth[bathVariant] * 0.0078125f;

    setWaterColour();
    glNormal3f(0.0f, 1.0f, 0.0f);

    computeSurfaceNormals(water);

    // Deliberately not pushed: the frame ends with the water, and the next frame's camera
    // reloads the model-view matrix.
    glTranslatef(0.0f, level, waterGridOffset[bathVariant]);
    glScalef(1.0f, kHeightScale, 1.0f);

    const GLsizei cornerCount = buildSheet(water, rowStep);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (cornerCount > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, sheetCorners);
        glNormalPointer(GL_FLOAT, 0, SurfaceNormals);
        glDrawElements(GL_QUADS, cornerCount, GL_UNSIGNED_SHORT, sheetQuads);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glDisable(GL_BLEND);
}
