// What the shader path hands to vertex buffers, made from the meshes, the room and the water
// sheet: plain arithmetic, no GL, so tests can check it corner by corner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/mesh.h"
#include "scene/room_geometry.h"
#include "scene/streams.h"
#include "water/surface.h"

struct ShaderVertex {
    float position[3];
    float normal[3];
    float texCoord[2];
};

struct TriangleList {
    std::vector<ShaderVertex> vertices;
    std::vector<uint32_t> indices;  // three a triangle
};

// A quad's corners 0, 1, 2, 3 as two triangles, split along the diagonal from corner 1 to 3
// as the GL 1.x pipeline splits its quads (the water sheet's quads are not flat).
constexpr int kQuadTriangleCorners[6] = {0, 1, 3, 1, 2, 3};

// Every corner of the mesh with its own normal and texture coordinate: the quads (two
// triangles each) first, then the triangles, in the mesh's order.
TriangleList meshTriangles(const Mesh& mesh);

// Room quads with their texture coordinates (none: zero) as triangles.
TriangleList roomTriangles(const RoomQuad* quads, int count, const int32_t (*texCoords)[2]);

// The sheet's quads as triangles; returns the number of indices written (six a quad).
constexpr int kSheetTriangleIndices = kSheetQuadIndices / 4 * 6;
int32_t sheetTriangles(const WaterSheet& sheet, uint16_t* triangles);

// One stream's triangles, each corner with the triangle's normal.
constexpr int kStreamVertices = kStreamTriangles * 3;
void streamVertices(const StreamTriangle* triangles, ShaderVertex* vertices);

// The texels as RGBA: from blue, green, red, alpha, or from RGB with alpha 255.
void rgbaFromBgra(const uint8_t* bgra, int texels, uint8_t* rgba);
void rgbaFromRgb(const uint8_t* rgb, int texels, uint8_t* rgba);
