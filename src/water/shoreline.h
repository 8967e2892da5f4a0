// The collision map: every frame the water plane is cut with the bath mesh, the cut is
// drawn into the grid as a three-cell band with the faces' wall normals, the rim is made
// solid and everything outside the shoreline is filled. What stays 0 is water.
//
// Grid placement: world x maps onto columns by (x - minX) * (1 / (maxX - minX)) * 288 and
// world z onto rows by (z - minZ) * (1 / (maxZ - minZ)) * 128, all in float, so the mesh's
// bounding box covers the grid exactly.
#pragma once

#include "data/mesh.h"
#include "water/grid.h"
#include "water/water_scratch.h"
#include "water/vector3.h"

// Horizontal unit wall normal: x along the columns, z along the rows.
struct WallNormal {
    float nx;
    float nz;
};

// A piece of the cut, walked from start towards end.
struct ShoreSegment {
    Vector3 start;
    Vector3 end;
};

// Map of the bath mesh at `level`: clear, rim, shoreline, fill from cell (1, 1).
void rebuildCollisionMap(WaterState& water, WaterScratch& scratch, const Mesh& bath, float level);

// Clears the map and makes the rim solid with its inward normals (diagonal at the corners).
void resetCollisionBorder(WaterState& water);

// Cuts every face that has a vertex at or above `level` and one below it, quads first.
void traceShoreline(WaterState& water, const Mesh& mesh, float level);

// A quad as the triangles 0-1-2 and 0-2-3; a triangle record as itself.
void cutQuad(WaterState& water, float level, const MeshQuad& quad, const Mesh& mesh);
void cutMeshTriangle(WaterState& water, float level, const MeshTriangle& triangle, const Mesh& mesh);

// Cuts one triangle and stamps its segment, if any, with the triangle's wall normal.
void cutTriangle(WaterState& water, float level, const Vector3& u, const Vector3& v, const Vector3& w,
                 const Mesh& mesh);

// The segment the plane y = level cuts from triangle U, V, W; false when it misses.
// Sorted highest first (ties keep the order U, V, W) into T, M, B, the crossings are
// P1 on T-M, P2 on M-B and P3 on T-B.
bool shorelineSegment(float level, const Vector3& u, const Vector3& v, const Vector3& w,
                      ShoreSegment& segment);

// The point of edge a-b at height `level`, in double and rounded once: t = 0 gives a
// exactly, t = 1 gives b exactly. A level edge gives a's x and z.
Vector3 edgeAtLevel(const Vector3& a, const Vector3& b, float level);

// Horizontal part of the face normal, made unit; (0, 0) for a flat or degenerate face.
WallNormal faceWallNormal(const Vector3& u, const Vector3& v, const Vector3& w);

// Walks from p0 towards p1 one cell of length at a time, stamping at the start and at each
// whole cell along it, until a point falls off the grid.
void rasteriseShoreline(WaterState& water, const Vector3& p0, const Vector3& p1, const Mesh& mesh, float nx,
                        float nz);

// Makes the 3 x 3 block around (column, row) solid with normal (nx, nz); cells past the
// grid's edge are skipped.
void stampWall(WaterState& water, int column, int row, float nx, float nz);

// Marks solid the start cell, if it is water, and every water cell reachable from it by
// moves right, down or up (never left).
void floodFillSolid(WaterState& water, WaterScratch& scratch, int column, int row);
