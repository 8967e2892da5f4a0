// What the shader path hands to its vertex buffers: every corner with its own normal and
// texture coordinate, quads split the way the GL 1.x pipeline splits them, streams and
// the water sheet as triangles, textures as RGBA.
#include <gtest/gtest.h>

#include <memory>

#include "render/shader/vertex_data.h"

namespace {

// One quad and one triangle, each corner naming a different normal and texture coordinate.
struct SmallMesh {
    // Index 4 is used only by the triangle; the triangle reuses vertex indices 0 and 2 from the
    // quad.
    float vertices[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
    // The three index lists differ, so a corner that took its normal or texture coordinate from
    // the wrong list, or in the wrong order, shows up in the checks below.
    MeshQuad quad = {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 1, 2, 3}};
    MeshTriangle triangle = {{4, 0, 2}, {1, 1, 3}, {3, 0, 0}};
    float normals[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}};
    float texCoords[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};

    // The Mesh points into this object's arrays, so it is valid only while the SmallMesh lives.
    Mesh mesh() const
    {
        Mesh m{};
        m.vertices = vertices;
        m.quads = &quad;
        m.triangles = &triangle;
        m.normals = normals;
        m.texCoords = texCoords;
        m.vertexCount = 5;
        m.quadCount = 1;
        m.triangleCount = 1;
        m.normalCount = 4;
        m.texCoordCount = 4;
        return m;
    }
};

// Exact comparisons hold because the values are copied from the mesh, not computed.
void expectCorner(const ShaderVertex& v, const float* position, const float* normal, const float* texCoord)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v.position[k], position[k]);
        EXPECT_EQ(v.normal[k], normal[k]);
    }
    EXPECT_EQ(v.texCoord[0], texCoord[0]);
    EXPECT_EQ(v.texCoord[1], texCoord[1]);
}

TEST(ShaderVertexData, MeshCornersKeepTheirOwnNormalsAndTextureCoordinates)
{
    const SmallMesh small;
    const TriangleList list = meshTriangles(small.mesh());
    // Four quad corners plus three triangle corners: vertices 0 and 2 appear twice but are not
    // shared, because each corner carries its own normal and texture coordinate.
    ASSERT_EQ(list.vertices.size(), 7u);
    for (int k = 0; k < 4; ++k)
        expectCorner(list.vertices[k], small.vertices[small.quad.vertex[k]], small.normals[small.quad.normal[k]],
                     small.texCoords[small.quad.texCoord[k]]);
    for (int k = 0; k < 3; ++k)
        expectCorner(list.vertices[4 + k], small.vertices[small.triangle.vertex[k]],
                     small.normals[small.triangle.normal[k]], small.texCoords[small.triangle.texCoord[k]]);
    // The quad as (0, 1, 3) and (1, 2, 3), then the triangle as it is.
    EXPECT_EQ(list.indices, (std::vector<uint32_t>{0, 1, 3, 1, 2, 3, 4, 5, 6}));
}

TEST(ShaderVertexData, RoomQuadsCarryTheirRepeatsAndTheCeilingNone)
{
    // Four walls of four corners each give 16 vertices, and two triangles of three indices each
    // give 24 indices.
    const TriangleList walls = roomTriangles(kWalls, 4, kWallTexCoords);
    ASSERT_EQ(walls.vertices.size(), 16u);
    ASSERT_EQ(walls.indices.size(), 24u);
    // Index 6 is the first index of the second wall, and that wall's corners start at vertex 4.
    EXPECT_EQ(walls.indices[6], 4u) << "the second wall's corners follow the first's";
    // Vertex 6 is the second wall's third corner; its texture coordinate carries the repeat count
    // 16 in both directions.
    EXPECT_EQ(walls.vertices[6].texCoord[0], 16.0f);
    EXPECT_EQ(walls.vertices[6].texCoord[1], 16.0f);
    EXPECT_EQ(walls.vertices[6].normal[0], -1.0f);
    // With no texture coordinates given, every ceiling corner gets (0, 0); all of them sit at
    // height 30.
    const TriangleList ceiling = roomTriangles(&kCeiling, 1, nullptr);
    for (const ShaderVertex& v : ceiling.vertices) {
        EXPECT_EQ(v.texCoord[0], 0.0f);
        EXPECT_EQ(v.texCoord[1], 0.0f);
        EXPECT_EQ(v.position[1], 30.0f);
    }
}

TEST(ShaderVertexData, SheetQuadsBecomeTwoTrianglesEachAndAnEmptySheetNone)
{
    auto sheet = std::make_unique<WaterSheet>();
    // Two quads of four grid indices each; a quad (a, b, c, d) becomes (a, b, d) and (b, c, d),
    // the same split as the mesh quad above, so 10, 298, 299, 11 becomes 10, 298, 11 and 298, 299,
    // 11.
    const uint16_t quads[8] = {10, 298, 299, 11, 500, 788, 789, 501};
    std::copy(std::begin(quads), std::end(quads), sheet->quads);
    sheet->quadIndexCount = 8;
    uint16_t triangles[12] = {};
    // The count returned is indices written: 8 quad indices make 2 quads, and each quad makes 6
    // triangle indices, for 12.
    ASSERT_EQ(sheetTriangles(*sheet, triangles), 12);
    EXPECT_EQ(std::vector<uint16_t>(triangles, triangles + 12),
              (std::vector<uint16_t>{10, 298, 11, 298, 299, 11, 500, 788, 501, 788, 789, 501}));
    sheet->quadIndexCount = 0;
    // A sheet with no quad indices yields a count of zero.
    EXPECT_EQ(sheetTriangles(*sheet, triangles), 0);
}

TEST(ShaderVertexData, StreamCornersShareTheirTrianglesNormal)
{
    // Each triangle's normal x is its own number and its corners' y values count up across all
    // triangles, so the output must come out triangle by triangle, corner by corner.
    StreamTriangle triangles[kStreamTriangles] = {};
    for (int t = 0; t < kStreamTriangles; ++t) {
        triangles[t].normal[0] = static_cast<float>(t);
        for (int c = 0; c < 3; ++c)
            triangles[t].corners[c][1] = static_cast<float>(t * 3 + c);
    }
    ShaderVertex vertices[kStreamVertices];
    streamVertices(triangles, vertices);
    for (int i = 0; i < kStreamVertices; ++i) {
        EXPECT_EQ(vertices[i].position[1], static_cast<float>(i));
        // i / 3 is the triangle that vertex i came from.
        EXPECT_EQ(vertices[i].normal[0], static_cast<float>(i / 3));
    }
}

TEST(ShaderVertexData, TexturesBecomeRgba)
{
    const uint8_t bgra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t rgba[8];
    // Each 4-byte pixel has its first and third bytes swapped and its fourth kept.
    rgbaFromBgra(bgra, 2, rgba);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    // Each 3-byte pixel is copied in order and gains a fourth byte of 255.
    rgbaFromRgb(rgb, 2, rgba);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

}  // namespace
