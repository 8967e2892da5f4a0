// The built-in asset set as the rest of the program relies on it: every mesh blob well formed,
// sizes and boxes as the asset table gives them, unit normals, the duck's skin and the small
// tables and initial values.
#include <gtest/gtest.h>

#include "test_show.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "data/asset_data.h"
#include "scene/assets.h"
#include "water/surface.h"
#include "scene/camera.h"
#include "data/mesh.h"
#include "mesh_blob.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"

namespace {

// One built-in mesh together with the counts and box the asset table gives for it; size points at
// the blob's byte count.
struct MeshEntry {
    const char* name;
    const unsigned char* blob;
    const uint32_t* size;
    int32_t vertices, quads;               // the asset table's counts
    float box[6];                          // the asset table's box: min x, max x, min y, max y, min z, max z
};

// The order matters, because the tests reach the tubs as 0 and 1, the feet as 2 and 3 and the duck
// as 5.
const MeshEntry kMeshes[] = {
    {"bath0", kabrinoAsset_bath0_mesh, &kabrinoAsset_bath0_mesh_size, 2337, 2305,
     {-8.678f, 8.677f, 0.844f, 4.509f, -4.028f, 4.054f}},
    {"bath1", kabrinoAsset_bath1_mesh, &kabrinoAsset_bath1_mesh_size, 2017, 1985,
     {-8.713f, 8.515f, 0.844f, 4.525f, -6.673f, 5.441f}},
    // The feet's tops end just under the curve of their tub's underside (about 1.56 and 1.55
    // was where they reached into it).
    {"feet0", kabrinoAsset_feet0_mesh, &kabrinoAsset_feet0_mesh_size, 280, 245,
     {-6.207f, 6.207f, -0.005f, 1.503f, -2.527f, 2.619f}},
    {"feet1", kabrinoAsset_feet1_mesh, &kabrinoAsset_feet1_mesh_size, 350, 306,
     {-6.512f, 7.524f, 0.009f, 1.446f, -5.929f, 4.974f}},
    {"tap", kabrinoAsset_tap_mesh, &kabrinoAsset_tap_mesh_size, 1754, 1733,
     {-1.168f, 1.168f, -2.690f, 2.568f, -1.168f, 2.775f}},
    {"duck", kabrinoAsset_duck_mesh, &kabrinoAsset_duck_mesh_size, 1042, 1041,
     {-1.939f, 1.939f, 0.051f, 4.223f, -2.962f, 1.675f}},
};

const Mesh& meshOf(const MeshEntry& e)
{
    // One slot per kMeshes entry, built on first use and kept for the whole program; a slot counts
    // as empty while its vertex pointer is null.
    static Mesh built[6] = {};
    // The slot is the entry's position in kMeshes, so e must be an element of that array.
    const size_t i = static_cast<size_t>(&e - kMeshes);
    if (built[i].vertices == nullptr)
        built[i] = buildMesh(e.blob);
    return built[i];
}

// Groups of vertices joined through quads (by shared vertex index).
int pieces(const Mesh& m)
{
    int count = 0;
    // Only the count is wanted; the per-vertex labels are thrown away.
    pieceOfEachVertex(m, count);
    return count;
}

// Parameterised over the positions 0 to 5 in kMeshes.
class MeshAsset : public ::testing::TestWithParam<int> {
protected:
    const MeshEntry& entry() const { return kMeshes[GetParam()]; }
    const Mesh& mesh() const { return meshOf(entry()); }
};

TEST_P(MeshAsset, BlobSizeMatchesItsHeaderAndQuadsOnly)
{
    const Mesh& m = mesh();
    // The blob's stored size must equal the layout size for the counts the blob itself declares,
    // so no bytes are missing or left over.
    EXPECT_EQ(*entry().size, meshBlobBytes(m.vertexCount, m.quadCount, m.triangleCount, m.normalCount,
                                           m.texCoordCount));
    EXPECT_EQ(m.triangleCount, 0);
    // Counts may differ from the table by a quarter, rounded down: bath0 allows 2337 ± 584
    // vertices.
    EXPECT_NEAR(m.vertexCount, entry().vertices, entry().vertices / 4);
    EXPECT_NEAR(m.quadCount, entry().quads, entry().quads / 4);
}

TEST_P(MeshAsset, BoxWithinTwoPercentOfTheTable)
{
    const Mesh& m = mesh();
    const float* box = entry().box;
    const float got[6] = {m.minX, m.maxX, m.minY, m.maxY, m.minZ, m.maxZ};
    for (int axis = 0; axis < 3; ++axis) {
        // Each bound may miss by 2% of that axis's extent in the table. Bath0's x runs from −8.678
        // to 8.677, which is 17.355 long, so each x bound may be off by about 0.347.
        const float extent = box[2 * axis + 1] - box[2 * axis];
        EXPECT_NEAR(got[2 * axis], box[2 * axis], 0.02f * extent) << "axis " << axis;
        EXPECT_NEAR(got[2 * axis + 1], box[2 * axis + 1], 0.02f * extent) << "axis " << axis;
    }
}

TEST_P(MeshAsset, IndicesInRangeNormalsUnitTexCoordsInsideTheTexture)
{
    const Mesh& m = mesh();
    for (int q = 0; q < m.quadCount; ++q)
        for (int k = 0; k < 4; ++k) {
            // Every corner's three indices must name an existing vertex, normal and texture
            // coordinate; ASSERT stops at the first bad one.
            ASSERT_GE(m.quads[q].vertex[k], 0);
            ASSERT_LT(m.quads[q].vertex[k], m.vertexCount);
            ASSERT_GE(m.quads[q].normal[k], 0);
            ASSERT_LT(m.quads[q].normal[k], m.normalCount);
            ASSERT_GE(m.quads[q].texCoord[k], 0);
            ASSERT_LT(m.quads[q].texCoord[k], m.texCoordCount);
        }
    // Normals must have unit length within 1e-5.
    for (int n = 0; n < m.normalCount; ++n) {
        const float* v = m.normals[n];
        ASSERT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1.0, 1e-5) << "normal " << n;
    }
    // Texture coordinates lie in [0, 1], ends included.
    for (int t = 0; t < m.texCoordCount; ++t)
        for (int k = 0; k < 2; ++k) {
            ASSERT_GE(m.texCoords[t][k], 0.0f);
            ASSERT_LE(m.texCoords[t][k], 1.0f);
        }
}

