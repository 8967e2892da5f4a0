// The packed mesh format the assets are stored in, and the run-time view over it.
//
// MeshBlob, little-endian, no padding: five int32 counts (vertices V, quads Q, triangles T,
// normals N, texture coordinates K), then V float xyz, Q MeshQuad, T MeshTriangle,
// N float xyz normals and K float uv, back to back.
#pragma once

#include <cstdint>

#include "gfx/gl_objects.h"

struct MeshQuad {
    int32_t vertex[4];
    int32_t normal[4];
    int32_t texCoord[4];
};

struct MeshTriangle {
    int32_t vertex[3];
    int32_t normal[3];
    int32_t texCoord[3];
};

static_assert(sizeof(MeshQuad) == 48 && sizeof(MeshTriangle) == 36);

constexpr uint32_t kMeshHeaderBytes = 20;

constexpr uint32_t meshBlobBytes(int32_t v, int32_t q, int32_t t, int32_t n, int32_t k)
{
    return kMeshHeaderBytes + 12u * v + 48u * q + 36u * t + 12u * n + 8u * k;
}

// A view over a blob that stays in memory for the whole run; nothing is copied.
struct Mesh {
    const float (*vertices)[3];
    const MeshQuad* quads;
    const MeshTriangle* triangles;
    const float (*normals)[3];
    const float (*texCoords)[2];
    int32_t vertexCount, quadCount, triangleCount, normalCount, texCoordCount;
    float minX, maxX, minY, maxY, minZ, maxZ;
    // The display list drawKeptMesh compiles from drawMesh's calls, once per context.
    GlObjectName drawList;
};

// A new Mesh (fixed memory, never released) over the blob, with its bounding box.
// The blob must be 4-byte aligned and hold at least one vertex.
Mesh* buildMesh(const void* blob);

// Issues the whole mesh in immediate mode: the quads, then the (possibly empty) triangle batch.
void drawMesh(const Mesh& mesh);

// The same calls, compiled into a display list on first use and replayed from it after that:
// the same vertices in the same order, and the same current normal and texture coordinate
// afterwards, without resending the mesh every frame.
void drawKeptMesh(Mesh& mesh);
