// The music the build composes (build/music), read back the way the demo reads it: both files
// decode with the demo's own MP3 reader to the length they were made for, stereo at 44.1 kHz,
// unclipped; the song keeps its loudness and peak figures and follows the show's cues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drain.h"
#include "platform/sdl/mp3_stream.h"
#include "song.h"

namespace {

const std::string kMusicDir = KABRINO_MUSIC_DIR;

struct Decoded {
    long rate = 0;
    int channels = 0;
    bool finished = false;
    std::vector<int16_t> samples;  // interleaved
    size_t clipped = 0;            // samples at full scale

    size_t frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }

    // Level in dBFS (RMS over both sides) between two times in seconds.
    double levelDb(double from, double to) const
    {
        const size_t first = static_cast<size_t>(from * static_cast<double>(rate));
        const size_t last = std::min(frames(), static_cast<size_t>(to * static_cast<double>(rate)));
        double sum = 0.0;
        size_t count = 0;
        for (size_t i = first * 2; i < last * 2; ++i, ++count)
            sum += static_cast<double>(samples[i]) * samples[i];
        const double rms = count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count)) / 32768.0;
        return 20.0 * std::log10(std::max(rms, 1e-9));
    }
};

Decoded decode(const std::string& name)
{
    Decoded d;
    Mp3Stream stream;
    if (!stream.open((kMusicDir + "/" + name).c_str()))
        return d;
    std::vector<int16_t> buffer(8192);
    for (int step = 0; step < 1000000 && !stream.finished() && !stream.failed(); ++step) {
        const size_t got = stream.read(buffer.data(), buffer.size());
        for (size_t i = 0; i < got; ++i)
            if (buffer[i] >= 32767 || buffer[i] <= -32768)
                ++d.clipped;
        d.samples.insert(d.samples.end(), buffer.begin(), buffer.begin() + static_cast<long>(got));
    }
    d.rate = stream.rate();
    d.channels = stream.channels();
    d.finished = stream.finished();
    return d;
}

const Decoded& song()
{
    static const Decoded decoded = decode("rubberduckie.mp3");
    return decoded;
}

const Decoded& drain()
{
    static const Decoded decoded = decode("tubdrain.mp3");
    return decoded;
}

