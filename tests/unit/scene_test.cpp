// The show's start-up: a fresh state, the seed, the six meshes over their blobs, every photon
// spawned at the taps from the seeded generator, the song cued, and sceneReady raised.
#include <gtest/gtest.h>

#include "test_show.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/asset_data.h"
#include "util/numeric.h"
#include "water/photons.h"

namespace {

// Tests that startShow resets a dirtied show state, points each of the six meshes into its
// embedded blob, spawns every photon and returns the song cue. blobVertices gives where a blob's
// vertex data starts, 20 bytes in, while the quad count is read from bytes 4 to 7. The first test
// replays the seeded generator by hand to check the photons, and the second checks that two starts
// with one seed give byte-equal water.
const void* blobVertices(const unsigned char* blob) { return blob + 20; }


class StartShow : public ShowTest {};

TEST_F(StartShow, FreshStateMeshesPhotonsMusicThenReady)
{
    // Each field is moved off its start value so that the checks below prove startShow resets it.
    show.sceneReady = false;
    show.timeline.showTime = 1234;
    show.bathVariant = 1;
    show.water.HeightField[77] = 3.0f;
    const SoundCue cue = startShow(show, 4242);
    // Copied straight after the start, before anything else can draw from the generator.
    const RandomState seedAfter = show.random;

    EXPECT_TRUE(show.sceneReady);
    EXPECT_EQ(show.timeline.showTime, 0u);
    EXPECT_EQ(show.bathVariant, 0);
    EXPECT_EQ(show.water.HeightField[77], 0.0f);
    EXPECT_EQ(cue, SoundCue::song);

    struct Expect {
        const Mesh& mesh;
        const unsigned char* blob;
    };
    const Expect meshes[] = {{show.scene.bathMesh[0], kabrinoAsset_bath0_mesh}, {show.scene.bathMesh[1], kabrinoAsset_bath1_mesh},
                             {show.scene.feetMesh[0], kabrinoAsset_feet0_mesh}, {show.scene.feetMesh[1], kabrinoAsset_feet1_mesh},
                             {show.scene.tapMesh, kabrinoAsset_tap_mesh},       {show.scene.duckMesh, kabrinoAsset_duck_mesh}};
    for (const Expect& e : meshes) {
        EXPECT_EQ(static_cast<const void*>(e.mesh.vertices), blobVertices(e.blob));
        int32_t quads;
        // memcpy reads the count without an unaligned int32 load from the byte blob.
        std::memcpy(&quads, e.blob + 4, 4);
        EXPECT_EQ(e.mesh.quadCount, quads);
    }

    // The same generator state, spawned by hand in index order, gives the same photons:
    // the start-up draws nothing else.
    static Photon expected[kPhotonCount];
    RandomState replay{4242};
    for (Photon& p : expected)
        spawnPhoton(p, replay, true);
    EXPECT_EQ(replay.seed, seedAfter.seed);
    EXPECT_EQ(std::memcmp(expected, show.water.photons, sizeof expected), 0);
    for (const Photon& p : show.water.photons) {
        // Each photon lies in x 25 to 36, in one of two y bands, and at full amplitude.
        ASSERT_GE(p.x, 25.0f);
        ASSERT_LT(p.x, 36.0f);
        ASSERT_TRUE((p.y >= 37.0f && p.y < 48.0f) || (p.y >= 81.0f && p.y < 92.0f)) << p.y;
        ASSERT_EQ(p.amplitude, 1.0f);
    }
}

TEST_F(StartShow, TwoStartsWithOneSeedGiveEqualStates)
{
    ShowState& first = show;
    startShow(first, 99);
    const auto secondShow = std::make_unique<ShowState>();
    ShowState& second = *secondShow;
    // Only the second state is dirtied, so equal results show that startShow overwrites these
    // fields.
    second.timeline.waterLevel = 2.0f;
    second.ducks.mainDuckMotion.bob = 1.0f;
    startShow(second, 99);
    EXPECT_EQ(std::memcmp(&first.water, &second.water, sizeof first.water), 0);
    EXPECT_EQ(second.timeline.waterLevel, 4.0f);
    EXPECT_EQ(second.ducks.mainDuckMotion.bob, 0.0f);
}

}  // namespace
