// buildMesh: where the five arrays start inside a blob, the copied counts and the bounding box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "data/mesh.h"

namespace {

// A blob with the given counts; vertex i is (i, 10 + i, -i) unless `vertices` says otherwise.
std::vector<uint32_t> makeBlob(int32_t v, int32_t q, int32_t t, int32_t n, int32_t k,
                               const std::vector<float>& vertices = {})
{
    // Rounds up to whole words and zero-fills. Only the counts and the vertices are written; the
    // face, normal and texture-coordinate bytes stay zero.
    std::vector<uint32_t> words((meshBlobBytes(v, q, t, n, k) + 3) / 4, 0);
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    const int32_t counts[5] = {v, q, t, n, k};
    std::memcpy(bytes, counts, sizeof counts);
    for (int32_t i = 0; i < v; ++i) {
        float xyz[3] = {static_cast<float>(i), 10.0f + i, -static_cast<float>(i)};
        // When given, `vertices` must hold 3 × v floats, one x, y, z triple per vertex.
        if (!vertices.empty())
            std::memcpy(xyz, &vertices[3 * i], sizeof xyz);
        // Vertex i starts at byte 20 + 12 × i, right after the 20-byte header.
        std::memcpy(bytes + 20 + 12 * i, xyz, sizeof xyz);
    }
    return words;
}

// The five counts in header order: vertices, quads, triangles, normals, texture coordinates.
struct Counts {
    int32_t v, q, t, n, k;
};

// Lets gtest print a parameter readably in the names and failure messages of the layout cases.
void PrintTo(const Counts& c, std::ostream* out) { *out << c.v << " vertices, " << c.q << " quads, " << c.t << " triangles, " << c.n << " normals, " << c.k << " texture coordinates"; }

class BlobLayout : public ::testing::TestWithParam<Counts> {};

// Each array must begin right where the previous one ends, using 12, 48, 36 and 12 bytes per
// entry, and each count must be copied unchanged.
TEST_P(BlobLayout, ArraysStartWhereTheFormatPutsThem)
{
    const Counts c = GetParam();
    const std::vector<uint32_t> blob = makeBlob(c.v, c.q, c.t, c.n, c.k);
    const auto* base = reinterpret_cast<const unsigned char*>(blob.data());
    const Mesh built = buildMesh(blob.data());
    const Mesh* mesh = &built;
    ASSERT_NE(mesh, nullptr);
    auto offset = [base](const void* p) { return static_cast<const unsigned char*>(p) - base; };
    EXPECT_EQ(offset(mesh->vertices), 20);
    EXPECT_EQ(offset(mesh->quads), 20 + 12 * c.v);
    EXPECT_EQ(offset(mesh->triangles), 20 + 12 * c.v + 48 * c.q);
    EXPECT_EQ(offset(mesh->normals), 20 + 12 * c.v + 48 * c.q + 36 * c.t);
    EXPECT_EQ(offset(mesh->texCoords), 20 + 12 * c.v + 48 * c.q + 36 * c.t + 12 * c.n);
    EXPECT_EQ(mesh->vertexCount, c.v);
    EXPECT_EQ(mesh->quadCount, c.q);
    EXPECT_EQ(mesh->triangleCount, c.t);
    EXPECT_EQ(mesh->normalCount, c.n);
    EXPECT_EQ(mesh->texCoordCount, c.k);
    // With no triangles the triangle array has no bytes, so it starts at the same address as the
    // normals.
    if (c.t == 0) {
        EXPECT_EQ(static_cast<const void*>(mesh->triangles), static_cast<const void*>(mesh->normals));
    }
}

// The last case puts the later arrays well past 65535 bytes. The triangles start at 20 + 12 × 2337
// + 48 × 2305 = 138704.
INSTANTIATE_TEST_SUITE_P(Counts, BlobLayout,
                         ::testing::Values(Counts{1, 0, 0, 0, 0}, Counts{4, 1, 0, 4, 4}, Counts{3, 0, 1, 1, 3},
                                           Counts{7, 2, 3, 5, 9}, Counts{2337, 2305, 0, 2401, 2880}));

// With a single vertex, each minimum equals its maximum, both taken from that vertex.
TEST(BuildMesh, OneVertexGivesAPointBox)
{
    const std::vector<uint32_t> blob = makeBlob(1, 0, 0, 0, 0, {1.5f, -2.25f, 7.0f});
    const Mesh built = buildMesh(blob.data());
    const Mesh* mesh = &built;
    EXPECT_EQ(mesh->minX, 1.5f);
    EXPECT_EQ(mesh->maxX, 1.5f);
    EXPECT_EQ(mesh->minY, -2.25f);
    EXPECT_EQ(mesh->maxY, -2.25f);
    EXPECT_EQ(mesh->minZ, 7.0f);
    EXPECT_EQ(mesh->maxZ, 7.0f);
}

TEST(BuildMesh, BoxIsThePerAxisMinimumAndMaximum)
{
    // The extremes sit on different vertices, one of them the first, and the maximum of x
    // comes after a new minimum on the same axis.
    const std::vector<uint32_t> blob =
        makeBlob(4, 0, 0, 0, 0, {0.0f, 5.0f, 1.0f, -3.0f, 2.0f, 4.0f, 8.0f, -1.0f, -6.0f, 2.0f, 9.0f, 0.5f});
    // Per axis: x runs 0, -3, 8, 2, giving -3 to 8. y runs 5, 2, -1, 9, giving -1 to 9. z runs 1,
    // 4, -6, 0.5, giving -6 to 4.
    const Mesh built = buildMesh(blob.data());
    const Mesh* mesh = &built;
    EXPECT_EQ(mesh->minX, -3.0f);
    EXPECT_EQ(mesh->maxX, 8.0f);
    EXPECT_EQ(mesh->minY, -1.0f);
    EXPECT_EQ(mesh->maxY, 9.0f);
    EXPECT_EQ(mesh->minZ, -6.0f);
    EXPECT_EQ(mesh->maxZ, 4.0f);
}

TEST(BuildMesh, NanCoordinateMovesNeitherBound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every comparison with NaN is false, so the expected bounds come from the finite values only.
    // x: 1 and 2, y: 1 and 3, z: 1 and 0. The first vertex is finite on every axis.
    const std::vector<uint32_t> blob = makeBlob(3, 0, 0, 0, 0, {1.0f, 1.0f, 1.0f, nan, 3.0f, nan, 2.0f, nan, 0.0f});
    const Mesh built = buildMesh(blob.data());
    const Mesh* mesh = &built;
    EXPECT_EQ(mesh->minX, 1.0f);
    EXPECT_EQ(mesh->maxX, 2.0f);
    EXPECT_EQ(mesh->minY, 1.0f);
    EXPECT_EQ(mesh->maxY, 3.0f);
    EXPECT_EQ(mesh->minZ, 0.0f);
    EXPECT_EQ(mesh->maxZ, 1.0f);
}

}  // namespace
