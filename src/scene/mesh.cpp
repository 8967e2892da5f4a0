/*
 * Turns an embedded mesh blob into a Mesh view. It reads the five counts from the header and sets
 * each array pointer by stepping past the arrays before it. Then it computes the axis-aligned
 * bounds over the vertices. The Mesh itself comes from fixed memory, but the arrays stay in the
 * blob, so the blob has to outlive it.
 */
#include "scene/mesh.h"

#include <cstring>

#include "util/numeric.h"

Mesh* buildMesh(const void* blob)
{
    Mesh* mesh = static_cast<Mesh*>(allocFixed(sizeof(Mesh)));
    if (mesh == nullptr)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*>(blob);
    int32_t counts[5];
    // Copied out with memcpy, so reading the counts makes no assumption about how the blob pointer
    // is aligned.
    std::memcpy(counts, bytes, sizeof counts);
    mesh->vertexCount = counts[0];
    mesh->quadCount = counts[1];
    mesh->triangleCount = counts[2];
    mesh->normalCount = counts[3];
    mesh->texCoordCount = counts[4];

    const unsigned char* at = bytes + kMeshHeaderBytes;
    mesh->vertices = reinterpret_cast<const float(*)[3]>(at);
    // Strides: 12 bytes a vertex or normal, 48 a quad, 36 a triangle; with V = 8 and Q = 6 the
    // quads start at 20 + 96 = 116 and the triangles at 116 + 288 = 404.
    at += 12u * static_cast<uint32_t>(mesh->vertexCount);
    mesh->quads = reinterpret_cast<const MeshQuad*>(at);
    at += 48u * static_cast<uint32_t>(mesh->quadCount);
    mesh->triangles = reinterpret_cast<const MeshTriangle*>(at);
    at += 36u * static_cast<uint32_t>(mesh->triangleCount);
    mesh->normals = reinterpret_cast<const float(*)[3]>(at);
    at += 12u * static_cast<uint32_t>(mesh->normalCount);
    mesh->texCoords = reinterpret_cast<const float(*)[2]>(at);

    // Every bound starts at vertex 0; a NaN coordinate moves neither bound.
    float lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis)
        lo[axis] = hi[axis] = mesh->vertices[0][axis];
    // Vertex 0 already seeds both bounds; since lo never exceeds hi, a value below lo cannot also
    // be above hi, so the else-if loses nothing.
    for (int32_t i = 1; i < mesh->vertexCount; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float v = mesh->vertices[i][axis];
            if (lo[axis] > v)
                lo[axis] = v;
            else if (hi[axis] < v)
                hi[axis] = v;
        }
    }
    mesh->minX = lo[0];
    mesh->maxX = hi[0];
    mesh->minY = lo[1];
    mesh->maxY = hi[1];
    mesh->minZ = lo[2];
    mesh->maxZ = hi[2];
    // An empty name, so the first drawKeptMesh compiles the list.
    mesh->drawList = GlObjectName{};
    return mesh;
}
