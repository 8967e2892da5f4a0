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
    // unless finished() or failed() now say otherwise.
    size_t read(int16_t* samples, size_t capacity);

    bool finished() const { return finished_; }
    // Not an MP3 at all: no frame found in the first part of the file, or a decoder error.
    bool failed() const { return failed_; }
    // Known once read() has returned samples.
    long rate() const { return rate_; }
    int channels() const { return channels_; }

private:
    std::FILE* file_ = nullptr;
    void* handle_ = nullptr;  // mpg123_handle
    bool endOfFile_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool haveFormat_ = false;
    uint64_t bytesFed_ = 0;
    long rate_ = 0;
    int channels_ = 0;
};
