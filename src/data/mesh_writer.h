// Writing the packed mesh format: the inverse of buildMesh, for the programs that make mesh
// files (the asset generator, the tests' small meshes). Header-only, so a tool that links
// none of the layers can use it.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "data/mesh.h"

// The blob's size for `parts`' counts.
inline uint32_t meshBlobBytesOf(const Mesh& parts)
{
    return meshBlobBytes(parts.vertexCount, parts.quadCount, parts.triangleCount, parts.normalCount,
                         parts.texCoordCount);
}

// The counts and arrays of `parts` (its bounding box is not stored) into `out`, which holds
// meshBlobBytesOf(parts) bytes.
inline void packMeshBlob(const Mesh& parts, void* out)
{
    auto* at = static_cast<unsigned char*>(out);
    auto put = [&at](const void* data, size_t bytes) {
        if (bytes != 0)
            std::memcpy(at, data, bytes);
        at += bytes;
    };
    const int32_t counts[5] = {parts.vertexCount, parts.quadCount, parts.triangleCount, parts.normalCount,
                               parts.texCoordCount};
    put(counts, sizeof counts);
    put(parts.vertices, 12u * static_cast<uint32_t>(parts.vertexCount));
    put(parts.quads, sizeof(MeshQuad) * static_cast<uint32_t>(parts.quadCount));
    put(parts.triangles, sizeof(MeshTriangle) * static_cast<uint32_t>(parts.triangleCount));
    put(parts.normals, 12u * static_cast<uint32_t>(parts.normalCount));
    put(parts.texCoords, 8u * static_cast<uint32_t>(parts.texCoordCount));
}

// A view over arrays being built, as packMeshBlob takes it.
inline Mesh meshParts(const std::vector<std::array<float, 3>>& vertices, const std::vector<MeshQuad>& quads,
                      const std::vector<MeshTriangle>& triangles, const std::vector<std::array<float, 3>>& normals,
                      const std::vector<std::array<float, 2>>& texCoords)
{
    static_assert(sizeof(vertices[0]) == 12 && sizeof(normals[0]) == 12 && sizeof(texCoords[0]) == 8);
    Mesh parts = {};
    parts.vertices = reinterpret_cast<const float(*)[3]>(vertices.data());
    parts.quads = quads.data();
    parts.triangles = triangles.data();
    parts.normals = reinterpret_cast<const float(*)[3]>(normals.data());
    parts.texCoords = reinterpret_cast<const float(*)[2]>(texCoords.data());
    parts.vertexCount = static_cast<int32_t>(vertices.size());
    parts.quadCount = static_cast<int32_t>(quads.size());
    parts.triangleCount = static_cast<int32_t>(triangles.size());
    parts.normalCount = static_cast<int32_t>(normals.size());
    parts.texCoordCount = static_cast<int32_t>(texCoords.size());
    return parts;
}
