/*
 * Turns meshes, room quads, the water sheet and streams into the flat vertex and index arrays the
 * shader path uploads, and converts texels to RGBA. Quads are pushed as four corners and then
 * indexed by addQuad using kQuadTriangleCorners. Mesh triangles get one new vertex per corner. No
 * vertex is shared between faces, so each corner keeps its own normal and texture coordinate.
 */
#include "render/shader/vertex_data.h"

namespace {

void copy3(const float* from, float* to)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The three indices select entries from separate arrays, and none of them is range-checked.
ShaderVertex meshCorner(const Mesh& mesh, int32_t vertex, int32_t normal, int32_t texCoord)
{
    ShaderVertex v;
    copy3(mesh.vertices[vertex], v.position);
    copy3(mesh.normals[normal], v.normal);
    v.texCoord[0] = mesh.texCoords[texCoord][0];
    v.texCoord[1] = mesh.texCoords[texCoord][1];
    return v;
}

// Must follow pushing exactly four vertices. For example, with 8 vertices, first is 4 and the
// indices added are 4, 5, 7, 5, 6, 7.
void addQuad(TriangleList& list)
{
    const auto first = static_cast<uint32_t>(list.vertices.size() - 4);
    for (int corner : kQuadTriangleCorners)
        list.indices.push_back(first + static_cast<uint32_t>(corner));
}

}  // namespace

TriangleList meshTriangles(const Mesh& mesh)
{
    TriangleList list;
    // Reserves exactly the final sizes: four vertices and six indices for each quad, three of each
    // for each triangle.
    list.vertices.reserve(static_cast<size_t>(mesh.quadCount) * 4 + static_cast<size_t>(mesh.triangleCount) * 3);
    list.indices.reserve(static_cast<size_t>(mesh.quadCount) * 6 + static_cast<size_t>(mesh.triangleCount) * 3);
    for (int32_t q = 0; q < mesh.quadCount; ++q) {
        const MeshQuad& quad = mesh.quads[q];
        for (int k = 0; k < 4; ++k)
            list.vertices.push_back(meshCorner(mesh, quad.vertex[k], quad.normal[k], quad.texCoord[k]));
        addQuad(list);
    }
    for (int32_t t = 0; t < mesh.triangleCount; ++t) {
        const MeshTriangle& triangle = mesh.triangles[t];
        for (int k = 0; k < 3; ++k) {
            // The size before the push is the index the new vertex will get.
            list.indices.push_back(static_cast<uint32_t>(list.vertices.size()));
            list.vertices.push_back(meshCorner(mesh, triangle.vertex[k], triangle.normal[k], triangle.texCoord[k]));
        }
    }
    return list;
}

TriangleList roomTriangles(const RoomQuad* quads, int count, const int32_t (*texCoords)[2])
{
    TriangleList list;
    for (int q = 0; q < count; ++q) {
        for (int k = 0; k < 4; ++k) {
            ShaderVertex v;
            copy3(quads[q].corners[k], v.position);
            copy3(quads[q].normal, v.normal);
            // A null texCoords gives every corner (0, 0).
            v.texCoord[0] = texCoords != nullptr ? static_cast<float>(texCoords[k][0]) : 0.0f;
            v.texCoord[1] = texCoords != nullptr ? static_cast<float>(texCoords[k][1]) : 0.0f;
            list.vertices.push_back(v);
        }
        addQuad(list);
    }
    return list;
}

int32_t sheetTriangles(const WaterSheet& sheet, uint16_t* triangles)
{
    int32_t count = 0;
    // Walks the quad corner list four at a time and skips any trailing partial group. For example,
    // a count of 8 writes 12 indices, so `triangles` must have room for six indices per full quad.
    for (int32_t q = 0; q + 4 <= sheet.quadIndexCount; q += 4) {
        for (int corner : kQuadTriangleCorners)
            triangles[count++] = sheet.quads[q + corner];
    }
    return count;
}

void streamVertices(const StreamTriangle* triangles, ShaderVertex* vertices)
{
    // Writes exactly kStreamVertices vertices; all three corners share the triangle's flat normal.
    for (int t = 0; t < kStreamTriangles; ++t) {
        const StreamTriangle& triangle = triangles[t];
        for (const float* corner : triangle.corners) {
            ShaderVertex& v = *vertices++;
            copy3(corner, v.position);
            copy3(triangle.normal, v.normal);
            v.texCoord[0] = 0.0f;
            v.texCoord[1] = 0.0f;
        }
    }
}

void rgbaFromBgra(const uint8_t* bgra, int texels, uint8_t* rgba)
{
    for (int i = 0; i < texels; ++i) {
        // Bytes 0 and 2 swap places, while green and alpha stay in place.
        rgba[i * 4 + 0] = bgra[i * 4 + 2];
        rgba[i * 4 + 1] = bgra[i * 4 + 1];
        rgba[i * 4 + 2] = bgra[i * 4 + 0];
        rgba[i * 4 + 3] = bgra[i * 4 + 3];
    }
}

void rgbaFromRgb(const uint8_t* rgb, int texels, uint8_t* rgba)
{
    for (int i = 0; i < texels; ++i) {
        rgba[i * 4 + 0] = rgb[i * 3 + 0];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
}
