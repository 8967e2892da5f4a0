// Finding a reference sound in a recording of what the demo played: where it starts, how
// closely the recording follows it, and where the recording has holes (dropouts) or jumps.
// Recordings are raw interleaved signed 16-bit little-endian, at the reference's rate and
// channel count; nothing is resampled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct Sound {
    long rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved

    size_t frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }
    double seconds(size_t frame) const { return static_cast<double>(frame) / static_cast<double>(rate); }
    size_t frameAt(double seconds) const { return static_cast<size_t>(seconds * static_cast<double>(rate) + 0.5); }
};

// A frame at most this loud in every channel counts as silent (dropouts are exact zeros).
constexpr int kSilentLevel = 2;

// The whole MP3 decoded by libmpg123 to signed 16-bit at the file's own rate and channels.
bool decodeMp3(const std::string& path, Sound& sound, std::string& error);
// A raw S16LE recording; a missing file is an error, an empty one is zero frames.
bool readRaw(const std::string& path, long rate, int channels, Sound& sound, std::string& error);

// The first frame of `sound` at or after `from` that is not silent; frames() if none.
size_t firstSound(const Sound& sound, size_t from);
// The longest run of silent frames in [from, to), in frames.
size_t longestSilence(const Sound& sound, size_t from, size_t to);

// Normalised cross-correlation over all channels of `frames` frames.
double correlation(const Sound& a, size_t aFrom, const Sound& b, size_t bFrom, size_t frames);

struct Match {
    size_t frame = 0;  // where in the recording the probe begins
    double correlation = 0;
};

// Every place in recording[from, to) where ref[probeFrom, probeFrom + probeFrames) appears with
// a correlation of at least `threshold`, in order; places closer than the probe's length are
// one place (the best). Cross-correlated through the FFT, so a whole recording is cheap.
std::vector<Match> findAll(const Sound& recording, size_t from, size_t to, const Sound& ref,
                           size_t probeFrom, size_t probeFrames, double threshold);

// Where the recording does not hold the reference: silent (a dropout) or garbled.
struct Gap {
    size_t frame = 0;  // in the recording
    size_t frames = 0;
    bool silent = true;
};

struct Jump {
    size_t frame = 0;      // in the recording
    long long by = 0;      // frames the reference position moved beyond the expected one
    bool restart = false;  // moved back to the reference's first moments
};

struct Follow {
    size_t recordingStart = 0;
    size_t referenceStart = 0;
    size_t recordingEnd = 0;  // where following stopped
    size_t referenceEnd = 0;
    size_t comparedFrames = 0;  // frames compared (gaps excluded)
    double dot = 0;
    double recordingEnergy = 0;
    double referenceEnergy = 0;
    std::vector<Gap> gaps;
    std::vector<Jump> jumps;
    bool lost = false;  // the recording stopped following the reference at recordingEnd

    double correlation() const;
    double levelDb() const;  // recording against reference, over the compared frames
    size_t gapFrames() const;
    size_t longestGap() const;
    int restarts() const;
};

// Walks the recording from recordingStart against the reference from referenceStart, for up
// to `frames` frames of the reference (or until either ends). Silent runs in the recording
// where the reference has sound are gaps; after one, and after any mismatch, the reference
// position is found again nearby (a jump if it is not where the gap leaves it), skipping up to
// a second of garbled recording (also a gap).
// Stops at recordingEnd too, when given.
Follow follow(const Sound& recording, size_t recordingStart, const Sound& ref, size_t referenceStart,
              size_t frames, size_t recordingEnd = SIZE_MAX);
