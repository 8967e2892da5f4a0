// The sound tests' ears on made-up recordings whose faults are known: each fault is seen
// where it was put, and a faithful recording shows none.
#include "audio_match.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr long kRate = 44100;

// Three seconds of something like music that never repeats: filtered noise under two
// gliding tones, with a silent fifth of a second at 2.2 s.
Sound reference()
{
    Sound sound;
    sound.rate = kRate;
    sound.channels = 2;
    uint32_t seed = 12345;
    double low = 0;
    for (int i = 0; i < 3 * kRate; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
        low += 0.2 * (noise - low);
        const double t = static_cast<double>(i) / kRate;
        double left = 6000 * low + 3000 * std::sin(2 * M_PI * (220 + 40 * t) * t);
        double right = 6000 * low + 3000 * std::sin(2 * M_PI * (330 - 30 * t) * t);
        if (t >= 2.2 && t < 2.4)
            left = right = 0;
        sound.samples.push_back(static_cast<int16_t>(std::lround(left)));
        sound.samples.push_back(static_cast<int16_t>(std::lround(right)));
    }
    return sound;
}

size_t frames(double seconds)
{
    return static_cast<size_t>(seconds * kRate + 0.5);
}

// A recording made of pieces: stretches of the reference, silence, noise.
struct Recording {
    const Sound& ref;
    Sound sound;

    explicit Recording(const Sound& r) : ref(r)
    {
        sound.rate = r.rate;
        sound.channels = r.channels;
    }
    Recording& play(double from, double to)
    {
        sound.samples.insert(sound.samples.end(), ref.samples.begin() + static_cast<long>(2 * frames(from)),
                             ref.samples.begin() + static_cast<long>(2 * frames(to)));
        return *this;
    }
    Recording& silence(double seconds)
    {
        sound.samples.insert(sound.samples.end(), 2 * frames(seconds), 0);
        return *this;
    }
    Recording& noise(double seconds)
    {
        uint32_t seed = 99;
        for (size_t i = 0; i < 2 * frames(seconds); ++i) {
            seed = seed * 1103515245u + 12345u;
            sound.samples.push_back(static_cast<int16_t>(static_cast<int>(seed >> 16) % 8000 - 4000));
        }
        return *this;
    }
    Recording& scale(double factor)
    {
        for (int16_t& s : sound.samples)
            s = static_cast<int16_t>(std::lround(s * factor));
        return *this;
    }
};

struct Case {
    std::string name;
    std::function<void(Recording&)> make;
    double lead;  // where the reference starts in the recording
    size_t silentGaps;
    size_t garbledGaps;
    double gapMs;  // all gaps together
    size_t jumps;
    double jumpMs;  // the first one's
    int restarts;
    double levelDb;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FollowCase : public ::testing::TestWithParam<Case> {};

TEST_P(FollowCase, SeesWhatWasPut)
{
    const Case& c = GetParam();
    const Sound ref = reference();
    Recording recording(ref);
    c.make(recording);
    const Sound& rec = recording.sound;

    // Found by the reference's opening moment, as the sound tests find the song.
    const std::vector<Match> starts = findAll(rec, 0, rec.frames(), ref, 0, frames(0.1), 0.95);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front().frame, frames(c.lead));

    const Follow f = follow(rec, starts.front().frame, ref, 0, ref.frames());
    EXPECT_FALSE(f.lost);
    EXPECT_EQ(f.referenceEnd, ref.frames()) << "followed to its end";
    size_t silent = 0;
    for (const Gap& gap : f.gaps)
        silent += gap.silent ? 1 : 0;
    EXPECT_EQ(silent, c.silentGaps);
    EXPECT_EQ(f.gaps.size() - silent, c.garbledGaps);
    EXPECT_NEAR(1000.0 * static_cast<double>(f.gapFrames()) / kRate, c.gapMs, 3.0);
    ASSERT_EQ(f.jumps.size(), c.jumps);
    if (c.jumps > 0) {
        EXPECT_NEAR(1000.0 * static_cast<double>(f.jumps.front().by) / kRate, c.jumpMs, 1.0);
    }
    EXPECT_EQ(f.restarts(), c.restarts);
    EXPECT_GT(f.correlation(), 0.9999);
    EXPECT_NEAR(f.levelDb(), c.levelDb, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, FollowCase,
    ::testing::Values(
        Case{"faithful", [](Recording& r) { r.silence(0.5).play(0, 3); }, 0.5, 0, 0, 0, 0, 0, 0, 0},
        // A dropout: the sound server played silence, then went on where it was.
        Case{"dropout", [](Recording& r) { r.play(0, 1).silence(0.05).play(1, 3); }, 0, 1, 0, 50, 0, 0, 0, 0},
        // A piece lost: the recording goes on 100 ms further on.
        Case{"skip", [](Recording& r) { r.play(0, 1).play(1.1, 3); }, 0, 0, 0, 0, 1, 100, 0, 0},
        // A piece garbled in place: the rest where it belongs.
        Case{"garbled", [](Recording& r) { r.play(0, 1).noise(0.04).play(1.04, 3); }, 0, 0, 1, 40, 0, 0, 0, 0},
        // Started over from the beginning, as a repeated play would.
        Case{"restart", [](Recording& r) { r.play(0, 1.5).play(0, 3); }, 0, 0, 0, 0, 1, -1500, 1, 0},
        Case{"quieter", [](Recording& r) { r.play(0, 3).scale(std::pow(10.0, -0.5 / 20)); }, 0, 0, 0, 0, 0, 0, 0,
             -0.5}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(FindAll, FindsEachStartOnce)
{
    const Sound ref = reference();
    Recording recording(ref);
    recording.play(0, 1).silence(0.3).play(0, 2);
    const std::vector<Match> starts =
        findAll(recording.sound, 0, recording.sound.frames(), ref, 0, frames(0.1), 0.95);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].frame, 0u);
    EXPECT_EQ(starts[1].frame, frames(1.3));
    EXPECT_GT(starts[1].correlation, 0.9999);
}

TEST(FindAll, FindsNothingInNoise)
{
    const Sound ref = reference();
    Recording recording(ref);
    recording.noise(2);
    EXPECT_TRUE(findAll(recording.sound, 0, recording.sound.frames(), ref, 0, frames(0.1), 0.95).empty());
}

TEST(LongestSilence, MeasuresTheLongestQuietRunInTheStretch)
{
    const Sound ref = reference();
    Recording recording(ref);
    // Noise and sound around two silent runs; the reference's own pause (0.2 s at 2.2 s) is
    // outside the stretch asked about.
    recording.play(0, 1).silence(0.1).noise(0.5).silence(0.3).play(1, 3);
    const Sound& sound = recording.sound;
    EXPECT_EQ(longestSilence(sound, 0, frames(2)), frames(0.3));
    EXPECT_EQ(longestSilence(sound, 0, frames(1.5)), frames(0.1));
    EXPECT_EQ(longestSilence(sound, 0, frames(0.9)), 0u);
    EXPECT_EQ(longestSilence(sound, frames(1.95), sound.frames() + 100), frames(0.2));
}

}  // namespace
