#include "water/surface.h"

namespace {

// 17/288: the 288 columns span 17 units from x = -8.5.
constexpr float kColumnStep = 0.059027776f;
constexpr float kFirstColumnX = -8.5f;
inline float height(const float* heights, int column, int row) { return heights[gridIndex(column, row)]; }

}  // namespace

const float waterGridDepth[2] = {8.0f, 12.4f};
const float waterGridOffset[2] = {0.0f, -0.6f};

void buildWaterSheet(const float* heights, const uint8_t* collisionMap, int32_t bathVariant,
                     WaterSheet& sheet)
{
    computeSurfaceNormals(heights, sheet.normals);

    // Positions are accumulated along the rows and columns in single precision: a column's
    // x is -8.5 plus the step added once per column, a row's z starts at -64 steps.
    const float rowStep = waterGridDepth[bathVariant] * 0.0078125f;
    float columnX[kGridColumns];
    float x = kFirstColumnX;
    for (int c = 0; c < kGridColumns; ++c) {
        columnX[c] = x;
        x = x + kColumnStep;
    }
    float z = rowStep * -64.0f;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            float* corner = sheet.corners[gridIndex(c, r)];
            corner[0] = columnX[c];
            corner[1] = -height(heights, c, r);
            corner[2] = z;
        }
        z = z + rowStep;
    }

    // A quad spans rows j - 1 and j and columns i and i + 1; only the corner with the lower
    // row and column decides whether it is water. The corners go round in the same order as
    // the quad's outline: (i, j - 1), (i, j), (i + 1, j), (i + 1, j - 1).
    int32_t count = 0;
    for (int j = 1; j < kGridRows; ++j) {
        for (int i = 0; i < kGridColumns - 1; ++i) {
            if (collisionMap[gridIndex(i, j - 1)] != 0)
                continue;
            sheet.quads[count++] = static_cast<uint16_t>(gridIndex(i, j - 1));
            sheet.quads[count++] = static_cast<uint16_t>(gridIndex(i, j));
            sheet.quads[count++] = static_cast<uint16_t>(gridIndex(i + 1, j));
            sheet.quads[count++] = static_cast<uint16_t>(gridIndex(i + 1, j - 1));
        }
    }
    sheet.quadIndexCount = count;
}
