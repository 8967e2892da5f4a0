#include "water/shoreline.h"

#include <cmath>
#include <cstdint>

#include "scene/scene.h"
#include "show/scroller.h"
#include "util/numeric.h"
#include "water/grid.h"

namespace {

// Cells waiting for their neighbours to be looked at; each cell enters at most once
// because it is marked solid as it is pushed.
uint16_t fillStack[kGridCells];
static_assert(kGridCells <= 65536, "cell indices must fit the fill stack's entries");

void setCell(int column, int row, float nx, float nz)
{
    const int cell = gridIndex(column, row);
    CollisionMap[cell] = 1;
    WallNormals[cell * 2] = nx;
    WallNormals[cell * 2 + 1] = nz;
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

void resetCollisionBorder()
{
    fillBytes(CollisionMap, 0, sizeof CollisionMap);
    constexpr int lastColumn = kGridColumns - 1, lastRow = kGridRows - 1;
    for (int c = 0; c < kGridColumns; ++c) {
        setCell(c, 0, 0, 1);
        setCell(c, lastRow, 0, -1);
    }
    for (int r = 0; r < kGridRows; ++r) {
        setCell(0, r, 1, 0);
        setCell(lastColumn, r, -1, 0);
    }
    const float d = 0.707f;
    setCell(0, 0, d, d);
    setCell(lastColumn, 0, -d, d);
    setCell(0, lastRow, d, -d);
    setCell(lastColumn, lastRow, -d, -d);
}

void rebuildCollisionMapFor(const Mesh& mesh, float level)
{
    resetCollisionBorder();
    traceShoreline(mesh, level);
    floodFillSolid(1, 1);
}

void rebuildCollisionMap(float level)
{
    rebuildCollisionMapFor(*bathMesh[bathVariant], level);
}

void traceShoreline(const Mesh& mesh, float level)
{
    for (int32_t i = 0; i < mesh.quadCount; ++i) {
        if (straddles(mesh.quads[i].vertex, mesh, level))
            cutQuad(level, mesh.quads[i], mesh);
    }
    for (int32_t i = 0; i < mesh.triangleCount; ++i) {
        if (straddles(mesh.triangles[i].vertex, mesh, level))
            cutMeshTriangle(level, mesh.triangles[i], mesh);
    }
}

void cutQuad(float level, const MeshQuad& quad, const Mesh& mesh)
{
    const Vector3 a = meshVertex(mesh, quad.vertex[0]);
    const Vector3 b = meshVertex(mesh, quad.vertex[1]);
    const Vector3 c = meshVertex(mesh, quad.vertex[2]);
    const Vector3 d = meshVertex(mesh, quad.vertex[3]);
    cutTriangle(level, a, b, c, mesh);
    cutTriangle(level, a, c, d, mesh);
}

void cutMeshTriangle(float level, const MeshTriangle& triangle, const Mesh& mesh)
{
    cutTriangle(level, meshVertex(mesh, triangle.vertex[0]), meshVertex(mesh, triangle.vertex[1]),
                meshVertex(mesh, triangle.vertex[2]), mesh);
}

void cutTriangle(float level, const Vector3& u, const Vector3& v, const Vector3& w,
                 const Mesh& mesh)
{
    // The normal comes from the face's own winding, before the points are sorted.
    const WallNormal n = faceWallNormal(u, v, w);
    ShoreSegment segment;
    if (shorelineSegment(level, u, v, w, segment))
        rasteriseShoreline(segment.start, segment.end, mesh, n.nx, n.nz);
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

    const bool onTopMiddle = m.y <= level && level <= t.y;
    const bool onMiddleBottom = b.y <= level && level <= m.y;
    const bool onTopBottom = b.y <= level && level <= t.y;
    if (!onTopBottom || !(onTopMiddle || onMiddleBottom))
        return false;

    const Vector3 p3 = edgeAtLevel(t, b, level);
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
    if (!(len > 0))
        return {0, 0};
    const double inverse = 1 / len;
    return {static_cast<float>(n.x * inverse), static_cast<float>(n.z * inverse)};
}

void rasteriseShoreline(const Vector3& p0, const Vector3& p1, const Mesh& mesh, float nx,
                        float nz)
{
    const float toColumns = 1.0f / (mesh.maxX - mesh.minX);
    const float toRows = 1.0f / (mesh.maxZ - mesh.minZ);
    const float columns = static_cast<float>(kGridColumns);
    const float rows = static_cast<float>(kGridRows);

    float c = (p0.x - mesh.minX) * toColumns * columns;
    float r = (p0.z - mesh.minZ) * toRows * rows;
    const float dc = (p1.x - mesh.minX) * toColumns * columns - c;
    const float dr = (p1.z - mesh.minZ) * toRows * rows - r;

    const double len = std::sqrt(static_cast<double>(dr) * dr + static_cast<double>(dc) * dc);
    const int32_t count = truncToInt(len) + 1;
    // A zero-length segment is stamped once at its start and never steps.
    float sc = 0, sr = 0;
    if (len > 0) {
        const double inverse = 1 / len;
        sc = static_cast<float>(dc * inverse);
        sr = static_cast<float>(dr * inverse);
    }

    for (int32_t i = 0; i < count; ++i) {
        if (!(c >= 0 && c < columns && r >= 0 && r < rows))
            return;
        stampWall(truncToInt(c), truncToInt(r), nx, nz);
        c += sc;
        r += sr;
    }
}

void stampWall(int column, int row, float nx, float nz)
{
    for (int r = row - 1; r <= row + 1; ++r) {
        if (r < 0 || r >= kGridRows)
            continue;
        for (int c = column - 1; c <= column + 1; ++c) {
            if (c >= 0 && c < kGridColumns)
                setCell(c, r, nx, nz);
        }
    }
}

void floodFillSolid(int column, int row)
{
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
        return;
    const int start = gridIndex(column, row);
    if (CollisionMap[start] != 0)
        return;

    CollisionMap[start] = 1;
    int depth = 0;
    fillStack[depth++] = static_cast<uint16_t>(start);
    while (depth > 0) {
        const int cell = fillStack[--depth];
        const int c = cell % kGridColumns;
        const int r = cell / kGridColumns;
        const int next[3] = {c + 1 < kGridColumns ? cell + 1 : -1,
                             r + 1 < kGridRows ? cell + kGridColumns : -1,
                             r > 0 ? cell - kGridColumns : -1};
        for (int n : next) {
            if (n >= 0 && CollisionMap[n] == 0) {
                CollisionMap[n] = 1;
                fillStack[depth++] = static_cast<uint16_t>(n);
            }
        }
    }
}
