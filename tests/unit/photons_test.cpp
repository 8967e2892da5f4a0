// The wave particles: spawns at the taps, moves over water and into walls, reflections,
// decay and respawn, deposits into the height field and its damping.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "test_show.h"

#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"
#include "random_probe.h"

namespace {

// All water, every photon parked at rest in open water, far from the cells under test.
class PhotonTest : public ShowTest {
protected:
    // Photon fields are x, y, amplitude, phase, dirX, dirY. Each photon sits at (200.5, 100.5)
    // with amplitude 1, phase 0 and no direction, so every test starts from a known generator and
    // an empty height field.
    void SetUp() override
    {
        show.water = WaterState{};
        show.timeline = TimelineState{};
        show.random.seed = 1;
        for (Photon& p : show.water.photons)
            p = Photon{200.5f, 100.5f, 1.0f, 0.0f, 0.0f, 0.0f};
    }

    // Marks the cell solid and stores its wall normal as two floats at twice the cell index, which
    // is what collidePhoton reflects against.
    void makeSolid(int column, int row, float nx, float nz)
    {
        show.water.CollisionMap[gridIndex(column, row)] = 1;
        show.water.WallNormals[gridIndex(column, row) * 2] = nx;
        show.water.WallNormals[gridIndex(column, row) * 2 + 1] = nz;
    }
};

// With taps running a spawn takes five draws: tap, x, y, phase, angle. It lands in columns 25 to
// 35 and rows 37 to 47 or 81 to 91, with amplitude 1, phase 0 to 5 and a unit direction.
TEST_F(PhotonTest, SpawnAtTapsUsesFiveDrawsAndLandsInTheSpawnAreas)
{
    int upper = 0;
    int lower = 0;
    for (int i = 0; i < 2000; ++i) {
        Photon p{};
        const RandomState before = show.random;
        spawnPhoton(p, show.random, show.timeline.tapsRunning != 0);
        ASSERT_EQ(drawsSince(before, show.random), 5);
        const int column = truncToInt(p.x);
        const int row = truncToInt(p.y);
        EXPECT_GE(column, 25);
        EXPECT_LE(column, 35);
        if (row <= 47) {
            EXPECT_GE(row, 37);
            ++upper;
        } else {
            EXPECT_GE(row, 81);
            EXPECT_LE(row, 91);
            ++lower;
        }
        EXPECT_EQ(p.amplitude, 1.0f);
        EXPECT_GE(p.phase, 0.0f);
        EXPECT_LE(p.phase, 5.0f);
        EXPECT_NEAR(std::hypot(p.dirX, p.dirY), 1.0, 1e-5);
    }
    // More than 800 of the 2000 spawns in each area shows that both taps get chosen.
    EXPECT_GT(upper, 800);
    EXPECT_GT(lower, 800);
}

TEST_F(PhotonTest, SpawnDirectionIsSineAndCosineOfTheDrawnAngle)
{
    show.random.seed = 7;
    Photon p{};
    spawnPhoton(p, show.random, show.timeline.tapsRunning != 0);
    // Replay the draws: tap, x, y, phase, angle.
    show.random.seed = 7;
    for (int i = 0; i < 4; ++i)
        nextRandom(show.random);
    const float angle = static_cast<float>(randomFloat(show.random, 0.0f, 360.0f));
    EXPECT_EQ(p.dirX, static_cast<float>(sinDeg(angle)));
    EXPECT_EQ(p.dirY, static_cast<float>(cosDeg(angle)));
}

TEST_F(PhotonTest, SpawnWithTapsStoppedKeepsThePositionAndUsesTwoDraws)
{
    show.timeline.tapsRunning = 0;
    Photon p{123.25f, 64.75f, 0.1f, 999.0f, 1.0f, 0.0f};
    const RandomState before = show.random;
    spawnPhoton(p, show.random, show.timeline.tapsRunning != 0);
    // With taps stopped only two draws are taken. Position stays put, amplitude resets to 1, and
    // the old phase 999 is replaced by one of at most 5.
    EXPECT_EQ(drawsSince(before, show.random), 2);
    EXPECT_EQ(p.x, 123.25f);
    EXPECT_EQ(p.y, 64.75f);
    EXPECT_EQ(p.amplitude, 1.0f);
    EXPECT_LE(p.phase, 5.0f);
}

// Moves longer than a cell go in unit steps, then the remainder; a wall met in either ends
// the move where that step began, reflected and weakened.
TEST_F(PhotonTest, MovesOfSeveralCellsStopAtTheFirstWall)
{
    // At 10 ms per cell, 25 ms is 2.5 cells: steps to 11.5 and 12.5, then 13.0. The wall at column
    // 12 stops the second unit step, at 11.5. With 15 ms the 0.5 remainder from 11.5 reaches 12.0,
    // still column 12, so it also ends at 11.5. A hit multiplies amplitude by 0.7 and the step's
    // decay by 0.99.
    const struct {
        const char* name;
        int32_t dtMs;
        bool wall;  // cell (12, 20) solid, facing -x
        float wantX, wantAmplitude, wantDirX;
    } cases[] = {
        {"two and a half cells over open water", 25, false, 13.0f, 0.99f, 1.0f},
        {"a wall in a unit step: back to where it began", 25, true, 11.5f, 1.0f * 0.7f * 0.99f, -1.0f},
        {"a wall in the remainder step has its full effect", 15, true, 11.5f, 0.7f * 0.99f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Water is reset each case, so one case's wall or photon cannot carry into the next.
        show.water = WaterState{};
        if (c.wall)
            makeSolid(12, 20, -1.0f, 0.0f);
        Photon& p = show.water.photons[0];
        p = Photon{10.5f, 20.5f, 1.0f, 0.0f, 1.0f, 0.0f};
        stepPhotons(show.water, show.random, c.dtMs, show.timeline.tapsRunning != 0);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, 20.5f);
        EXPECT_EQ(p.amplitude, c.wantAmplitude);
        EXPECT_EQ(p.dirX, c.wantDirX);
        EXPECT_EQ(p.dirY, 0.0f);
        // Phase grows by 50 per stepPhotons call whatever the elapsed time, which is why every
        // case expects 50.
        EXPECT_EQ(p.phase, 50.0f);
    }
}

// At 10 ms a move is one cell long: shorter than a cell on both axes it is a single partial
// step, exactly a cell along an axis it is one unit step.
TEST_F(PhotonTest, OneCellMovesAtTenMilliseconds)
{
    // From (11.5, 20.5) at (0.6, 0.8) the move reaches (12.1, 21.3), inside the solid cell (12,
    // 21). From (11.5, 19.5) at (0.6, −0.8) it reaches (12.1, 18.7), which is water.
    const struct {
        const char* name;
        float x, y, dirX, dirY;
        bool wall;  // cell (12, 21) solid, facing -x
        float wantX, wantY, wantAmplitude, wantDirX, wantDirY;
    } cases[] = {
        {"diagonal over water", 10.5f, 20.5f, 0.6f, 0.8f, false, 10.5f + 0.6f, 20.5f + 0.8f, 0.99f, 0.6f, 0.8f},
        {"diagonal into the wall", 11.5f, 20.5f, 0.6f, 0.8f, true, 11.5f, 20.5f, 0.7f * 0.99f, -0.6f, 0.8f},
        {"diagonal beside the wall", 11.5f, 19.5f, 0.6f, -0.8f, true, 11.5f + 0.6f, 19.5f - 0.8f, 0.99f, 0.6f, -0.8f},
        {"a whole cell into the wall", 12.5f, 20.5f, 0.0f, 1.0f, true, 12.5f, 20.5f, 0.7f * 0.99f, 0.0f, 1.0f},
        {"a whole cell back over water", 12.5f, 21.5f, -1.0f, 0.0f, false, 11.5f, 21.5f, 0.99f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show.water = WaterState{};
        if (c.wall)
            makeSolid(12, 21, -1.0f, 0.0f);
        Photon& p = show.water.photons[0];
        p = Photon{c.x, c.y, 1.0f, 0.0f, c.dirX, c.dirY};
        stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
        EXPECT_EQ(p.amplitude, c.wantAmplitude);
        EXPECT_EQ(p.dirX, c.wantDirX);
        EXPECT_EQ(p.dirY, c.wantDirY);
        EXPECT_EQ(p.phase, 50.0f);
    }
}

TEST_F(PhotonTest, ReflectionExamples)
{
    // Reflection is d − 2(d·n)n. (−0.6, 0.8) off (1, 0) becomes (0.6, 0.8). (−1, 0) off (0.707,
    // 0.707) becomes (−1 + 0.999698, 0.999698), since n is not quite unit length.
    const struct { float nx, nz, dx, dy, wantX, wantY, tolerance; } cases[] = {
        {1.0f, 0.0f, -0.6f, 0.8f, 0.6f, 0.8f, 0.0f},
        {0.707f, 0.707f, -1.0f, 0.0f, -0.000302f, 0.999698f, 1e-6f},
        {0.0f, 0.0f, 0.3f, -0.4f, 0.3f, -0.4f, 0.0f},  // a flat face keeps the direction
    };
    for (const auto& c : cases) {
        makeSolid(50, 50, c.nx, c.nz);
        Photon p{50.5f, 50.5f, 1.0f, 0.0f, c.dx, c.dy};
        // On a hit the photon moves to the given point, here (49.5, 48.25), and amplitude drops
        // from 1 to 0.7.
        EXPECT_TRUE(collidePhoton(show.water, p, 49.5f, 48.25f));
        EXPECT_EQ(p.x, 49.5f);
        EXPECT_EQ(p.y, 48.25f);
        EXPECT_EQ(p.amplitude, 0.7f);
        EXPECT_NEAR(p.dirX, c.wantX, c.tolerance);
        EXPECT_NEAR(p.dirY, c.wantY, c.tolerance);
    }
}

TEST_F(PhotonTest, WaterCellAndOutsideTheGridAreNoHits)
{
    Photon water{100.5f, 60.5f, 0.8f, 10.0f, 1.0f, 0.0f};
    const Photon before = water;
    EXPECT_FALSE(collidePhoton(show.water, water, 0.0f, 0.0f));
    EXPECT_EQ(std::memcmp(&water, &before, sizeof water), 0) << "(0, 0) is used only on a hit";

    // Column 288 and row 128 are the first outside the grid. A photon there, or below 0, gets
    // amplitude 0 and keeps its position.
    const struct { float x, y; float amplitude; } cases[] = {
        {-1.5f, 10.0f, 0.0f}, {288.0f, 10.0f, 0.0f}, {10.0f, -1.0f, 0.0f}, {10.0f, 128.0f, 0.0f},
        {-0.5f, 10.0f, 0.8f},  // truncation toward zero keeps (-1, 0) in column 0
    };
    for (const auto& c : cases) {
        Photon p{c.x, c.y, 0.8f, 0.0f, 1.0f, 0.0f};
        EXPECT_FALSE(collidePhoton(show.water, p, 5.0f, 5.0f));
        EXPECT_EQ(p.amplitude, c.amplitude) << c.x << "," << c.y;
        EXPECT_EQ(p.x, c.x);
    }
}

TEST_F(PhotonTest, ZeroElapsedTimeStillTurnsPhaseAndDecays)
{
    Photon& p = show.water.photons[0];
    p = Photon{100.25f, 60.75f, 1.0f, 3.0f, 0.6f, 0.8f};
    // With no elapsed time the photon stays put, but phase still goes 3 → 53 and amplitude 1 →
    // 0.99.
    stepPhotons(show.water, show.random, 0, show.timeline.tapsRunning != 0);
    EXPECT_EQ(p.x, 100.25f);
    EXPECT_EQ(p.y, 60.75f);
    EXPECT_EQ(p.phase, 53.0f);
    EXPECT_EQ(p.amplitude, 0.99f);
}

TEST_F(PhotonTest, SolidOwnCellRespawnsAtATapOrParksAtTheCorner)
{
    // A photon whose own cell is solid is respawned. With taps running it lands in the tap
    // columns: x from 25 up to just under 36.
    makeSolid(100, 60, 1.0f, 0.0f);
    Photon& p = show.water.photons[0];

    p = Photon{100.5f, 60.5f, 0.9f, 7.0f, 1.0f, 0.0f};
    stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
    EXPECT_EQ(p.amplitude, 1.0f);
    EXPECT_GE(p.x, 25.0f);
    EXPECT_LE(p.x, 36.0f);

    // With taps stopped the photon ends at (0, 0) with amplitude 1 and a fresh phase.
    show.timeline.tapsRunning = 0;
    p = Photon{100.5f, 60.5f, 0.9f, 7.0f, 1.0f, 0.0f};
    stepPhotons(show.water, show.random, 10, show.timeline.tapsRunning != 0);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.amplitude, 1.0f);
    EXPECT_LE(p.phase, 5.0f) << "a fresh phase, not the old one plus 50";
}

TEST_F(PhotonTest, RespawnedOnTheHundredAndSixtyFirstStep)
{
    show.timeline.tapsRunning = 0;  // respawn in place, so the photon can be followed
    Photon& p = show.water.photons[0];
    p = Photon{100.5f, 60.5f, 1.0f, 0.0f, 0.0f, 0.0f};
    // Amplitude is 0.99^step: 0.99¹⁶⁰ ≈ 0.2003 is still above 0.2, while 0.99¹⁶¹ ≈ 0.1983 is not.
    // So the respawn comes on step 161.
    for (int step = 1; step <= 160; ++step) {
        stepPhotons(show.water, show.random, 0, show.timeline.tapsRunning != 0);
        ASSERT_EQ(p.phase, 50.0f * step) << "no respawn before step " << step;
    }
    EXPECT_GT(p.amplitude, 0.2f);
    stepPhotons(show.water, show.random, 0, show.timeline.tapsRunning != 0);
    EXPECT_EQ(p.amplitude, 1.0f);
    EXPECT_LE(p.phase, 5.0f);
}

TEST_F(PhotonTest, DecayToExactlyPointTwoCountsAsSpent)
{
    // Find an amplitude whose decay lands exactly on the single-precision 0.2.
    float a = 0.2f / 0.99f;
    // Nudges `a` one float at a time, at most 64 times, until a × 0.99 is exactly 0.2f. Ending on
    // 1.0 then shows that an amplitude of exactly 0.2 counts as spent.
    for (int i = 0; i < 64 && a * 0.99f != 0.2f; ++i)
        a = std::nextafter(a, a * 0.99f < 0.2f ? 1.0f : 0.0f);
    ASSERT_EQ(a * 0.99f, 0.2f);

    show.timeline.tapsRunning = 0;
    Photon& p = show.water.photons[0];
    p = Photon{100.5f, 60.5f, a, 0.0f, 0.0f, 0.0f};
    stepPhotons(show.water, show.random, 0, show.timeline.tapsRunning != 0);
    EXPECT_EQ(p.amplitude, 1.0f);
}

TEST_F(PhotonTest, DepositAddsEveryPhotonAndSkipsCellsOutsideTheGrid)
{
    // All photons but two sit at (−5, −5), outside the grid. If a deposit were not skipped there,
    // it would land in some other cell and make `elsewhere` nonzero.
    for (Photon& p : show.water.photons)
        p = Photon{-5.0f, -5.0f, 1.0f, 90.0f, 0.0f, 0.0f};
    show.water.photons[0] = Photon{7.5f, 3.5f, 0.5f, 90.0f, 0.0f, 0.0f};
    show.water.photons[1] = Photon{7.9f, 3.1f, 0.25f, 30.0f, 0.0f, 0.0f};
    show.water.HeightField[gridIndex(7, 3)] = 1.0f;
    depositPhotons(show.water, scratch.water);
    // Both photons truncate to cell (7, 3) and each adds sinDeg(phase) × amplitude: 1 + 0.5 × sin
    // 90°, then + 0.25 × sin 30°. These are computed in the same order and precision.
    const float once = static_cast<float>(sinDeg(90.0f) * 0.5 + 1.0);
    const float twice = static_cast<float>(sinDeg(30.0f) * 0.25 + once);
    EXPECT_EQ(show.water.HeightField[gridIndex(7, 3)], twice);
    float elsewhere = 0.0f;
    for (int i = 0; i < kGridCells; ++i)
        if (i != gridIndex(7, 3))
            elsewhere += std::abs(show.water.HeightField[i]);
    EXPECT_EQ(elsewhere, 0.0f);
}

TEST_F(PhotonTest, DampingTakesFivePercentOnce)
{
    show.water.HeightField[gridIndex(3, 4)] = 2.0f;
    // Cell (287, 127) is the last one in the grid, so damping must reach the end of the height
    // field.
    show.water.HeightField[gridIndex(287, 127)] = -1.0f;
    dampHeightField(show.water);
    EXPECT_EQ(show.water.HeightField[gridIndex(3, 4)], 2.0f * 0.95f);
    EXPECT_EQ(show.water.HeightField[gridIndex(287, 127)], -0.95f);
}

TEST_F(PhotonTest, PhotonsNeverLeaveAClosedShore)
{
    // Border solid, as every rebuilt map has it; many frames of mixed lengths.
    for (int c = 0; c < kGridColumns; ++c) {
        makeSolid(c, 0, 0.0f, 1.0f);
        makeSolid(c, kGridRows - 1, 0.0f, -1.0f);
    }
    for (int r = 0; r < kGridRows; ++r) {
        makeSolid(0, r, 1.0f, 0.0f);
        makeSolid(kGridColumns - 1, r, -1.0f, 0.0f);
    }
    for (Photon& p : show.water.photons)
        spawnPhoton(p, show.random, show.timeline.tapsRunning != 0);
    const int frames[] = {10, 10, 37, 100, 3, 250, 10};
    for (int round = 0; round < 20; ++round) {
        for (int dt : frames) {
            stepPhotons(show.water, show.random, dt, show.timeline.tapsRunning != 0);
            for (const Photon& p : show.water.photons) {
                ASSERT_GE(truncToInt(p.x), 1);
                ASSERT_LE(truncToInt(p.x), kGridColumns - 2);
                ASSERT_GE(truncToInt(p.y), 1);
                ASSERT_LE(truncToInt(p.y), kGridRows - 2);
            }
        }
    }
}

} // namespace
