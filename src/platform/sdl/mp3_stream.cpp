#include "platform/sdl/mp3_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include <mpg123.h>

namespace {

constexpr size_t kChunkBytes = 16 * 1024;
// Reads per call of read(): bounds the time one step can take on a file of junk.
constexpr int kChunksPerRead = 64;
// Tags and junk allowed before the first frame; beyond that it is not an MP3.
constexpr uint64_t kMaxBytesBeforeFirstFrame = 16u * 1024u * 1024u;

mpg123_handle* asHandle(void* handle)
{
    return static_cast<mpg123_handle*>(handle);
}

}  // namespace

Mp3Stream::~Mp3Stream()
{
    close();
}

bool Mp3Stream::open(const char* path)
{
    close();
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr)
        return false;

    mpg123_init();
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) {
        close();
        return false;
    }
    handle_ = handle;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Always signed 16-bit, at whatever rate and channel count the file has.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle) != MPG123_OK) {
        close();
        return false;
    }
    return true;
}

void Mp3Stream::close()
{
    if (handle_ != nullptr) {
        mpg123_close(asHandle(handle_));
        mpg123_delete(asHandle(handle_));
    }
    if (file_ != nullptr)
        std::fclose(file_);
    handle_ = nullptr;
    file_ = nullptr;
    endOfFile_ = false;
    finished_ = false;
    cleanEnd_ = false;
    failed_ = false;
    haveFormat_ = false;
    bytesFed_ = 0;
    rate_ = 0;
    channels_ = 0;
    probing_ = true;
    probeUsed_ = 0;
    probeTaken_ = 0;
}

size_t Mp3Stream::read(int16_t* samples, size_t capacity)
{
    if (probing_) {
        probe();
        if (probing_ || failed_)
            return 0;
    }
    if (probeTaken_ < probeUsed_) {
        const size_t count = std::min(capacity, probeUsed_ - probeTaken_);
        std::memcpy(samples, probe_ + probeTaken_, count * sizeof(int16_t));
        probeTaken_ += count;
        return count;
    }
    return decode(samples, capacity);
}

void Mp3Stream::probe()
{
    // Eight frames' worth: half as many samples a frame below 32 kHz (MPEG-2 and 2.5).
    size_t wanted = kProbeSamples;
    while (!finished_ && !failed_) {
        if (haveFormat_) {
            wanted = static_cast<size_t>(channels_) * (rate_ < 32000 ? 576 : 1152) * 8;
            if (probeUsed_ >= wanted)
                break;
        }
        const size_t got = decode(probe_ + probeUsed_, wanted - probeUsed_);
        if (got == 0 && !finished_ && !failed_)
            return;  // more another time: a read stays bounded
        probeUsed_ += got;
    }
    // A clean end after a short sound is fine; anything else inside the first frames is not.
    if (finished_ && (!cleanEnd_ || probeUsed_ == 0))
        failed_ = true;
    probing_ = false;
}

size_t Mp3Stream::decode(int16_t* samples, size_t capacity)
{
    if (handle_ == nullptr || finished_ || failed_) {
        if (handle_ == nullptr)
            failed_ = true;
        return 0;
    }
    mpg123_handle* handle = asHandle(handle_);
    unsigned char chunk[kChunkBytes];
    int chunksRead = 0;
    for (;;) {
        size_t bytes = 0;
        const int result = mpg123_read(handle, reinterpret_cast<unsigned char*>(samples),
                                       capacity * sizeof(int16_t), &bytes);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            if (haveFormat_ && (rate != rate_ || channels != channels_)) {
                // What follows is not the same sound: it ends here.
                finished_ = true;
                return 0;
            }
            rate_ = rate;
            channels_ = channels;
            haveFormat_ = true;
        }
        if (bytes > 0)
            return bytes / sizeof(int16_t);
        if (result == MPG123_NEW_FORMAT || result == MPG123_OK)
            continue;
        if (result == MPG123_DONE) {
            finished_ = true;
            cleanEnd_ = true;
            return 0;
        }
        if (result != MPG123_NEED_MORE) {
            // A decoder error before any sound means it is no MP3; later, a broken tail.
            if (haveFormat_)
                finished_ = true;
            else
                failed_ = true;
            return 0;
        }
        if (endOfFile_) {
            if (haveFormat_)
                finished_ = cleanEnd_ = true;
            else
                failed_ = true;
            return 0;
        }
        if (!haveFormat_ && bytesFed_ >= kMaxBytesBeforeFirstFrame) {
            failed_ = true;
            return 0;
        }
        if (chunksRead == kChunksPerRead)
            return 0;
        const size_t got = std::fread(chunk, 1, sizeof chunk, file_);
        ++chunksRead;
        if (got == 0) {
            endOfFile_ = true;
            continue;
        }
        bytesFed_ += got;
        if (mpg123_feed(handle, chunk, got) != MPG123_OK) {
            failed_ = true;
            return 0;
        }
    }
}
