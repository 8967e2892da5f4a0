#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "mesh_blob.h"
#include "scene/scene.h"
#include "show/media.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"
#include "water/shoreline.h"

namespace {

std::vector<std::string> sentCommands;

int recordCommand(const char* command)
{
    sentCommands.emplace_back(command);
    return 0;
}

const std::vector<std::string> kDrainRequest{"open \"tubdrain.mp3\" alias mympg", "play mympg"};

// The collision map the tub gives at one level.
std::vector<uint8_t> mapAt(float level)
{
    rebuildCollisionMapFor(syntheticTub(), level);
    return {CollisionMap, CollisionMap + kGridCells};
}

std::vector<uint8_t> currentMap()
{
    return {CollisionMap, CollisionMap + kGridCells};
}

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetTimeline();
        resetWaterGrid();
        resetScroller();
        savedBath = bathMesh[0];
        bathMesh[0] = const_cast<Mesh*>(&syntheticTub());
        sentCommands.clear();
        previousHandler = setMediaCommandHandler(recordCommand);
    }
    void TearDown() override
    {
        setMediaCommandHandler(previousHandler);
        bathMesh[0] = savedBath;
        resetTimeline();
        resetWaterGrid();
    }

    Mesh* savedBath = nullptr;
    MediaCommandHandler previousHandler = nullptr;
};

struct TimeCase {
    uint32_t showTime;
    float level;    // expected waterLevel afterwards
    bool draining;  // drain requested and taps stopped
};

TEST_F(TimelineTest, LevelTapsAndRequestsAtThePhaseBoundaries)
{
    const float untouched = 2.75f;
    const TimeCase cases[] = {
        {0, 1.65f, false},
        {71500, 2.925f, false},  // half way up
        {142999, 4.1999817f, false},
        {143000, 4.1999998f, true},
        {175500, 2.925f, true},  // half way down
        {207999, 1.650039f, true},
        {208000, untouched, false},
        {4000000000u, untouched, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.showTime);
        resetTimeline();
        sentCommands.clear();
        showTime = k.showTime;
        waterLevel = untouched;
        advanceShow(3.0f, 10);
        EXPECT_FLOAT_EQ(waterLevel, k.level);
        EXPECT_EQ(tapsRunning, k.draining ? 0 : 1);
        EXPECT_EQ(sentCommands, k.draining ? kDrainRequest : std::vector<std::string>{});
        EXPECT_EQ(showTime, k.showTime + 10u);
    }
}

TEST_F(TimelineTest, FirstFrameGivesTheLowLevelWhateverItsLength)
{
    for (int32_t dt : {0, 10, 5000}) {
        resetTimeline();
        advanceShow(4.0f, dt);
        EXPECT_EQ(waterLevel, 1.65f) << dt;
        EXPECT_EQ(showTime, static_cast<uint32_t>(dt));
    }
}

TEST_F(TimelineTest, DrainRequestIsRepeatedOnEveryDrainingFrame)
{
    showTime = 150000;
    advanceShow(waterLevel, 10);
    advanceShow(waterLevel, 10);
    const std::vector<std::string> twice{kDrainRequest[0], kDrainRequest[1], kDrainRequest[0],
                                         kDrainRequest[1]};
    EXPECT_EQ(sentCommands, twice);
}

TEST_F(TimelineTest, SeventySecondFrameSkipsTheDrain)
{
    showTime = 142000;
    advanceShow(waterLevel, 70000);
    const float lastFilling = waterLevel;
    EXPECT_NEAR(lastFilling, 1.65 + 142000 * 2.55 / 143000, 1e-5);
    EXPECT_EQ(showTime, 212000u);
    for (int frame = 0; frame < 3; ++frame)
        advanceShow(waterLevel, 10);
    EXPECT_TRUE(sentCommands.empty());
    EXPECT_EQ(tapsRunning, 1);
    EXPECT_EQ(waterLevel, lastFilling);
}

