// The show's clock: the level, the taps and the drain cue at the phase boundaries, long frames,
// wrap-around, and the collision map each frame builds from the level it began with.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "show/frame_step.h"
#include "mesh_blob.h"
#include "scene/scene.h"
#include "show/sound_cue.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"
#include "water/photons.h"
#include "water/shoreline.h"

namespace {

// The cues the timeline gave, none left out.
std::vector<SoundCue> sentCues;

const std::vector<SoundCue> kDrainCue{SoundCue::drain};

class TimelineTest : public ShowTest {
protected:
    void SetUp() override
    {
        show.scene.bathMesh[0] = syntheticTub();
        sentCues.clear();
    }

    void advance(int32_t dtMs)
    {
        const SoundCue cue = advanceShow(show.timeline, dtMs);
        if (cue != SoundCue::none)
            sentCues.push_back(cue);
    }

    // The collision map the tub gives at one level.
    std::vector<uint8_t> mapAt(float level)
    {
        rebuildCollisionMap(show.water, scratch.water, syntheticTub(), level);
        return currentMap();
    }

    std::vector<uint8_t> currentMap() const
    {
        return {show.water.CollisionMap, show.water.CollisionMap + kGridCells};
    }
};

struct TimeCase {
    uint32_t showTime;
    float level;    // expected show.timeline.waterLevel afterwards
    bool draining;  // taps stopped, and the drain cued in the frame that stops them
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
        show.timeline = TimelineState{};
        sentCues.clear();
        show.timeline.showTime = k.showTime;
        show.timeline.waterLevel = untouched;
        advance(10);
        EXPECT_FLOAT_EQ(show.timeline.waterLevel, k.level);
        EXPECT_EQ(show.timeline.tapsRunning, k.draining ? 0 : 1);
        EXPECT_EQ(sentCues, k.draining ? kDrainCue : std::vector<SoundCue>{});
        EXPECT_EQ(show.timeline.showTime, k.showTime + 10u);
    }
}

TEST_F(TimelineTest, FirstFrameGivesTheLowLevelWhateverItsLength)
{
    for (int32_t dt : {0, 10, 5000}) {
        show.timeline = TimelineState{};
        advance(dt);
        EXPECT_EQ(show.timeline.waterLevel, 1.65f) << dt;
        EXPECT_EQ(show.timeline.showTime, static_cast<uint32_t>(dt));
    }
}

TEST_F(TimelineTest, DrainIsCuedOnceInTheFrameThatStopsTheTaps)
{
    show.timeline.showTime = 142990;
    for (int frame = 0; frame < 50; ++frame) {
        advance(10);
        EXPECT_EQ(sentCues.size(), frame == 0 ? 0u : 1u) << "frame " << frame;
    }
    EXPECT_EQ(sentCues, kDrainCue);
}

TEST_F(TimelineTest, SeventySecondFrameSkipsTheDrain)
{
    show.timeline.showTime = 142000;
    advance(70000);
    const float lastFilling = show.timeline.waterLevel;
    EXPECT_NEAR(lastFilling, 1.65 + 142000 * 2.55 / 143000, 1e-5);
    EXPECT_EQ(show.timeline.showTime, 212000u);
    for (int frame = 0; frame < 3; ++frame)
        advance(10);
    EXPECT_TRUE(sentCues.empty());
    EXPECT_EQ(show.timeline.tapsRunning, 1);
    EXPECT_EQ(show.timeline.waterLevel, lastFilling);
}

TEST_F(TimelineTest, TimePastTwoToTheThirtyFirstCountsAsAfterTheDrain)
{
    // Read as a signed number this would be negative, below 143000: filling again.
    show.timeline.showTime = 0x80000010u;
    show.timeline.waterLevel = 1.6504f;
    advance(10);
    EXPECT_EQ(show.timeline.waterLevel, 1.6504f);
    EXPECT_EQ(show.timeline.tapsRunning, 1);
    EXPECT_TRUE(sentCues.empty());
    EXPECT_EQ(show.timeline.showTime, 0x8000001Au);
}

TEST_F(TimelineTest, ShowTimeWrapsAroundInThirtyTwoBits)
{
    show.timeline.showTime = 0xFFFFFFF0u;
    advance(0x20);
    EXPECT_EQ(show.timeline.showTime, 0x10u);
}

TEST_F(TimelineTest, DrainAtTheEndOfTheShowRestsJustAboveTheLowLevel)
{
    // 10 ms frames from the start: the last draining frame is t = 207990.
    while (show.timeline.showTime < 208000u)
        advance(10);
    EXPECT_GT(show.timeline.waterLevel, 1.65f);
    EXPECT_LT(show.timeline.waterLevel, 1.6504f);
    EXPECT_EQ(show.timeline.tapsRunning, 0);
    const float rested = show.timeline.waterLevel;
    sentCues.clear();
    advance(10);
    EXPECT_EQ(show.timeline.waterLevel, rested);
    EXPECT_TRUE(sentCues.empty());
}

class FrameStepShowTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        show.sceneReady = true;
    }
};

TEST_F(FrameStepShowTest, MapIsBuiltAtTheLevelTheFrameBeganWith)
{
    const std::vector<uint8_t> at4 = mapAt(4.0f);
    const std::vector<uint8_t> at165 = mapAt(1.65f);
    ASSERT_NE(at4, at165);

    show.timeline = TimelineState{};
    fillBytes(show.water.CollisionMap, 0, sizeof show.water.CollisionMap);
    step(10);
    EXPECT_EQ(show.timeline.waterLevel, 1.65f);
    EXPECT_EQ(currentMap(), at4);

    // Next frame: built at 1.65, the level the previous frame set.
    step(10);
    EXPECT_EQ(currentMap(), at165);
}

TEST_F(FrameStepShowTest, TheFrameThatStartsTheDrainCarriesItsCueAndNoOtherFrameDoes)
{
    show.timeline.showTime = 142990;
    EXPECT_EQ(step(10).cue, SoundCue::none);
    EXPECT_EQ(step(10).cue, SoundCue::drain);
    EXPECT_EQ(step(10).cue, SoundCue::none);
}

TEST_F(FrameStepShowTest, MapFollowsTheBathVariant)
{
    MeshBlobBuilder none;  // a "bath" whose faces all lie far below the water
    const int32_t a = none.addVertex(-1, 0, -1), b = none.addVertex(1, 0, -1),
                  c = none.addVertex(1, 0, 1), d = none.addVertex(-1, 0, 1);
    none.addQuad(a, b, c, d);
    show.scene.bathMesh[1] = none.build();
    show.bathVariant = 1;
    step(10);
    // No shoreline: the fill from (1, 1) reaches everything.
    for (int i = 0; i < kGridCells; ++i)
        ASSERT_EQ(show.water.CollisionMap[i], 1) << i;
}

TEST_F(FrameStepShowTest, FirstFrameBuildsTheMapAtFourWhileTheLevelBecomesLow)
{
    const std::vector<uint8_t> at4 = mapAt(4.0f);
    ASSERT_NE(at4, mapAt(1.65f));
    fillBytes(show.water.CollisionMap, 0, sizeof show.water.CollisionMap);

    // What the drawing sees: the updated level over the map of the level before.
    const FrameResult frame = step(10);
    EXPECT_EQ(frame.view.waterLevel, 1.65f);
    EXPECT_EQ(show.timeline.waterLevel, 1.65f);
    EXPECT_EQ(show.timeline.showTime, 10u);
    EXPECT_EQ(currentMap(), at4);
}

} // namespace
