// buildScene: the six meshes over their blobs, the asset pointers, every photon spawned at the
// taps from the already seeded generator, and sceneReady raised.
#include <gtest/gtest.h>

#include <cstring>

#include "app/run_state.h"
#include "data/asset_data.h"
#include "scene/scene.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/photons.h"

namespace {

const void* blobVertices(const unsigned char* blob) { return blob + 20; }

TEST(BuildScene, MeshesPointersPhotonsThenReady)
{
    sceneReady = false;
    tapsRunning = 1;
    randomSeed = 4242;
    buildScene();
    const uint32_t seedAfter = randomSeed;

    EXPECT_TRUE(sceneReady.load());

    struct Expect {
        const Mesh* mesh;
        const unsigned char* blob;
    };
    const Expect meshes[] = {{bathMesh[0], kabrinoAsset_bath0_mesh}, {bathMesh[1], kabrinoAsset_bath1_mesh},
                             {feetMesh[0], kabrinoAsset_feet0_mesh}, {feetMesh[1], kabrinoAsset_feet1_mesh},
                             {tapMesh, kabrinoAsset_tap_mesh},       {duckMesh, kabrinoAsset_duck_mesh}};
    for (const Expect& e : meshes) {
        ASSERT_NE(e.mesh, nullptr);
        EXPECT_EQ(static_cast<const void*>(e.mesh->vertices), blobVertices(e.blob));
        int32_t quads;
        std::memcpy(&quads, e.blob + 4, 4);
        EXPECT_EQ(e.mesh->quadCount, quads);
    }
    EXPECT_EQ(duckTexture, kabrinoAsset_duck_texture_rgb);
    EXPECT_EQ(fontAtlas, kabrinoAsset_font_atlas_bin);
    EXPECT_EQ(static_cast<const void*>(glyphTable), static_cast<const void*>(kabrinoAsset_glyph_table_bin));

    // The same generator state, spawned by hand in index order, gives the same photons:
    // buildScene neither reseeds nor draws anything else.
    static Photon expected[kPhotonCount];
    randomSeed = 4242;
    for (Photon& p : expected)
        spawnPhoton(p);
    EXPECT_EQ(randomSeed, seedAfter);
    EXPECT_EQ(std::memcmp(expected, photons, sizeof expected), 0);
    for (const Photon& p : photons) {
        ASSERT_GE(p.x, 25.0f);
        ASSERT_LT(p.x, 36.0f);
        ASSERT_TRUE((p.y >= 37.0f && p.y < 48.0f) || (p.y >= 81.0f && p.y < 92.0f)) << p.y;
        ASSERT_EQ(p.amplitude, 1.0f);
    }
}

}  // namespace