TEST_F(TimelineTest, TimePastTwoToTheThirtyFirstCountsAsAfterTheDrain)
{
    // Read as a signed number this would be negative, below 143000: filling again.
    showTime = 0x80000010u;
    waterLevel = 1.6504f;
    advanceShow(waterLevel, 10);
    EXPECT_EQ(waterLevel, 1.6504f);
    EXPECT_EQ(tapsRunning, 1);
    EXPECT_TRUE(sentCommands.empty());
    EXPECT_EQ(showTime, 0x8000001Au);
}

TEST_F(TimelineTest, ShowTimeWrapsAroundInThirtyTwoBits)
{
    showTime = 0xFFFFFFF0u;
    advanceShow(waterLevel, 0x20);
    EXPECT_EQ(showTime, 0x10u);
}

TEST_F(TimelineTest, DrainAtTheEndOfTheShowRestsJustAboveTheLowLevel)
{
    // 10 ms frames from the start: the last draining frame is t = 207990.
    while (showTime < 208000u)
        advanceShow(waterLevel, 10);
    EXPECT_GT(waterLevel, 1.65f);
    EXPECT_LT(waterLevel, 1.6504f);
    EXPECT_EQ(tapsRunning, 0);
    const float rested = waterLevel;
    sentCommands.clear();
    advanceShow(waterLevel, 10);
    EXPECT_EQ(waterLevel, rested);
    EXPECT_TRUE(sentCommands.empty());
}

TEST_F(TimelineTest, MapIsBuiltAtTheLevelPassedInNotTheNewOne)
{
    const std::vector<uint8_t> at4 = mapAt(4.0f);
    const std::vector<uint8_t> at165 = mapAt(1.65f);
    ASSERT_NE(at4, at165);

    resetTimeline();
    fillBytes(CollisionMap, 0, sizeof CollisionMap);
    advanceShow(waterLevel, 10);
    EXPECT_EQ(waterLevel, 1.65f);
    EXPECT_EQ(currentMap(), at4);

    // Next frame: built at 1.65, the level the previous frame set.
    advanceShow(waterLevel, 10);
    EXPECT_EQ(currentMap(), at165);
}

TEST_F(TimelineTest, MapFollowsTheBathVariant)
{
    MeshBlobBuilder none;  // a "bath" whose faces all lie far below the water
    const int32_t a = none.addVertex(-1, 0, -1), b = none.addVertex(1, 0, -1),
                  c = none.addVertex(1, 0, 1), d = none.addVertex(-1, 0, 1);
    none.addQuad(a, b, c, d);
    bathMesh[1] = const_cast<Mesh*>(&none.build());
    bathVariant = 1;
    advanceShow(3.0f, 10);
    // No shoreline: the fill from (1, 1) reaches everything.
    for (int i = 0; i < kGridCells; ++i)
        ASSERT_EQ(CollisionMap[i], 1) << i;
    bathVariant = 0;
    bathMesh[1] = nullptr;
}

class FrameStepShowTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        resetPhotons();
        sceneReady.store(true);
    }
    void TearDown() override
    {
        sceneReady.store(false);
        resetPhotons();
        TimelineTest::TearDown();
    }
};

TEST_F(FrameStepShowTest, FirstFrameBuildsTheMapAtFourWhileTheLevelBecomesLow)
{
    const std::vector<uint8_t> at4 = mapAt(4.0f);
    ASSERT_NE(at4, mapAt(1.65f));
    fillBytes(CollisionMap, 0, sizeof CollisionMap);

    bool drawn = false;
    FrameTarget target;
    target.user = &drawn;
    target.draw = [](void* user) {
        // What the drawing sees: the updated level over the map of the level before.
        *static_cast<bool*>(user) = true;
        EXPECT_EQ(waterLevel, 1.65f);
    };
    frameStep(target, 10);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(waterLevel, 1.65f);
    EXPECT_EQ(showTime, 10u);
    EXPECT_EQ(currentMap(), at4);
}

} // namespace
