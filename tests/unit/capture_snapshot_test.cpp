// State snapshots: every field at its place in the little-endian layout, and files that
// appear whole or not at all.
#include <gtest/gtest.h>

#include "test_show.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "output_files.h"
#include "scene/camera.h"
#include "scene/duck_motion.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "snapshot_files.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"

namespace fs = std::filesystem;

namespace {

// Offsets worked out from the layout: 27 four-byte header fields, then the arrays.
constexpr size_t kHeights = 108;
// The height field is 36864 four-byte floats, so the collision map starts at 108 + 147456 =
// 147564.
constexpr size_t kCollision = kHeights + 36864 * 4;
// The collision map takes one byte per cell, so the normals start at 147564 + 36864 = 184428.
constexpr size_t kNormals = kCollision + 36864;
// There are two normal floats per cell (73728 floats), so the photons start at 184428 + 294912 =
// 479340. That leaves 719340 - 479340 = 240000 bytes: 10000 records of six floats.
constexpr size_t kPhotons = kNormals + 73728 * 4;

uint32_t u32At(const std::vector<uint8_t>& b, size_t at)
{
    // Assembles four bytes lowest first. The top byte is cast before shifting because a plain
    // promoted int shifted 24 places cannot hold a byte of 0x80 or more. For example, bytes EF BE
    // AD DE read as 0xDEADBEEF.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

float f32At(const std::vector<uint8_t>& b, size_t at)
{
    const uint32_t bits = u32At(b, at);
    float value;
    // memcpy carries the exact bit pattern into the float. That lets the tests compare decoded
    // floats with EXPECT_EQ.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class SnapshotLayout : public ShowTest {
protected:
    // Each header field gets a distinct value, and each array is marked at its first and last
    // element, so a field shifted by even one place reads wrong. Every float chosen is exactly
    // representable, so exact equality holds after the round trip.
    void SetUp() override
    {
        show.timeline.showTime = 123456;
        show.timeline.waterLevel = 3.25f;
        show.timeline.tapsRunning = 0;
        show.bathVariant = 1;
        // A seed with its top bit set checks that all 32 bits survive.
        show.random.seed = 0xDEADBEEF;
        // A negative scroll position checks that the sign is kept in two's complement.
        show.scroller.scrollX = -70000;
        show.scroller.scrollPause = 1500;
        show.scroller.scrollText = "0123456789";
        // The cursor sits seven characters into the text; the snapshot is expected to store that
        // distance, 7, not the pointer.
        show.scroller.scrollCursor = show.scroller.scrollText + 7;
        show.camera.cameraSwing = 1.5f;
        show.camera.cameraEye[0] = -2.0f;
        show.camera.cameraEye[1] = 9.0f;
        show.camera.cameraEye[2] = 7.5f;
        // The main duck comes first, then the two extra ducks, four floats each, filling bytes 60
        // to 107.
        show.ducks.mainDuckMotion = {0.5f, 0.25f, 0.125f, 0.0625f};
        show.ducks.extraDuckMotion[0] = {1.5f, 1.25f, 1.125f, 1.0625f};
        show.ducks.extraDuckMotion[1] = {2.5f, 2.25f, 2.125f, 2.0625f};
        show.water.HeightField[0] = -0.75f;
        show.water.HeightField[kGridCells - 1] = 4.5f;
        // Marking cell 1 rather than cell 0 lets the test see a 0 byte then a 1 byte right where
        // the map should begin.
        show.water.CollisionMap[1] = 1;
        show.water.CollisionMap[kGridCells - 1] = 1;
        show.water.WallNormals[0] = 0.6f;
        show.water.WallNormals[kGridCells * 2 - 1] = -0.8f;
        // Each photon is six floats in a row, 24 bytes per record.
        show.water.photons[0] = {10.5f, 20.25f, 0.875f, 155.0f, 0.6f, 0.8f};
        show.water.photons[kPhotonCount - 1] = {30.0f, 86.5f, 0.25f, 5.0f, -1.0f, 0.0f};
    }
};

TEST_F(SnapshotLayout, EveryFieldLiesAtItsOffset)
{
    // Every offset constant above depends on this total.
    ASSERT_EQ(kStateSnapshotBytes, 719340u);
    // One spare byte, filled with 0xAB, shows any write beyond the snapshot's size.
    std::vector<uint8_t> b(kStateSnapshotBytes + 1, 0xAB);
    // The frame number passed here, 42, is expected at offset 8.
    encodeStateSnapshot(show, 42, b.data());
    EXPECT_EQ(b.back(), 0xAB) << "wrote past the end";

    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 4), "KBST");
    EXPECT_EQ(u32At(b, 4), 1u);
    EXPECT_EQ(u32At(b, 8), 42u);
    EXPECT_EQ(u32At(b, 12), 123456u);
    EXPECT_EQ(f32At(b, 16), 3.25f);
    EXPECT_EQ(u32At(b, 20), 0u);
    EXPECT_EQ(u32At(b, 24), 1u);
    EXPECT_EQ(u32At(b, 28), 0xDEADBEEFu);
    // The scroll position is read back signed to compare with -70000.
    EXPECT_EQ(static_cast<int32_t>(u32At(b, 32)), -70000);
    EXPECT_EQ(u32At(b, 36), 1500u);
    EXPECT_EQ(u32At(b, 40), 7u);
    EXPECT_EQ(f32At(b, 44), 1.5f);
    EXPECT_EQ(f32At(b, 48), -2.0f);
    EXPECT_EQ(f32At(b, 52), 9.0f);
    EXPECT_EQ(f32At(b, 56), 7.5f);
    // Twelve duck floats: main first, then extra 0, then extra 1.
    const float ducks[12] = {0.5f, 0.25f, 0.125f, 0.0625f, 1.5f, 1.25f, 1.125f, 1.0625f,
                             2.5f, 2.25f, 2.125f, 2.0625f};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f32At(b, 60 + 4 * i), ducks[i]) << "duck value " << i;

    EXPECT_EQ(f32At(b, kHeights), -0.75f);
    // The unset second height must read 0; a misplaced array start would put the marked value here
    // instead.
    EXPECT_EQ(f32At(b, kHeights + 4), 0.0f);
    // The last height, cell kGridCells - 1, ends exactly where the collision map begins.
    EXPECT_EQ(f32At(b, kCollision - 4), 4.5f);
    EXPECT_EQ(b[kCollision], 0);
    EXPECT_EQ(b[kCollision + 1], 1);
    // The last collision byte sits just before the normals.
    EXPECT_EQ(b[kNormals - 1], 1);
    EXPECT_EQ(f32At(b, kNormals), 0.6f);
    // The last normal, index kGridCells * 2 - 1, ends just before the photons.
    EXPECT_EQ(f32At(b, kPhotons - 4), -0.8f);
    const float first[6] = {10.5f, 20.25f, 0.875f, 155.0f, 0.6f, 0.8f};
    const float last[6] = {30.0f, 86.5f, 0.25f, 5.0f, -1.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f32At(b, kPhotons + 4 * i), first[i]) << "photon 0 field " << i;
        // The last photon fills the snapshot's final 24 bytes.
        EXPECT_EQ(f32At(b, kStateSnapshotBytes - 24 + 4 * i), last[i]) << "last photon field " << i;
    }
}

