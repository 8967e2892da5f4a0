// The water sheet: normals from the heights, where quads are emitted, their height and
// colour, and the transform it leaves behind.
#include <cmath>
#include <cstring>

#include "scene_probe.h"
#include "test_show.h"
#include "show/frame_step.h"

#include "show/scroller.h"
#include "water/grid.h"

namespace {

using namespace probe;

float& heightAt(ShowState& show, int column, int row) { return show.water.HeightField[gridIndex(column, row)]; }
const float* normalAt(int column, int row) { return drawing().waterSheet.normals[gridIndex(column, row)]; }

class SurfaceNormalsTest : public ShowTest {
protected:

    static void expectNormal(int column, int row, double x, double y, double z)
    {
        const double len = std::sqrt(x * x + y * y + z * z);
        const float* n = normalAt(column, row);
        EXPECT_NEAR(n[0], x / len, 1e-6) << "column " << column << " row " << row;
        EXPECT_NEAR(n[1], y / len, 1e-6) << "column " << column << " row " << row;
        EXPECT_NEAR(n[2], z / len, 1e-6) << "column " << column << " row " << row;
    }
};

TEST_F(SurfaceNormalsTest, FlatWaterPointsStraightDownAndTheRingStaysZero)
{
    computeSurfaceNormals(show.water.HeightField, drawing().waterSheet.normals);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const float* n = normalAt(column, row);
            const bool ring = row == 0 || row == kGridRows - 1 || column == 0 || column == kGridColumns - 1;
            const float expectedY = ring ? 0.0f : -1.0f;
            ASSERT_EQ(n[0], 0.0f);
            ASSERT_EQ(n[1], expectedY) << "column " << column << " row " << row;
            ASSERT_EQ(n[2], 0.0f);
        }
    }
}

TEST_F(SurfaceNormalsTest, OneRaisedCellTiltsItsNeighboursAwayFromIt)
{
    // A bump of 1 at column 100, row 50; (column, row, expected unnormalised normal).
    heightAt(show, 100, 50) = 1.0f;
    computeSurfaceNormals(show.water.HeightField, drawing().waterSheet.normals);
    struct Case {
        int column, row;
        double x, z;
    };
    const Case cases[] = {
        {99, 50, 1.0, 0.0},     // bump to the right: middle weight, +x
        {101, 50, -1.0, 0.0},   // bump to the left
        {100, 49, 0.0, 1.0},    // bump in the next row: +z
        {100, 51, 0.0, -1.0},   // bump in the previous row
        {99, 51, 0.7, -0.7},    // bump diagonally up-right in the grid: corner weights
        {101, 49, -0.7, 0.7},
        {100, 50, 0.0, 0.0},    // the centre itself cancels out
        {98, 50, 0.0, 0.0},     // two columns away: untouched
    };
    for (const Case& c : cases)
        expectNormal(c.column, c.row, c.x, -0.2, c.z);
}

TEST_F(SurfaceNormalsTest, UniformSlopeGivesTheSameNormalEverywhereInside)
{
    // Heights rise by 0.5 a column: nx = (0.5 + 0.5) * 0.7 * 2 + 1 = 2.4 per cell.
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column)
            heightAt(show, column, row) = 0.5f * static_cast<float>(column % 16);
    computeSurfaceNormals(show.water.HeightField, drawing().waterSheet.normals);
    expectNormal(5, 30, 2.4, -0.2, 0.0);
    expectNormal(40, 100, 2.4, -0.2, 0.0);
}