// One instance for each entry of kMeshes.
INSTANTIATE_TEST_SUITE_P(AllSix, MeshAsset, ::testing::Range(0, 6));

TEST(BathAsset, EachTubIsOneConnectedShell)
{
    // Only quads join pieces, so a tub held together by shared vertex indices counts as one.
    EXPECT_EQ(pieces(meshOf(kMeshes[0])), 1);
    EXPECT_EQ(pieces(meshOf(kMeshes[1])), 1);
}

TEST(FeetAsset, SeparateFeetStandingOnTheFloorWhereTheTableSays)
{
    struct Case {
        int mesh;
        std::vector<std::pair<float, float>> centres;  // near (x, z)
    };
    // Expected feet: four for feet0 at about ±5.55 in x and five for feet1, each centre given in
    // the floor plane (x, z).
    const Case cases[] = {
        {2, {{5.55f, 2.07f}, {-5.55f, 2.07f}, {-5.55f, -1.97f}, {5.55f, -1.97f}}},
        {3, {{0.5f, -5.4f}, {6.9f, -1.2f}, {3.0f, 4.5f}, {-5.8f, 2.3f}, {-5.8f, -2.2f}}},
    };
    for (const Case& c : cases) {
        const Mesh& m = meshOf(kMeshes[c.mesh]);
        EXPECT_EQ(pieces(m), static_cast<int>(c.centres.size()));
        for (auto [x, z] : c.centres) {
            // The vertices near this place form a foot whose sole is on the floor.
            float lowest = 100, highest = -100;
            int near = 0;
            for (int v = 0; v < m.vertexCount; ++v) {
                const float* p = m.vertices[v];
                // Vertices within 0.8 of the centre in x and z count as that foot, whatever their
                // height.
                if (std::hypot(p[0] - x, p[2] - z) < 0.8f) {
                    ++near;
                    lowest = std::min(lowest, p[1]);
                    highest = std::max(highest, p[1]);
                }
            }
            EXPECT_GT(near, 40) << x << "," << z;
            // The sole must lie within 0.02 of the floor at y 0.
            EXPECT_LT(std::fabs(lowest), 0.02f) << x << "," << z;
            // 0.84 is just under the lowest y of 0.844 that the table gives both tubs, so each
            // foot reaches up to the underside.
            EXPECT_GT(highest, 0.84f) << "reaches the tub's underside";
        }
    }
}