struct FileCase {
    const char* name;
    const Decoded& (*decoded)();
    double seconds;      // what the generator was asked for
    double showNeedsAtLeast;  // seconds of the show it has to cover
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class MusicFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(MusicFile, DecodesToItsWholeLengthInStereoUnclipped)
{
    const FileCase& c = GetParam();
    const Decoded& d = c.decoded();
    ASSERT_TRUE(d.finished) << c.name << " did not decode to its end";
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 2);
    // The encoder's info frame tells the reader to drop its padding: exactly the samples made.
    EXPECT_EQ(d.frames(), static_cast<size_t>(c.seconds * 44100.0));
    EXPECT_GE(static_cast<double>(d.frames()) / 44100.0, c.showNeedsAtLeast);
    EXPECT_EQ(d.clipped, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Music, MusicFile,
    ::testing::Values(FileCase{"rubberduckie.mp3", song, kSongSeconds, 143.0},   // until the drain
                      FileCase{"tubdrain.mp3", drain, kDrainSeconds, 92.0}),    // until the end code
    [](const ::testing::TestParamInfo<FileCase>& info) {
        return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

// What ffmpeg prints for a file run through the given audio filters.
std::string ffmpegReport(const std::string& name, const std::string& input, const std::string& filters)
{
    const std::string command = "ffmpeg -nostdin -hide_banner " + input + " -i \"" + kMusicDir + "/" + name
        + "\" -af " + filters + " -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char line[512];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr)
        output += line;
    if (pipe != nullptr)
        pclose(pipe);
    return output;
}

// ffmpeg's EBU R128 meter: integrated loudness, loudness range, true peak and the loudest
// short-term (3 s) loudness of a file.
struct Meter {
    double integrated = 0.0;
    double range = 0.0;
    double truePeak = 0.0;
    double loudestShortTerm = -200.0;
    bool read = false;
};

Meter measure(const std::string& name)
{
    const std::string output = ffmpegReport(name, "", "ebur128=peak=true");
    Meter m;
    const size_t summary = output.rfind("Summary:");
    if (summary == std::string::npos)
        return m;
    for (size_t at = output.find(" S:"); at < summary; at = output.find(" S:", at + 3))
        m.loudestShortTerm = std::max(m.loudestShortTerm, std::atof(output.c_str() + at + 3));
    const size_t lra = output.find("LRA:", summary);
    if (lra != std::string::npos)
        m.range = std::atof(output.c_str() + lra + 4);
    const size_t i = output.find("I:", summary);
    const size_t peak = output.find("True peak:", summary);
    const size_t value = peak == std::string::npos ? peak : output.find("Peak:", peak + 5);
    if (i == std::string::npos || value == std::string::npos)
        return m;
    m.integrated = std::atof(output.c_str() + i + 2);
    m.truePeak = std::atof(output.c_str() + value + 5);
    m.read = true;
    return m;
}

TEST(MusicLoudness, TheSongSitsAtSixteenLufsWithItsTruePeakUnderMinusOne)
{
    const Meter m = measure("rubberduckie.mp3");
    ASSERT_TRUE(m.read);
    EXPECT_NEAR(m.integrated, -16.0, 0.5);
    EXPECT_LT(m.truePeak, -1.0);
}

TEST(MusicLoudness, TheDrainSoundKeepsItsTruePeakUnderMinusOne)
{
    const Meter m = measure("tubdrain.mp3");
    ASSERT_TRUE(m.read);
    EXPECT_LT(m.truePeak, -1.0);
    EXPECT_GT(m.integrated, -24.0);  // heard, a little under the song
}

// Mean level in dB of a stretch of a file, through extra filters before the meter.
double meanVolume(const std::string& name, double from, double seconds, const std::string& filters)
{
    const std::string output = ffmpegReport(name, "-ss " + std::to_string(from) + " -t " + std::to_string(seconds),
                                            filters + (filters.empty() ? "" : ",") + "volumedetect");
    const size_t at = output.rfind("mean_volume:");
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 12);
}

// Mixed like a demo's song: it moves (quiet parts and loud ones), the tune speaks in the
// presence band, and it is wide without losing its middle.
TEST(MusicMix, TheSongHasALoudnessRangeOfSixLuAtLeast)
{
    const Meter m = measure("rubberduckie.mp3");
    ASSERT_TRUE(m.read);
    EXPECT_GE(m.range, 6.0);
}

TEST(MusicMix, TheTuneIsBrightInThePresenceBand)
{
    // 2 to 6 kHz with steep edges (they take about 2 dB of the band): no more than about 12 dB
    // under the whole.
    const double whole = meanVolume("rubberduckie.mp3", 9.0, 98.0, "");
    const double presence = meanVolume("rubberduckie.mp3", 9.0, 98.0,
                                       "highpass=f=2000,highpass=f=2000,lowpass=f=6000,lowpass=f=6000");
    ASSERT_LT(whole, 0.0);
    EXPECT_GT(presence, whole - 14.5);
}

TEST(MusicMix, TheTuneIsWideButNotHollow)
{
    const Decoded& d = song();
    ASSERT_TRUE(d.finished);
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = 9 * 44100; i < 107 * 44100 && i < d.frames(); ++i) {
        const double l = d.samples[2 * i], r = d.samples[2 * i + 1];
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    const double correlation = lr / std::sqrt(ll * rr);
    EXPECT_GE(correlation, 0.6);
    EXPECT_LE(correlation, 0.8);
}

// The intro builds into the tune, and the last chord dies away before the drain takes over;
// the drain then never gets louder than the song's loudest part.
TEST(MusicCues, TheIntroBuildsAndTheSongEndsBeforeTheDrain)
{
    const Decoded& d = song();
    ASSERT_TRUE(d.finished);
    EXPECT_LT(d.levelDb(0.5, 4.0), d.levelDb(5.0, 8.5));
    EXPECT_LT(d.levelDb(0.5, 8.5), d.levelDb(75.0, 92.0) - 4.0);
    EXPECT_LT(d.levelDb(142.8, 143.0), d.levelDb(130.0, 138.0) - 20.0);
    const Meter songMeter = measure("rubberduckie.mp3");
    const Meter drainMeter = measure("tubdrain.mp3");
    ASSERT_TRUE(songMeter.read && drainMeter.read);
    EXPECT_LE(drainMeter.loudestShortTerm, songMeter.loudestShortTerm);
}

// The song turns where the show does: it goes quiet for "listen... just the water" (107 s to
// 114 s) and is still playing when the drain takes over at 143 s.
TEST(MusicCues, TheSongHushesForTheStillWaterAndPlaysOnToTheDrain)
{
    const Decoded& d = song();
    ASSERT_TRUE(d.finished);
    const double before = d.levelDb(100.0, 106.0);
    const double still = d.levelDb(108.0, 113.5);
    const double after = d.levelDb(118.0, 124.0);
    EXPECT_LT(still, before - 8.0);
    EXPECT_LT(still, after - 8.0);
    EXPECT_GT(d.levelDb(141.5, 143.0), -40.0);
    EXPECT_GT(d.levelDb(0.5, 3.0), -40.0);  // from the first moment of the show
}

// The drain gurgles while the bath empties (65 s), ends in its loudest moment, the slurp, and
// leaves only drops.
TEST(MusicCues, TheDrainGurglesThenSlurpsThenDrips)
{
    const Decoded& d = drain();
    ASSERT_TRUE(d.finished);
    const double gurgling = d.levelDb(20.0, 50.0);
    const double slurp = d.levelDb(kDrainSlurpEnd - 1.5, kDrainSlurpEnd);
    const double drops = d.levelDb(kDrainSlurpEnd + 8.0, kDrainSeconds);
    EXPECT_GT(gurgling, -40.0);
    EXPECT_GT(slurp, gurgling);
    EXPECT_LT(drops, gurgling - 12.0);
}

}  // namespace