TEST_F(SnapshotLayout, AnUnsetCursorIsMinusOne)
{
    // With no cursor set, the stored index is expected to be -1, that is all bits set.
    show.scroller.scrollCursor = nullptr;
    std::vector<uint8_t> b(kStateSnapshotBytes);
    encodeStateSnapshot(show, 0, b.data());
    EXPECT_EQ(static_cast<int32_t>(u32At(b, 40)), -1);
}

class SnapshotFiles : public ShowTest {
protected:
    void SetUp() override
    {
        // The process id in the name keeps parallel test runs apart. remove_all first clears
        // anything left by an earlier run that died.
        root_ = fs::temp_directory_path() / ("capture_snapshot_test_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Lists bare names in directory order, unsorted. The tests compare it only with at most one
    // expected entry, so order never matters.
    std::vector<fs::path> entries(const fs::path& dir) const
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir))
            found.push_back(e.path().filename());
        return found;
    }
    fs::path root_;
};

TEST_F(SnapshotFiles, NamesCarryTheFramePaddedToSixDigits)
{
    // Frames are zero-padded to six digits. Longer numbers keep all their digits rather than being
    // cut.
    EXPECT_EQ(stateSnapshotName(0), "state-000000.bin");
    EXPECT_EQ(stateSnapshotName(12), "state-000012.bin");
    EXPECT_EQ(stateSnapshotName(1234567), "state-1234567.bin");
}

TEST_F(SnapshotFiles, AWrittenSnapshotIsWholeAndAlone)
{
    std::string error;
    // Frame 3 must produce exactly its named file and nothing else in the directory, such as a
    // leftover temporary, at the full snapshot size.
    ASSERT_TRUE(writeStateSnapshot(root_.string(), show, 3, error)) << error;
    EXPECT_EQ(entries(root_), std::vector<fs::path>{"state-000003.bin"});
    EXPECT_EQ(fs::file_size(root_ / "state-000003.bin"), 719340u);
}

TEST_F(SnapshotFiles, AnOutputPlaceThatCannotHoldFilesIsRefusedClearly)
{
    // A plain file stands where a directory is wanted.
    std::ofstream(root_ / "plain-file") << "x";
    std::string error;
    EXPECT_FALSE(prepareOutputDirectory((root_ / "plain-file").string(), error));
    // The error message must name the path that was refused.
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
    // A path that runs through a plain file cannot be made either.
    EXPECT_FALSE(prepareOutputDirectory((root_ / "plain-file" / "below").string(), error));
    EXPECT_FALSE(writeStateSnapshot((root_ / "plain-file").string(), show, 1, error));
    // The failed attempts must leave nothing new behind.
    EXPECT_EQ(entries(root_), std::vector<fs::path>{"plain-file"});

    // A missing directory is made, parents and all.
    ASSERT_TRUE(prepareOutputDirectory((root_ / "a" / "b").string(), error)) << error;
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
    // A freshly made directory starts empty.
    EXPECT_TRUE(entries(root_ / "a" / "b").empty());
}

} // namespace