// Drawn from straight above with an orthographic view of the grid: world x -8.5..8.5 across
// the 1024 columns, world z -4..4 (variant 0) down the 768 rows, far side at the top.
class SurfaceDrawTest : public ShowTest {
protected:
    void SetUp() override
    {
        REQUIRE_GL();
        show.water = WaterState{};
        show.bathVariant = 0;
        std::memset(show.water.CollisionMap, 1, sizeof show.water.CollisionMap);
        glDisable(GL_LIGHTING);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override
    {
        show.water = WaterState{};
        show.bathVariant = 0;
    }

    // The frame's water sheet at `level`, alone.
    void drawSheet(float level)
    {
        FrameView view = viewOfShow(show, show.water.HeightField);
        view.waterLevel = level;
        drawListed(view, {Shape::waterSheet});
    }

    // Looking down from y = 10; the near plane cuts away everything above `clipAbove`.
    void lookDown(double clipAbove = 9.0)
    {
        view_ = ortho(-8.5, 8.5, -4.0, 4.0, 10.0 - clipAbove, 20.0);
        // eye x = x, eye y = -z, eye z = y - 10
        Mat4 v = Mat4::identity();
        v.m[5] = 0.0;
        v.m[9] = -1.0;
        v.m[6] = 1.0;
        v.m[10] = 0.0;
        v.m[14] = -10.0;
        loadMatrices(view_, v);
        viewProjection_ = view_ * v;
    }

    Pixel cellCentre(int column, int row, double rowStep, double offset) const
    {
        const double x = -8.5 + (column + 0.5) * (17.0 / 288.0);
        const double z = (row + 0.5 - 64.0) * rowStep + offset;
        return project(viewProjection_, x, 0.0, z);
    }

    Mat4 view_{};
    Mat4 viewProjection_{};
};

TEST_F(SurfaceDrawTest, QuadsAppearOnlyWhereTheirLowCornerIsWater)
{
    lookDown();
    // Three separate water cells; each gives the one quad whose lower-row, lower-column corner it is.
    const int cells[][2] = {{40, 20}, {150, 64}, {250, 110}};
    for (const auto& cell : cells)
        show.water.CollisionMap[gridIndex(cell[0], cell[1])] = 0;
    drawSheet(2.0f);
    Frame frame;
    frame.read();
    frame.save("surface_cells");
    for (const auto& cell : cells) {
        const int c = cell[0], r = cell[1];
        const Rgb inside = frame.at(cellCentre(c, r, 0.0625, 0.0));
        // 0.6 of (0.7, 0.7, 1.0) over black: about (107, 107, 153).
        EXPECT_NEAR(inside.r, 107, 6) << "cell " << c << "," << r << " " << inside;
        EXPECT_NEAR(inside.g, 107, 6);
        EXPECT_NEAR(inside.b, 153, 6);
        for (const auto& next : {std::pair{c - 1, r}, std::pair{c + 1, r}, std::pair{c, r - 1}, std::pair{c, r + 1}})
            EXPECT_TRUE(isBlack(frame.at(cellCentre(next.first, next.second, 0.0625, 0.0))))
                << "neighbour " << next.first << "," << next.second << " of " << c << "," << r;
    }
}

TEST_F(SurfaceDrawTest, SecondBathGridIsDeeperAndShifted)
{
    show.bathVariant = 1;
    lookDown();
    // Rows 30 and 100 lie at z = -3.29 and +3.49 before the -0.6 shift.
    show.water.CollisionMap[gridIndex(150, 30)] = 0;
    show.water.CollisionMap[gridIndex(150, 100)] = 0;
    drawSheet(2.0f);
    Frame frame;
    frame.read();
    const double rowStep = 12.4 / 128.0;
    EXPECT_TRUE(isBluish(frame.at(cellCentre(150, 30, rowStep, -0.6))));
    EXPECT_TRUE(isBluish(frame.at(cellCentre(150, 100, rowStep, -0.6))));
    // Where the first bath's grid would have put row 100 there is nothing.
    EXPECT_TRUE(isBlack(frame.at(cellCentre(150, 100, 0.0625, 0.0))));
}

TEST_F(SurfaceDrawTest, PositiveHeightsPressTheSurfaceDown)
{
    // Only what lies below y = 1.9 survives the near plane: the flat sheet at 2.0 is cut
    // away, cells pressed down by 4 (to 2.0 - 0.16) stay.
    lookDown(1.9);
    for (int row = 40; row < 60; ++row) {
        for (int column = 100; column < 120; ++column) {
            show.water.CollisionMap[gridIndex(column, row)] = 0;
            show.water.CollisionMap[gridIndex(column + 60, row)] = 0;
        }
    }
    for (int row = 38; row < 62; ++row)
        for (int column = 98; column < 122; ++column)
            heightAt(show, column, row) = 4.0f;
    drawSheet(2.0f);
    Frame frame;
    frame.read();
    EXPECT_TRUE(isBluish(frame.at(cellCentre(110, 50, 0.0625, 0.0)))) << frame.at(cellCentre(110, 50, 0.0625, 0.0));
    EXPECT_TRUE(isBlack(frame.at(cellCentre(170, 50, 0.0625, 0.0)))) << frame.at(cellCentre(170, 50, 0.0625, 0.0));
}

// The sheet's own placement is the draw list's (tested without GL); drawn, it leaves the
// model-view matrix and blending as it found them.
TEST_F(SurfaceDrawTest, LeavesTheMatrixAndBlendingAsFound)
{
    for (int variant : {0, 1}) {
        show.bathVariant = variant;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const std::vector<float> before = modelViewMatrix();
        drawSheet(3.25f);
        EXPECT_EQ(modelViewMatrix(), before) << "variant " << variant;
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

}  // namespace