TEST(DuckAsset, BeakSamplesTheOrangePartOfTheSkin)
{
    const Mesh& m = meshOf(kMeshes[5]);
    const uint8_t* tex = kabrinoAsset_duck_texture_rgb;
    int beakCorners = 0;
    for (int q = 0; q < m.quadCount; ++q)
        for (int k = 0; k < 4; ++k) {
            const float* p = m.vertices[m.quads[q].vertex[k]];
            // Only corners with z above 1.2 and y above 2.6 count as beak.
            if (p[2] <= 1.2f || p[1] <= 2.6f)
                continue;  // only what lies in front of the face
            ++beakCorners;
            const float* uv = m.texCoords[m.quads[q].texCoord[k]];
            // u and v pick a texel of the 64 by 64 skin; a coordinate of exactly 1 would give 64,
            // so it is clamped to 63.
            const int col = std::min(63, static_cast<int>(uv[0] * 64));
            const int row = std::min(63, static_cast<int>(uv[1] * 64));
            // Three bytes per texel, in rows of 64 texels.
            const uint8_t* rgb = tex + (row * 64 + col) * 3;
            EXPECT_GE(rgb[0], 240);
            EXPECT_TRUE(rgb[1] > 90 && rgb[1] < 170) << "green " << int(rgb[1]);
            EXPECT_LT(rgb[2], 60);
        }
    // At least 50 corners must have been checked, so an empty selection cannot pass.
    EXPECT_GT(beakCorners, 50);
}

TEST(DuckTexture, MostlySaturatedYellowWithAnOrangeBeakAndDarkEyes)
{
    // 64 × 64 texels × 3 bytes = 12288.
    ASSERT_EQ(kabrinoAsset_duck_texture_rgb_size, 12288u);
    int yellow = 0, orange = 0, dark = 0;
    for (int i = 0; i < 4096; ++i) {
        const uint8_t* p = kabrinoAsset_duck_texture_rgb + 3 * i;
        // The classes are tried in order, so each texel counts in at most one; the orange bounds
        // are the ones the beak test uses.
        if (p[0] >= 240 && p[1] >= 200 && p[2] < 40)
            ++yellow;
        else if (p[0] >= 240 && p[1] > 90 && p[1] < 170 && p[2] < 60)
            ++orange;
        else if (p[0] < 80 && p[1] < 80 && p[2] < 80)
            ++dark;
    }
    // Of the 4096 texels, at least 3700 must be yellow, 150 to 230 orange and 12 or more dark.
    EXPECT_GE(yellow, 3700);
    EXPECT_NEAR(orange, 190, 40);
    EXPECT_GE(dark, 12);
}

TEST(SmallTables, CheckerWaterGridAndInitialValues)
{
    const uint8_t black[4] = {0, 0, 0, 255}, white[4] = {255, 255, 255, 255};
    // Texels (0,0), (1,0), (0,1), (1,1) in row order: black, white, white, black.
    EXPECT_TRUE(std::equal(black, black + 4, checkerTexture + 0));
    EXPECT_TRUE(std::equal(white, white + 4, checkerTexture + 4));
    EXPECT_TRUE(std::equal(white, white + 4, checkerTexture + 8));
    EXPECT_TRUE(std::equal(black, black + 4, checkerTexture + 12));

    // The water grids' built-in values are checked exactly first, then compared with the tubs.
    EXPECT_EQ(waterGridDepth[0], 8.0f);
    EXPECT_EQ(waterGridDepth[1], 12.4f);
    EXPECT_EQ(waterGridOffset[0], 0.0f);
    EXPECT_EQ(waterGridOffset[1], -0.6f);
    // The drawn grids follow the tubs: depth against z extent, shift against z centre.
    const Mesh& bath0 = meshOf(kMeshes[0]);
    const Mesh& bath1 = meshOf(kMeshes[1]);
    // With the table's boxes, bath0 is 8.082 deep and centred at 0.013 in z, and bath1 is 12.114
    // deep and centred at −0.616; both are within these tolerances of the grid values.
    EXPECT_NEAR(waterGridDepth[0], bath0.maxZ - bath0.minZ, 0.4f);
    EXPECT_NEAR(waterGridDepth[1], bath1.maxZ - bath1.minZ, 0.4f);
    EXPECT_NEAR(waterGridOffset[0], 0.5f * (bath0.maxZ + bath0.minZ), 0.05f);
    EXPECT_NEAR(waterGridOffset[1], 0.5f * (bath1.maxZ + bath1.minZ), 0.05f);

    // A show not yet started holds the built-in start values.
    const auto fresh = std::make_unique<ShowState>();
    // Made on the heap and never started, so only the default member values are seen.
    const ShowState& show = *fresh;
    EXPECT_EQ(show.timeline.waterLevel, 4.0f);
    EXPECT_EQ(show.random.seed, 1u);
    EXPECT_EQ(show.timeline.tapsRunning, 1);
    EXPECT_EQ(show.scroller.scrollX, 655360);
    EXPECT_EQ(show.camera.cameraEye[0], 0.0f);
    EXPECT_EQ(show.camera.cameraEye[1], 9.0f);
    EXPECT_EQ(show.camera.cameraEye[2], 10.0f);
    EXPECT_EQ(show.camera.cameraTarget[1], 7.0f);
}

}  // namespace
