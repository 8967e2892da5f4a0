// The shoreline: vector helpers, wall normals, where an edge meets the water plane, the segments
// and stamps of the collision map, and the fill that marks the water.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "mesh_blob.h"
#include "water/grid.h"
#include "water/shoreline.h"
#include "water/vector3.h"

namespace {

using Cell = std::pair<int, int>;  // column, row

constexpr int kLastColumn = kGridColumns - 1;
constexpr int kLastRow = kGridRows - 1;

bool onBorder(int c, int r)
{
    return c == 0 || r == 0 || c == kLastColumn || r == kLastRow;
}

class ShorelineTest : public ShowTest {
protected:
    void SetUp() override { resetCollisionBorder(show.water); }

    bool solid(int c, int r) const;
    std::set<Cell> solidInterior() const;
    void expectFillMatchesReference(int column, int row);
    void fillAllSolid();
    void setRect(int c0, int r0, int c1, int r1, uint8_t value);
};

bool ShorelineTest::solid(int c, int r) const
{
    return show.water.CollisionMap[gridIndex(c, r)] != 0;
}

// A box of x 0..256 and z 0..128: a point's column is exactly 1.125 x and its row exactly z.
Mesh gridBox()
{
    Mesh mesh{};
    mesh.minX = 0;
    mesh.maxX = 256;
    mesh.minZ = 0;
    mesh.maxZ = 128;
    return mesh;
}

// World point for a grid position of the box above.
Vector3 atCell(double column, double row, float y = 0)
{
    return {static_cast<float>(column / 1.125), y, static_cast<float>(row)};
}

// Solid interior cells (border left out), as a set.
std::set<Cell> ShorelineTest::solidInterior() const
{
    std::set<Cell> cells;
    for (int r = 1; r < kLastRow; ++r)
        for (int c = 1; c < kLastColumn; ++c)
            if (solid(c, r))
                cells.insert({c, r});
    return cells;
}

// Interior cells of the 3 x 3 blocks around the given centres.
std::set<Cell> blocks(const std::vector<Cell>& centres)
{
    std::set<Cell> cells;
    for (auto [c0, r0] : centres)
        for (int r = r0 - 1; r <= r0 + 1; ++r)
            for (int c = c0 - 1; c <= c0 + 1; ++c)
                if (c >= 0 && r >= 0 && c <= kLastColumn && r <= kLastRow && !onBorder(c, r))
                    cells.insert({c, r});
    return cells;
}

// ---- vector helpers ---------------------------------------------------------------------

TEST(VectorTest, CrossProductOfTheAxesFollowsTheRightHand)
{
    const Vector3 z = crossProduct({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 1.0f);
    const Vector3 x = crossProduct({0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(x.x, 1.0f);
    const Vector3 y = crossProduct({0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(y.y, 1.0f);
}

TEST(VectorTest, LengthIsTakenInDoubleSoLargeComponentsDoNotOverflow)
{
    // 3e20 squared overflows a float; in double the length is 5e20.
    EXPECT_NEAR(vectorLength({3e20f, 4e20f, 0}) / 1e20, 5.0, 1e-6);
    EXPECT_DOUBLE_EQ(vectorLength({1, 2, 2}), 3.0);
}

TEST(VectorTest, NormalizeScalesToUnitAndLeavesZeroAtZero)
{
    Vector3 v{3, 0, -4};
    normalizeVector(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, -0.8f);

    Vector3 zero{0, 0, 0};
    normalizeVector(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    EXPECT_FALSE(std::isnan(zero.x));
}

TEST(VectorTest, FaceNormalUsesUnitEdgesSoItsLengthIsTheSineOfTheCornerAngle)
{
    // Edges of length 2 and 5 at 90 degrees: the cross product of the unit edges is unit.
    const Vector3 n = faceNormal({1, 1, 1}, {3, 1, 1}, {1, 6, 1});
    EXPECT_FLOAT_EQ(n.x, 0.0f);
    EXPECT_FLOAT_EQ(n.y, 0.0f);
    EXPECT_FLOAT_EQ(n.z, 1.0f);
}

// ---- wall normals of faces ----------------------------------------------------------------

struct WallNormalCase {
    const char* name;
    Vector3 u, v, w;
    float nx, nz;
};

TEST(FaceWallNormalTest, HorizontalPartMadeUnit)
{
    const float h = 0.70710677f;
    const WallNormalCase cases[] = {
        {"vertical wall facing +z", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 1},
        {"same wall, other winding", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, -1},
        {"sloped face leaning over -x", {0, 0, 0}, {0, 0, 1}, {1, 1, 0}, -1, 0},
        {"sloped, not at 45 degrees", {0, 0, 0}, {0, 0, 3}, {1, 5, 0}, -1, 0},
        {"diagonal wall", {0, 0, 0}, {1, 0, 1}, {0, 1, 0}, -h, h},
        {"flat face", {0, 2, 0}, {1, 2, 0}, {0, 2, 1}, 0, 0},
        {"degenerate face", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const WallNormal n = faceWallNormal(k.u, k.v, k.w);
        EXPECT_NEAR(n.nx, k.nx, 2e-7);
        EXPECT_NEAR(n.nz, k.nz, 2e-7);
        EXPECT_FALSE(std::isnan(n.nx) || std::isnan(n.nz));
    }
}

// ---- edge crossing ------------------------------------------------------------------------

TEST(EdgeAtLevelTest, EndsOfTheEdgeComeBackExactly)
{
    const Vector3 a{0.1f, 1.3f, 0.7f};
    const Vector3 b{-2.9f, 3.7f, 5.3f};
    const Vector3 atA = edgeAtLevel(a, b, a.y);
    EXPECT_EQ(atA.x, a.x);
    EXPECT_EQ(atA.z, a.z);
    EXPECT_EQ(atA.y, a.y);
    const Vector3 atB = edgeAtLevel(a, b, b.y);
    EXPECT_EQ(atB.x, b.x);
    EXPECT_EQ(atB.z, b.z);
    EXPECT_EQ(atB.y, b.y);
}

TEST(EdgeAtLevelTest, InteriorPointAndLevelEdge)
{
    const Vector3 p = edgeAtLevel({1, 2, 3}, {5, 6, -1}, 3);
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.y, 3.0f);
    EXPECT_EQ(p.z, 2.0f);

    // A level edge gives its first point's ground position at the asked height.
    const Vector3 q = edgeAtLevel({1, 2, 3}, {5, 2, -1}, 2.5f);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 2.5f);
    EXPECT_EQ(q.z, 3.0f);
}

TEST(EdgeAtLevelTest, RoundsOnceFromDouble)
{
    // The exact crossing, correctly rounded, is 0x1.52f882p-6; computing t and the product in
    // float loses it (0x1.52fap-6).
    const Vector3 p = edgeAtLevel({-5.9f, 4.2f, -5.9f}, {4.2f, 1.3f, 4.2f}, 2.5f);
    EXPECT_EQ(p.x, 0x1.52f882p-6f);
    EXPECT_EQ(p.z, 0x1.52f882p-6f);
}

// ---- the segment a triangle gives ---------------------------------------------------------

struct SegmentCase {
    const char* name;
    Vector3 u, v, w;
    float level;
    bool cut;
    Vector3 start, end;
};

TEST(ShorelineSegmentTest, SegmentTable)
{
    const Vector3 top{0, 4, 0}, middle{4, 2, 0}, bottom{0, 0, 4};
    const SegmentCase cases[] = {
        {"above the middle point: T-M to T-B", top, middle, bottom, 3, true, {2, 3, 0}, {0, 3, 1}},
        {"below the middle point: T-B to M-B", top, middle, bottom, 1, true, {0, 1, 3}, {2, 1, 2}},
        {"at the middle point: from it to T-B", top, middle, bottom, 2, true, {4, 2, 0}, {0, 2, 2}},
        {"at the top point only", top, middle, bottom, 4, true, {0, 4, 0}, {0, 4, 0}},
        {"at the bottom point only", top, middle, bottom, 0, true, {0, 0, 4}, {0, 0, 4}},
        {"above the triangle", top, middle, bottom, 4.5f, false, {}, {}},
        {"below the triangle", top, middle, bottom, -0.5f, false, {}, {}},
        {"level edge in the plane, third point below", {0, 2, 0}, {4, 2, 0}, {0, 0, 4}, 2, true,
         {0, 2, 0}, {4, 2, 0}},
        {"same, edge listed the other way", {4, 2, 0}, {0, 2, 0}, {0, 0, 4}, 2, true, {4, 2, 0},
         {0, 2, 0}},
        {"level edge in the plane, third point above", {0, 2, 0}, {4, 2, 0}, {0, 5, 4}, 2, true,
         {0, 2, 0}, {4, 2, 0}},
        {"same, edge listed the other way", {4, 2, 0}, {0, 2, 0}, {0, 5, 4}, 2, true, {4, 2, 0},
         {0, 2, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ShoreSegment s{};
        ASSERT_EQ(shorelineSegment(k.level, k.u, k.v, k.w, s), k.cut);
        if (!k.cut)
            continue;
        EXPECT_EQ(s.start.x, k.start.x);
        EXPECT_EQ(s.start.z, k.start.z);
        EXPECT_EQ(s.end.x, k.end.x);
        EXPECT_EQ(s.end.z, k.end.z);
        EXPECT_EQ(s.start.y, k.level);
        EXPECT_EQ(s.end.y, k.level);
    }
}

TEST(ShorelineSegmentTest, SameSegmentWhateverOrderThePointsComeIn)
{
    // Distinct heights: every order sorts into the same top, middle and bottom.
    std::array<Vector3, 3> p{{{0, 4, 0}, {4, 2, 0}, {0, 0, 4}}};
    std::array<int, 3> order{0, 1, 2};
    int permutations = 0;
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        for (float level : {3.0f, 2.0f, 1.0f}) {
            ShoreSegment expected{}, s{};
            ASSERT_TRUE(shorelineSegment(level, p[0], p[1], p[2], expected));
            ASSERT_TRUE(shorelineSegment(level, p[order[0]], p[order[1]], p[order[2]], s));
            EXPECT_EQ(s.start.x, expected.start.x);
            EXPECT_EQ(s.start.z, expected.start.z);
            EXPECT_EQ(s.end.x, expected.end.x);
            EXPECT_EQ(s.end.z, expected.end.z);
        }
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(permutations, 6);
}

// ---- stamping -----------------------------------------------------------------------------

TEST_F(ShorelineTest, StampNearTheEdgeWritesOnlyCellsInsideTheGrid)
{
    stampWall(show.water, 0, 5, 0.25f, 0.5f);
    stampWall(show.water, kLastColumn, kLastRow, 0.25f, 0.5f);
    // Column -1 of row 5 would be column 287 of row 4 in the flat array; row 128 would be past
    // the end.
    EXPECT_EQ(show.water.WallNormals[gridIndex(kLastColumn, 4) * 2], -1.0f);
    EXPECT_EQ(show.water.WallNormals[gridIndex(kLastColumn, 6) * 2], -1.0f);
    EXPECT_EQ(show.water.WallNormals[gridIndex(0, 4) * 2], 0.25f);
    EXPECT_EQ(show.water.WallNormals[gridIndex(1, 6) * 2 + 1], 0.5f);
    EXPECT_EQ(show.water.WallNormals[gridIndex(kLastColumn - 1, kLastRow - 1) * 2 + 1], 0.5f);
    EXPECT_EQ(solidInterior(), blocks({{0, 5}, {kLastColumn, kLastRow}}));
}

TEST_F(ShorelineTest, SegmentOfThreeAndAHalfCellsStampsFourBlocks)
{
    // Direction (0.6, 0.8): points at 0, 1, 2 and 3 cells along; the end (101.66, 53.3) is not
    // stamped, so row 54 stays water.
    const Mesh box = gridBox();
    rasteriseShoreline(show.water, atCell(99.5625, 50.5), atCell(99.5625 + 2.1, 50.5 + 2.8), box, 0.6f, -0.8f);
    EXPECT_EQ(solidInterior(), blocks({{99, 50}, {100, 51}, {100, 52}, {101, 52}}));
    EXPECT_EQ(show.water.WallNormals[gridIndex(102, 53) * 2], 0.6f);
    EXPECT_EQ(show.water.WallNormals[gridIndex(102, 53) * 2 + 1], -0.8f);
}

TEST_F(ShorelineTest, WholeNumberLengthStampsTheEndToo)
{
    const Mesh box = gridBox();
    rasteriseShoreline(show.water, atCell(40.5, 60.5), atCell(40.5, 63.5), box, 1, 0);
    EXPECT_EQ(solidInterior(), blocks({{40, 60}, {40, 61}, {40, 62}, {40, 63}}));
}

TEST_F(ShorelineTest, ZeroLengthSegmentStampsItsStartOnce)
{
    const Mesh box = gridBox();
    rasteriseShoreline(show.water, atCell(70.25, 30.75), atCell(70.25, 30.75), box, 0, 1);
    EXPECT_EQ(solidInterior(), blocks({{70, 30}}));
}

TEST_F(ShorelineTest, SegmentStartingOnTheFarEdgeStampsNothing)
{
    const Mesh box = gridBox();
    // Column coordinate 288 (x = maxX) and row coordinate 128 (z = maxZ), walking inwards.
    rasteriseShoreline(show.water, {256, 0, 60}, {250, 0, 60}, box, 1, 0);
    rasteriseShoreline(show.water, {100, 0, 128}, {100, 0, 120}, box, 1, 0);
    EXPECT_TRUE(solidInterior().empty());
}

TEST_F(ShorelineTest, WalkEndsWhereItLeavesTheGrid)
{
    // From column 284.5 rightwards for 6 cells: 284.5 .. 287.5 are stamped, 288.5 ends the walk,
    // so nothing wraps round into the next row.
    const Mesh box = gridBox();
    rasteriseShoreline(show.water, atCell(284.5, 20.5), atCell(290.5, 20.5), box, -1, 0);
    EXPECT_EQ(solidInterior(), blocks({{284, 20}, {285, 20}, {286, 20}, {287, 20}}));
    EXPECT_FALSE(solid(1, 21));
    EXPECT_FALSE(solid(1, 20));
}

// ---- faces with points exactly at the water height ----------------------------------------

// A one-quad mesh over the grid box; the two extra points only fix the bounding box.
const Mesh& quadMesh(const std::array<Vector3, 4>& corners)
{
    MeshBlobBuilder b;
    b.addVertex(0, -10, 0);
    b.addVertex(256, -10, 128);
    int32_t index[4];
    for (int k = 0; k < 4; ++k)
        index[k] = b.addVertex(corners[k].x, corners[k].y, corners[k].z);
    b.addQuad(index[0], index[1], index[2], index[3]);
    return b.build();
}

struct QuadCase {
    const char* name;
    std::array<float, 4> heights;
    std::vector<Cell> centres;  // expected stamp centres
};

TEST_F(ShorelineTest, QuadsWithCornersExactlyAtTheWaterHeight)
{
    // Corners at grid positions (99.5625, 50.5), (108.5625, 50.5), (108.5625, 60.5), (99.5625, 60.5).
    const std::array<Vector3, 4> ground{atCell(99.5625, 50.5), atCell(108.5625, 50.5),
                                        atCell(108.5625, 60.5), atCell(99.5625, 60.5)};
    const float level = 2.0f;
    const QuadCase cases[] = {
        {"every corner at the level", {2, 2, 2, 2}, {}},
        {"lowest corner at the level, the others above", {2, 3, 3, 3}, {}},
        {"corner 0 at the level, the others below", {2, 1, 1, 1}, {{99, 50}}},
        {"corner 1 at the level, the others below", {1, 2, 1, 1}, {{108, 50}}},
        {"corner 2 at the level, the others below", {1, 1, 2, 1}, {{108, 60}}},
        {"corner 3 at the level, the others below", {1, 1, 1, 2}, {{99, 60}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::array<Vector3, 4> corners = ground;
        for (int i = 0; i < 4; ++i)
            corners[i].y = k.heights[i];
        resetCollisionBorder(show.water);
        traceShoreline(show.water, quadMesh(corners), level);
        EXPECT_EQ(solidInterior(), blocks(k.centres));
    }
}

TEST_F(ShorelineTest, QuadCrossingTheLevelGivesABandAlongTheCut)
{
    // A wall from row 40.5 to row 50.5 at column 120.5 .. 130.5, sloping from y 0 to y 4: the
    // plane y = 2 cuts it along row 45.5 from column 120.5 to 130.5, a whole 10 cells.
    const std::array<Vector3, 4> corners{atCell(120.5, 40.5, 0), atCell(130.5, 40.5, 0),
                                         atCell(130.5, 50.5, 4), atCell(120.5, 50.5, 4)};
    traceShoreline(show.water, quadMesh(corners), 2.0f);
    std::vector<Cell> centres;
    for (int c = 120; c <= 130; ++c)
        centres.push_back({c, 45});
    EXPECT_EQ(solidInterior(), blocks(centres));
}

TEST_F(ShorelineTest, FlatFaceAtTheLevelIsNotCutButATriangleTouchingItIs)
{
    MeshBlobBuilder b;
    b.addVertex(0, -10, 0);
    b.addVertex(256, -10, 128);
    const Vector3 p = atCell(150.5, 70.5), q = atCell(160.5, 70.5), s = atCell(150.5, 80.5);
    const int32_t a = b.addVertex(p.x, 3, p.z), c = b.addVertex(q.x, 3, q.z),
                  d = b.addVertex(s.x, 3, s.z), e = b.addVertex(s.x, 1, s.z);
    b.addTriangle(a, c, d);  // wholly at the level: not cut
    b.addTriangle(a, c, e);  // its top edge a-c lies in the plane: that edge is the segment
    traceShoreline(show.water, b.build(), 3.0f);
    std::vector<Cell> centres;
    for (int col = 150; col <= 160; ++col)
        centres.push_back({col, 70});
    EXPECT_EQ(solidInterior(), blocks(centres));
}

// ---- the border ---------------------------------------------------------------------------

TEST_F(ShorelineTest, BorderIsSolidWithInwardNormalsAfterEveryRebuild)
{
    const float d = 0.707f;
    for (float level : {1.65f, 4.2f}) {
        SCOPED_TRACE(level);
        // Stale values everywhere, so a pair the rebuild forgets would show.
        std::fill(std::begin(show.water.WallNormals), std::end(show.water.WallNormals), 9.0f);
        rebuildCollisionMap(show.water, scratch.water, syntheticTub(), level);
        for (int r = 0; r < kGridRows; ++r) {
            for (int c = 0; c < kGridColumns; ++c) {
                if (!onBorder(c, r))
                    continue;
                float nx = 0, nz = 0;
                const bool left = c == 0, right = c == kLastColumn;
                const bool top = r == 0, bottom = r == kLastRow;
                if ((left || right) && (top || bottom)) {
                    nx = left ? d : -d;
                    nz = top ? d : -d;
                } else if (top || bottom) {
                    nz = top ? 1 : -1;
                } else {
                    nx = left ? 1 : -1;
                }
                ASSERT_TRUE(solid(c, r)) << c << "," << r;
                ASSERT_EQ(show.water.WallNormals[gridIndex(c, r) * 2], nx) << c << "," << r;
                ASSERT_EQ(show.water.WallNormals[gridIndex(c, r) * 2 + 1], nz) << c << "," << r;
            }
        }
    }
}

// ---- the fill -----------------------------------------------------------------------------

// The fill exactly as the procedure reads: recursive, right and down by calls, up by looping.
void referenceFill(uint8_t* map, int column, int row)
{
    if (map[gridIndex(column, row)] != 0)
        return;
    for (;;) {
        map[gridIndex(column, row)] = 1;
        if (column + 1 <= kLastColumn && map[gridIndex(column + 1, row)] == 0)
            referenceFill(map, column + 1, row);
        if (row + 1 <= kLastRow && map[gridIndex(column, row + 1)] == 0)
            referenceFill(map, column, row + 1);
        if (row - 1 >= 0 && map[gridIndex(column, row - 1)] == 0)
            --row;
        else
            return;
    }
}

void ShorelineTest::expectFillMatchesReference(int column, int row)
{
    std::vector<uint8_t> expected(show.water.CollisionMap, show.water.CollisionMap + kGridCells);
    referenceFill(expected.data(), column, row);
    floodFillSolid(show.water, scratch.water, column, row);
    ASSERT_EQ(std::memcmp(expected.data(), show.water.CollisionMap, kGridCells), 0);
}

void ShorelineTest::fillAllSolid()
{
    std::fill(std::begin(show.water.CollisionMap), std::end(show.water.CollisionMap), uint8_t{1});
}

void ShorelineTest::setRect(int c0, int r0, int c1, int r1, uint8_t value)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            show.water.CollisionMap[gridIndex(c, r)] = value;
}

TEST_F(ShorelineTest, PocketReachableOnlyByMovingLeftStaysWater)
{
    // A box open on its right side: the fill from (1, 1) passes it but never turns back left.
    setRect(100, 40, 120, 40, 1);
    setRect(100, 60, 120, 60, 1);
    setRect(100, 40, 100, 60, 1);
    floodFillSolid(show.water, scratch.water, 1, 1);
    for (int r = 41; r <= 59; ++r)
        for (int c = 101; c <= 120; ++c)
            ASSERT_FALSE(solid(c, r)) << c << "," << r;
    // Everything else is solid, the cells right of the opening included.
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            if (!(r >= 41 && r <= 59 && c >= 101 && c <= 120)) {
                ASSERT_TRUE(solid(c, r)) << c << "," << r;
            }
        }
    }
}

TEST_F(ShorelineTest, StampOnTheStartCellLeavesTheOutsideWater)
{
    stampWall(show.water, 1, 1, 0, 1);
    rasteriseShoreline(show.water, atCell(60.5, 30.5), atCell(80.5, 30.5), gridBox(), 0, 1);
    const std::set<Cell> before = solidInterior();
    floodFillSolid(show.water, scratch.water, 1, 1);
    EXPECT_EQ(solidInterior(), before);
    EXPECT_FALSE(solid(3, 3));
}

TEST_F(ShorelineTest, FillOfAClosedOutlineLeavesItsInsideAndMarksTheRest)
{
    // A closed rectangle of stamps; the fill from (1, 1) covers everything outside it.
    const Mesh box = gridBox();
    const std::array<std::pair<double, double>, 4> corner{
        {{50.5, 20.5}, {230.5, 20.5}, {230.5, 100.5}, {50.5, 100.5}}};
    for (int k = 0; k < 4; ++k) {
        const auto [c0, r0] = corner[k];
        const auto [c1, r1] = corner[(k + 1) % 4];
        rasteriseShoreline(show.water, atCell(c0, r0), atCell(c1, r1), box, 1, 0);
    }
    floodFillSolid(show.water, scratch.water, 1, 1);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const bool inside = c >= 52 && c <= 228 && r >= 22 && r <= 98;
            ASSERT_EQ(solid(c, r), !inside) << c << "," << r;
        }
    }
}

TEST_F(ShorelineTest, FillMarksTheSameCellsAsTheRecursiveProcedure)
{
    // Hand-made: a comb whose teeth must be entered from the right, below and above.
    fillAllSolid();
    setRect(10, 10, 60, 50, 0);
    for (int c = 14; c <= 56; c += 6)
        setRect(c, 10, c + 1, 44 - (c % 12 == 2 ? 0 : 20), 1);
    setRect(30, 46, 31, 50, 1);
    for (auto [c, r] : std::vector<Cell>{{10, 10}, {35, 30}, {59, 49}, {14, 10}}) {
        SCOPED_TRACE(testing::Message() << "start " << c << "," << r);
        std::vector<uint8_t> saved(show.water.CollisionMap, show.water.CollisionMap + kGridCells);
        expectFillMatchesReference(c, r);
        std::copy(saved.begin(), saved.end(), show.water.CollisionMap);
    }

    // Random maps in a window, from sparse to dense.
    std::mt19937 random(20240611u);
    for (int density : {10, 25, 35, 45, 55}) {
        for (int trial = 0; trial < 8; ++trial) {
            SCOPED_TRACE(testing::Message() << "density " << density << " trial " << trial);
            fillAllSolid();
            const int c0 = static_cast<int>(random() % 200) + 1;
            const int r0 = static_cast<int>(random() % 60) + 1;
            for (int r = r0; r < r0 + 40; ++r)
                for (int c = c0; c < c0 + 60; ++c)
                    show.water.CollisionMap[gridIndex(c, r)] = random() % 100 < static_cast<unsigned>(density);
            const int sc = c0 + static_cast<int>(random() % 20);
            const int sr = r0 + static_cast<int>(random() % 40);
            expectFillMatchesReference(sc, sr);
        }
    }
}

TEST_F(ShorelineTest, FillReachesAcrossTheWholeGrid)
{
    // An open grid is filled from (1, 1) in full: far more cells than a recursion would bear
    // comfortably, and every one of them pushed once.
    floodFillSolid(show.water, scratch.water, 1, 1);
    for (int i = 0; i < kGridCells; ++i)
        ASSERT_EQ(show.water.CollisionMap[i], 1) << i;
}

// ---- rebuilds -----------------------------------------------------------------------------

TEST_F(ShorelineTest, CellsLeftBehindByTheShoreKeepTheirLastNormal)
{
    const Mesh& tub = syntheticTub();
    rebuildCollisionMap(show.water, scratch.water, tub, 4.2f);
    const std::vector<float> high(show.water.WallNormals, show.water.WallNormals + kGridCells * 2);

    // The cells the low shoreline stamps.
    resetCollisionBorder(show.water);
    traceShoreline(show.water, tub, 1.65f);
    const std::set<Cell> lowStamps = solidInterior();

    rebuildCollisionMap(show.water, scratch.water, tub, 1.65f);
    int kept = 0;
    for (int r = 1; r < kLastRow; ++r) {
        for (int c = 1; c < kLastColumn; ++c) {
            if (lowStamps.count({c, r}) != 0)
                continue;
            const int i = gridIndex(c, r) * 2;
            ASSERT_EQ(show.water.WallNormals[i], high[i]) << c << "," << r;
            ASSERT_EQ(show.water.WallNormals[i + 1], high[i + 1]) << c << "," << r;
            if (high[i] != 0 || high[i + 1] != 0)
                ++kept;
        }
    }
    // The high shore lies outside the low one: its cells are now filled, with their old normals.
    EXPECT_GT(kept, 100);
}

TEST_F(ShorelineTest, StampedCellsGetTheNormalOfTheirWall)
{
    // The tub's wall facing -x at the far right: normals there point along x, those at the
    // middle of the near and far sides along z.
    rebuildCollisionMap(show.water, scratch.water, syntheticTub(), 3.0f);
    resetCollisionBorder(show.water);
    traceShoreline(show.water, syntheticTub(), 3.0f);
    const int middleRow = kGridRows / 2, middleColumn = kGridColumns / 2;
    int rightmost = -1, nearest = -1;
    for (int c = kLastColumn - 1; c > 0 && rightmost < 0; --c)
        if (solid(c, middleRow))
            rightmost = c;
    for (int r = 1; r < kLastRow && nearest < 0; ++r)
        if (solid(middleColumn, r))
            nearest = r;
    ASSERT_GT(rightmost, middleColumn);
    ASSERT_GT(nearest, 0);
    const float* side = &show.water.WallNormals[gridIndex(rightmost, middleRow) * 2];
    const float* end = &show.water.WallNormals[gridIndex(middleColumn, nearest) * 2];
    // The sides are gently curved, so only nearly axis-aligned.
    EXPECT_NEAR(std::fabs(side[0]), 1.0f, 1e-3);
    EXPECT_NEAR(side[1], 0.0f, 0.02);
    EXPECT_NEAR(end[0], 0.0f, 0.02);
    EXPECT_NEAR(std::fabs(end[1]), 1.0f, 1e-3);
}

} // namespace
