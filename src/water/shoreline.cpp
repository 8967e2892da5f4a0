/*
 * Rebuilds the collision map from a bath mesh and a water level, in the order rebuildCollisionMap
 * keeps. First the border is made solid with inward normals. Then every face crossing the level
 * yields a segment on the plane, stamped as 3 x 3 blocks of solid cells that carry the face's
 * horizontal normal. Last, a scan-line fill from cell (1, 1) turns the water cells it reaches
 * solid, stopping at those walls.
 */
#include "water/shoreline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <initializer_list>

#include "util/numeric.h"
#include "water/grid.h"

namespace {

// Eight neighbouring cells of a row at once; map bytes are only ever 0 or 1.
constexpr uint64_t kEightSolid = 0x0101010101010101u;

// An eight-byte load through memcpy, fine at any alignment; byte order is irrelevant since words
// are compared only with 0 and kEightSolid.
uint64_t eightCells(const uint8_t* cells)
{
    uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

void setEightCells(uint8_t* cells, uint64_t word)
{
    std::memcpy(cells, &word, sizeof word);
}

// Marks the water cells of one row from `column` rightwards up to the first solid cell;
// returns the last column marked.
int markRightwards(uint8_t* rowCells, int column)
{
    // A word is zero only when all eight cells are water, and it is then marked in one store.
    // Example: with water from column 5 to 20 and solid at 21, two words mark 5 to 20, the byte
    // loop stops at 21 and 20 is returned.
    while (column + 8 <= kGridColumns && eightCells(rowCells + column) == 0) {
        setEightCells(rowCells + column, kEightSolid);
        column += 8;
    }
    while (column < kGridColumns && rowCells[column] == 0)
        rowCells[column++] = 1;
    // If the starting cell is already solid this is column - 1.
    return column - 1;
}

void setCell(WaterState& water, int column, int row, float nx, float nz)
{
    const int cell = gridIndex(column, row);
    water.CollisionMap[cell] = 1;
    water.WallNormals[cell * 2] = nx;
    water.WallNormals[cell * 2 + 1] = nz;
}

Vector3 meshVertex(const Mesh& mesh, int32_t index)
{
    const float* v = mesh.vertices[index];
    return {v[0], v[1], v[2]};
}

// A face is cut when some vertex is at or above the plane and some vertex is below it.
template <int N>
bool straddles(const int32_t (&vertex)[N], const Mesh& mesh, float level)
{
    // A vertex at the level counts as above, so a face lying in the plane is not cut, while one
    // touching it only at its top vertex from below is.
    bool above = false, below = false;
    for (int k = 0; k < N; ++k) {
        const float y = mesh.vertices[vertex[k]][1];
        above = above || level <= y;
        below = below || y < level;
    }
    return above && below;
}

bool sameGroundPoint(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.z == b.z;
}

} // namespace

void resetCollisionBorder(WaterState& water)
{
    // Only the map is cleared; normals of cells not rewritten below keep their old values.
    fillBytes(water.CollisionMap, 0, sizeof water.CollisionMap);
    constexpr int lastColumn = kGridColumns - 1, lastRow = kGridRows - 1;
    // Edge normals point inward: row 0 gets (0, 1), the last row (0, -1), column 0 (1, 0) and the
    // last column (-1, 0).
    for (int c = 0; c < kGridColumns; ++c) {
        setCell(water, c, 0, 0, 1);
        setCell(water, c, lastRow, 0, -1);
    }
    for (int r = 0; r < kGridRows; ++r) {
        setCell(water, 0, r, 1, 0);
        setCell(water, lastColumn, r, -1, 0);
    }
    const float d = 0.707f;
    setCell(water, 0, 0, d, d);
    setCell(water, lastColumn, 0, -d, d);
    setCell(water, 0, lastRow, d, -d);
    setCell(water, lastColumn, lastRow, -d, -d);
}

void rebuildCollisionMap(WaterState& water, WaterScratch& scratch, const Mesh& bath, float level)
{
    // The reset wipes the previous map, and the walls must exist before the fill, which stops only
    // at solid cells.
    resetCollisionBorder(water);
    traceShoreline(water, bath, level);
    floodFillSolid(water, scratch, 1, 1);
}

void traceShoreline(WaterState& water, const Mesh& mesh, float level)
{
    for (int32_t i = 0; i < mesh.quadCount; ++i) {
        if (straddles(mesh.quads[i].vertex, mesh, level))
            cutQuad(water, level, mesh.quads[i], mesh);
    }
    for (int32_t i = 0; i < mesh.triangleCount; ++i) {
        if (straddles(mesh.triangles[i].vertex, mesh, level))
            cutMeshTriangle(water, level, mesh.triangles[i], mesh);
    }
}

void cutQuad(WaterState& water, float level, const MeshQuad& quad, const Mesh& mesh)
{
    const Vector3 a = meshVertex(mesh, quad.vertex[0]);
    const Vector3 b = meshVertex(mesh, quad.vertex[1]);
    const Vector3 c = meshVertex(mesh, quad.vertex[2]);
    const Vector3 d = meshVertex(mesh, quad.vertex[3]);
    // Split along a-c; shorelineSegment tests each half on its own, so a half that does not reach
    // the level adds nothing.
    cutTriangle(water, level, a, b, c, mesh);
    cutTriangle(water, level, a, c, d, mesh);
}

void cutMeshTriangle(WaterState& water, float level, const MeshTriangle& triangle, const Mesh& mesh)
{
    cutTriangle(water, level, meshVertex(mesh, triangle.vertex[0]), meshVertex(mesh, triangle.vertex[1]),
                meshVertex(mesh, triangle.vertex[2]), mesh);
}

void cutTriangle(WaterState& water, float level, const Vector3& u, const Vector3& v, const Vector3& w,
                 const Mesh& mesh)
{
    // The normal comes from the face's own winding, before the points are sorted.
    const WallNormal n = faceWallNormal(u, v, w);
    ShoreSegment segment;
    if (shorelineSegment(level, u, v, w, segment))
        rasteriseShoreline(water, segment.start, segment.end, mesh, n.nx, n.nz);
}

bool shorelineSegment(float level, const Vector3& u, const Vector3& v, const Vector3& w,
                      ShoreSegment& segment)
{
    // Highest first; points of equal height keep the order u, v, w.
    const Vector3 *top, *middle, *bottom;
    if (v.y <= u.y && w.y <= u.y) {
        top = &u;
        if (w.y <= v.y) middle = &v, bottom = &w;
        else middle = &w, bottom = &v;
    } else if (w.y <= v.y) {
        top = &v;
        if (w.y <= u.y) middle = &u, bottom = &w;
        else middle = &w, bottom = &u;
    } else {
        top = &w;
        if (v.y <= u.y) middle = &u, bottom = &v;
        else middle = &v, bottom = &u;
    }
    const Vector3 &t = *top, &m = *middle, &b = *bottom;

    // T-B spans both other edges, so it is crossed whenever the triangle is.
    const bool onTopMiddle = m.y <= level && level <= t.y;
    const bool onMiddleBottom = b.y <= level && level <= m.y;
    const bool onTopBottom = b.y <= level && level <= t.y;
    if (!onTopBottom || !(onTopMiddle || onMiddleBottom))
        return false;

    const Vector3 p3 = edgeAtLevel(t, b, level);
    // Level at m.y: usually p1 and p2 both land on M, giving M to T-B's point. With t.y = m.y =
    // level, p1 is T and p2 is M, the edge T-M. With m.y = b.y = level, p1 = p2 = M and p3 is B,
    // the edge M-B.
    if (onTopMiddle && onMiddleBottom) {
        // The plane passes through the middle point: either it meets T-B there too, or an
        // edge through M lies in the plane and is the segment itself.
        const Vector3 p1 = edgeAtLevel(t, m, level);
        const Vector3 p2 = edgeAtLevel(m, b, level);
        segment = sameGroundPoint(p1, p2) ? ShoreSegment{p1, p3} : ShoreSegment{p1, p2};
    } else if (onTopMiddle) {
        segment = {edgeAtLevel(t, m, level), p3};
    } else {
        segment = {p3, edgeAtLevel(m, b, level)};
    }
    return true;
}

Vector3 edgeAtLevel(const Vector3& a, const Vector3& b, float level)
{
    // A horizontal edge gives its first point. Otherwise, for example, a.y 0, b.y 4 and level 1
    // give t = 0.25, a quarter of the way to b; y is the level exactly.
    const double d = static_cast<double>(b.y) - a.y;
    if (d == 0)
        return {a.x, level, a.z};
    const double t = (static_cast<double>(level) - a.y) / d;
    const double x = a.x + (static_cast<double>(b.x) - a.x) * t;
    const double z = a.z + (static_cast<double>(b.z) - a.z) * t;
    return {static_cast<float>(x), level, static_cast<float>(z)};
}

WallNormal faceWallNormal(const Vector3& u, const Vector3& v, const Vector3& w)
{
    Vector3 n = faceNormal(u, v, w);
    n.y = 0;
    const double len = vectorLength(n);
    // !(len > 0) sends a NaN length, like the zero of a horizontal face, to (0, 0).
    if (!(len > 0))
        return {0, 0};
    const double inverse = 1 / len;
    return {static_cast<float>(n.x * inverse), static_cast<float>(n.z * inverse)};
}

void rasteriseShoreline(WaterState& water, const Vector3& p0, const Vector3& p1, const Mesh& mesh, float nx,
                        float nz)
{
    // World x and z map linearly through the mesh bounds: minX to column 0, maxX to column 288.
    const float toColumns = 1.0f / (mesh.maxX - mesh.minX);
    const float toRows = 1.0f / (mesh.maxZ - mesh.minZ);
    const float columns = static_cast<float>(kGridColumns);
    const float rows = static_cast<float>(kGridRows);

    float c = (p0.x - mesh.minX) * toColumns * columns;
    float r = (p0.z - mesh.minZ) * toRows * rows;
    const float dc = (p1.x - mesh.minX) * toColumns * columns - c;
    const float dr = (p1.z - mesh.minZ) * toRows * rows - r;

    const double len = std::sqrt(static_cast<double>(dr) * dr + static_cast<double>(dc) * dc);
    // One stamp per cell of length: (10, 5) to (13, 9) is 5 long, so 6 stamps 0.6 columns and 0.8
    // rows apart.
    const int32_t count = truncToInt(len) + 1;
    // A zero-length segment is stamped once at its start and never steps.
    float sc = 0, sr = 0;
    if (len > 0) {
        const double inverse = 1 / len;
        sc = static_cast<float>(dc * inverse);
        sr = static_cast<float>(dr * inverse);
    }

    for (int32_t i = 0; i < count; ++i) {
        // The walk ends at the first point off the grid; a segment starting off it stamps nothing.
        if (!(c >= 0 && c < columns && r >= 0 && r < rows))
            return;
        stampWall(water, truncToInt(c), truncToInt(r), nx, nz);
        c += sc;
        r += sr;
    }
}

void stampWall(WaterState& water, int column, int row, float nx, float nz)
{
    // Clipped to the grid, so four cells at a corner; a later stamp overwrites normals an earlier
    // one wrote.
    const int firstRow = std::max(row - 1, 0), lastRow = std::min(row + 1, kGridRows - 1);
    const int firstColumn = std::max(column - 1, 0);
    const int lastColumn = std::min(column + 1, kGridColumns - 1);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            setCell(water, c, r, nx, nz);
}

void floodFillSolid(WaterState& water, WaterScratch& scratch, int column, int row)
{
    // A scan-line fill. Entered at some cell, a row is filled from there to its next solid
    // cell: further right by right moves, never left. Each marked run then seeds the rows above
    // and below wherever they hold water. The cells marked are those the moves reach.
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
        return;
    if (water.CollisionMap[gridIndex(column, row)] != 0)
        return;

    // Spans wait on a stack in scratch; cells are marked before their span is pushed, so no run is
    // pushed twice.
    FillSpan* fillSpans = scratch.fillSpans;
    int pending = 0;
    const int last = markRightwards(&water.CollisionMap[gridIndex(0, row)], column);
    fillSpans[pending++] = {static_cast<uint16_t>(row), static_cast<uint16_t>(column),
                            static_cast<uint16_t>(last)};
    while (pending > 0) {
        const FillSpan span = fillSpans[--pending];
        for (const int next : {span.row + 1, span.row - 1}) {
            if (next < 0 || next >= kGridRows)
                continue;
            uint8_t* cells = &water.CollisionMap[gridIndex(0, next)];
            for (int c = span.first; c <= span.last; ++c) {
                // Skips eight solid cells at once, only when all eight lie inside the span.
                while (c + 8 <= span.last + 1 && eightCells(cells + c) == kEightSolid)
                    c += 8;
                if (c > span.last)
                    break;
                if (cells[c] != 0)
                    continue;
                const int end = markRightwards(cells, c);
                fillSpans[pending++] = {static_cast<uint16_t>(next), static_cast<uint16_t>(c),
                                        static_cast<uint16_t>(end)};
                // The increment then moves to end + 1, which is solid or past the grid.
                c = end;
            }
        }
    }
}
