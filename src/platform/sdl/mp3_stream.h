// An MP3 file decoded step by step into interleaved signed 16-bit samples (libmpg123 fed by
// our own reads, so no single step reads more than a bounded amount of the file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class Mp3Stream {
public:
    Mp3Stream() = default;
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;
    ~Mp3Stream();

    // Only regular files are opened (a pipe or a device could block the reader forever).
    bool open(const char* path);
    void close();

    // Up to `capacity` samples into `samples`. 0 means: nothing this time (call again),
    // unless finished() or failed() now say otherwise. Nothing comes out until the file's first
    // frames have been decoded and found to hold together (see failed()).
    size_t read(int16_t* samples, size_t capacity);

    // Played to the end; also where the format changes after the first frames (a broken tail).
    bool finished() const { return finished_ && probeTaken_ == probeUsed_; }
    // Not an MP3 at all: no frame found in the first part of the file, or its first frames do
    // not hold together (a decoder error, or the format changing, as in false frames found in
    // a file of another kind).
    bool failed() const { return failed_; }
    // Known once read() has returned samples.
    long rate() const { return rate_; }
    int channels() const { return channels_; }

    // How much of the start is decoded before anything is given out: eight frames of 1152 samples.
    static constexpr size_t kProbeSamples = 8 * 1152 * 2;

private:
    size_t decode(int16_t* samples, size_t capacity);
    void probe();

    std::FILE* file_ = nullptr;
    void* handle_ = nullptr;  // mpg123_handle
    bool endOfFile_ = false;
    bool finished_ = false;
    bool cleanEnd_ = false;  // the decoder saw the end of the stream, no error before it
    bool failed_ = false;
    bool haveFormat_ = false;
    uint64_t bytesFed_ = 0;
    long rate_ = 0;
    int channels_ = 0;
    // The start, decoded ahead while it is checked, then given out before the rest.
    bool probing_ = true;
    size_t probeUsed_ = 0;
    size_t probeTaken_ = 0;
    int16_t probe_[kProbeSamples] = {};
};
