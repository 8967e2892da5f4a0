/*
 * Wraps a libmpg123 handle in feed mode around a plain FILE. open sets up both; read alternates
 * between asking the decoder for samples and feeding it the next chunk of the file; close releases
 * both and clears every flag. A stream ends either as finished, after a format was found, or as
 * failed, before one. Once either flag is set, read returns 0 until the next open.
 */
#include "platform/mp3_stream.h"

#include <sys/stat.h>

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
    // Closing first means an open on a used stream starts from clean state, and a failed open
    // leaves the stream closed.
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
    // In feed mode the decoder sees only the bytes that read hands to mpg123_feed, and never reads
    // the file itself.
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
    failed_ = false;
    haveFormat_ = false;
    bytesFed_ = 0;
    rate_ = 0;
    channels_ = 0;
}

size_t Mp3Stream::read(int16_t* samples, size_t capacity)
{
    if (handle_ == nullptr || finished_ || failed_) {
        // A read with no open stream counts as failed, so a caller that checks failed() after a 0
        // stops asking.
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
            int encoding = 0;
            mpg123_getformat(handle, &rate_, &channels_, &encoding);
            haveFormat_ = true;
        }
        if (bytes > 0)
            return bytes / sizeof(int16_t);
        // A format change, or a decoder step that gave no bytes, is retried without reading more
        // of the file.
        if (result == MPG123_NEW_FORMAT || result == MPG123_OK)
            continue;
        if (result == MPG123_DONE) {
            finished_ = true;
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
                finished_ = true;
            else
                failed_ = true;
            return 0;
        }
        if (!haveFormat_ && bytesFed_ >= kMaxBytesBeforeFirstFrame) {
            failed_ = true;
            return 0;
        }
        // At most kChunksPerRead chunks of kChunkBytes, 64 x 16 KiB = 1 MiB, are read per call.
        // Returning 0 here leaves every flag clear, so the caller calls again.
        if (chunksRead == kChunksPerRead)
            return 0;
        const size_t got = std::fread(chunk, 1, sizeof chunk, file_);
        ++chunksRead;
        // fread returning 0 marks the end, read errors included. The loop then asks the decoder
        // once more, so that NEED_MORE can settle finished or failed.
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
