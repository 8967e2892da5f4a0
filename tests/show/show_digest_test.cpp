// The whole show, run state-only as the capture tool's --dump-state runs it, against the
// digests of snapshots taken from the demo as drawn: every listed frame must match to the bit.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "show/frame_step.h"
#include "show/show_start.h"
#include "capture_options.h"
#include "snapshot_files.h"
#include "test_show.h"

namespace {

// 64-bit FNV-1a over a snapshot's bytes.
uint64_t fnv1a(const uint8_t* bytes, size_t count)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (size_t i = 0; i < count; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3u;
    return h;
}

struct DigestRun {
    uint32_t seed = 0;
    std::string dts;
    std::map<uint32_t, uint64_t> digests;  // frame -> digest
    uint32_t endFrame = 0;                 // the frame whose end code stopped the show; 0: not listed
};

std::vector<DigestRun> readTable()
{
    std::vector<DigestRun> runs;
    std::ifstream in(KABRINO_SHOW_DIGESTS);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        DigestRun key;
        std::string frame, value;
        fields >> key.seed >> key.dts >> frame >> value;
        auto run = std::find_if(runs.begin(), runs.end(), [&key](const DigestRun& r) {
            return r.seed == key.seed && r.dts == key.dts;
        });
        if (run == runs.end())
            run = runs.insert(runs.end(), key);
        if (frame == "end")
            run->endFrame = static_cast<uint32_t>(std::stoul(value));
        else
            run->digests[static_cast<uint32_t>(std::stoul(frame))] = std::stoull(value, nullptr, 16);
    }
    return runs;
}

std::vector<int32_t> frameTimes(const std::string& list)
{
    std::vector<int32_t> times;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        times.push_back(std::stoi(item));
    return times;
}

class ShowDigests : public ShowTest {};

TEST_F(ShowDigests, StateOnlyRunsMatchTheDrawnShowFrameByFrame)
{
    const std::vector<DigestRun> runs = readTable();
    ASSERT_FALSE(runs.empty()) << "no digest table at " << KABRINO_SHOW_DIGESTS;
    static uint8_t snapshot[kStateSnapshotBytes];
    for (const DigestRun& run : runs) {
        SCOPED_TRACE("seed " + std::to_string(run.seed) + " dt " + run.dts);
        CaptureOptions options;
        options.frameTimes = frameTimes(run.dts);
        startShow(show, run.seed);
        ASSERT_FALSE(run.digests.empty());
        const uint32_t last = std::max(run.digests.rbegin()->first, run.endFrame);
        int checked = 0;
        uint32_t ended = 0;
        for (uint32_t frame = 0; frame <= last; ++frame) {
            if (frame > 0 && frameStep(show, scratch, frameTimeOf(options, frame)).ended) {
                ended = frame;
                break;
            }
            const auto listed = run.digests.find(frame);
            if (listed == run.digests.end())
                continue;
            encodeStateSnapshot(show, frame, snapshot);
            ASSERT_EQ(fnv1a(snapshot, sizeof snapshot), listed->second) << "frame " << frame;
            ++checked;
        }
        EXPECT_EQ(checked, static_cast<int>(run.digests.size()));
        EXPECT_EQ(ended, run.endFrame) << "the end code's frame";
    }
}

// The digests follow uneven frame times only part of the way; the rest of that show must
// still run to the scroll text's end code, at about the show time the even run ends at: the
// text moves and pauses by milliseconds, and only where its steps, pauses and end fall on
// frame boundaries (frames of up to 100 ms here) can the end move by a few frames' time.
TEST_F(ShowDigests, UnevenFrameTimesRunToTheEndCodeAtTheSameShowTime)
{
    constexpr uint32_t kEvenEndMs = 233380;  // seed 1 at 10 ms ends in frame 23338
    constexpr uint32_t kOffByAtMostMs = 500;
    CaptureOptions options;
    options.frameTimes = {7, 13, 25, 3, 100};
    startShow(show, 7);
    uint32_t ended = 0;
    for (uint32_t frame = 1; frame <= 100000 && ended == 0; ++frame) {
        if (frameStep(show, scratch, frameTimeOf(options, frame)).ended)
            ended = frame;
    }
    ASSERT_NE(ended, 0u) << "no end code within 100000 frames";
    EXPECT_TRUE(show.showEnded);
    EXPECT_GE(show.timeline.showTime, kEvenEndMs - kOffByAtMostMs) << "ended in frame " << ended;
    EXPECT_LE(show.timeline.showTime, kEvenEndMs + kOffByAtMostMs) << "ended in frame " << ended;
}

}  // namespace
