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
// 0.2 squared in single precision: the weight of the normal's vertical part.
constexpr float kUpSquared = 0.040000003f;
constexpr float kCornerWeight = 0.7f;

inline float height(const float* heights, int column, int row) { return heights[gridIndex(column, row)]; }

}  // namespace

const float waterGridDepth[2] = {8.0f, 12.4f};
const float waterGridOffset[2] = {0.0f, -0.6f};

void setWaterColour()
{
    glColor4f(0.7f, 0.7f, 1.0f, 0.6f);
}

void computeSurfaceNormals(const WaterState& water)
{
    const float* heights = water.HeightField;
    for (int h = 1; h < kGridRows - 1; ++h) {
        for (int c = 1; c < kGridColumns - 1; ++c) {
            const float m = height(heights, c, h);
            // Neighbour minus centre, named by (row offset, column offset).
            auto d = [&](int dr, int dc) { return height(heights, c + dc, h + dr) - m; };
            const float nx = ((d(1, 1) + d(-1, 1)) * kCornerWeight - (d(1, -1) + d(-1, -1)) * kCornerWeight) -
                             d(0, -1) + d(0, 1);
            const float nz = ((d(1, -1) + d(1, 1)) * kCornerWeight - (d(-1, -1) + d(-1, 1)) * kCornerWeight) -
                             d(-1, 0) + d(1, 0);
            const double lengthSquared =
                double{nx} * double{nx} + double{nz} * double{nz} + double{kUpSquared};
            const double s = 1.0 / std::sqrt(lengthSquared);
            float* normal = SurfaceNormals[gridIndex(c, h)];
            normal[0] = static_cast<float>(double{nx} * s);
            normal[1] = static_cast<float>(double{-0.2f} * s);
            normal[2] = static_cast<float>(double{nz} * s);
        }
    }
}

void drawWaterSurface(const WaterState& water, int32_t bathVariant, float level)
{
    const float* heights = water.HeightField;
    const float rowStep = waterGridDepth[bathVariant] * 0.0078125f;
    float x = kFirstColumnX;
    float z = rowStep * -64.0f;

    setWaterColour();
    glNormal3f(0.0f, 1.0f, 0.0f);

    computeSurfaceNormals(water);

    // Deliberately not pushed: the frame ends with the water, and the next frame's camera
    // reloads the model-view matrix.
    glTranslatef(0.0f, level, waterGridOffset[bathVariant]);
    glScalef(1.0f, kHeightScale, 1.0f);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    for (int j = 1; j < kGridRows; ++j) {
        const float zFar = z + rowStep;
        for (int i = 0; i < kGridColumns - 1; ++i) {
            const float xNext = x + kColumnStep;
            // Only the corner with the lower row and column decides whether the quad is water.
            if (water.CollisionMap[gridIndex(i, j - 1)] == 0) {
                glNormal3fv(SurfaceNormals[gridIndex(i, j - 1)]);
                glVertex3f(x, -height(heights, i, j - 1), z);
                glNormal3fv(SurfaceNormals[gridIndex(i, j)]);
                glVertex3f(x, -height(heights, i, j), zFar);
                glNormal3fv(SurfaceNormals[gridIndex(i + 1, j)]);
                glVertex3f(xNext, -height(heights, i + 1, j), zFar);
                glNormal3fv(SurfaceNormals[gridIndex(i + 1, j - 1)]);
                glVertex3f(xNext, -height(heights, i + 1, j - 1), z);
            }
            x = xNext;
        }
        x = kFirstColumnX;
        z = zFar;
    }
    glEnd();
    glDisable(GL_BLEND);
}
