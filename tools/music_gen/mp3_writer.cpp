/*
 * Encodes a float stereo signal to a constant-bit-rate MP3 with LAME and writes it to disk. The
 * encoder reserves the first frame, the whole signal goes in chunk by chunk and then the flush,
 * and the info frame is patched over the start. Only then is the file written and renamed into
 * place.
 */
#include "mp3_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

namespace {

constexpr size_t kChunkFrames = 8192;

// Owns the LAME handle, so every early return in writeMp3 closes it.
struct Encoder {
    lame_global_flags* flags = lame_init();
    ~Encoder()
    {
        if (flags != nullptr)
            lame_close(flags);
    }
};

}  // namespace

bool writeMp3(const Stereo& signal, int kbps, const std::string& path, std::string& error)
{
    Encoder encoder;
    if (encoder.flags == nullptr) {
        error = "LAME would not start";
        return false;
    }
    lame_set_num_channels(encoder.flags, 2);
    lame_set_in_samplerate(encoder.flags, kSampleRate);
    lame_set_out_samplerate(encoder.flags, kSampleRate);
    lame_set_mode(encoder.flags, JOINT_STEREO);
    lame_set_VBR(encoder.flags, vbr_off);
    lame_set_brate(encoder.flags, kbps);
    lame_set_quality(encoder.flags, 2);
    lame_set_write_id3tag_automatic(encoder.flags, 0);
    // Makes LAME reserve the first frame of the stream for the info frame copied over it at the
    // end.
    lame_set_bWriteVbrTag(encoder.flags, 1);
    if (lame_init_params(encoder.flags) < 0) {
        error = "LAME refused the settings";
        return false;
    }

    std::vector<unsigned char> mp3;
    // One buffer serves each chunk, the flush and the info frame.
    std::vector<unsigned char> buffer(kChunkFrames * 5 / 4 + 7200);
    for (size_t at = 0; at < signal.frames(); at += kChunkFrames) {
        const size_t count = std::min(kChunkFrames, signal.frames() - at);
        // Left and right are passed as separate arrays, offset by `at`. The last chunk may be
        // shorter than kChunkFrames.
        const int bytes = lame_encode_buffer_ieee_float(encoder.flags, signal.left.data() + at,
                                                        signal.right.data() + at, static_cast<int>(count),
                                                        buffer.data(), static_cast<int>(buffer.size()));
        if (bytes < 0) {
            error = "LAME failed while encoding (" + std::to_string(bytes) + ")";
            return false;
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int tail = lame_encode_flush(encoder.flags, buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) {
        error = "LAME failed at the end (" + std::to_string(tail) + ")";
        return false;
    }
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + tail);
    // The first frame was kept free for the info frame, which knows the length only now.
    const size_t tagBytes = lame_get_lametag_frame(encoder.flags, buffer.data(), buffer.size());
    if (tagBytes == 0 || tagBytes > mp3.size()) {
        error = "LAME gave no info frame";
        return false;
    }
    // Overwrites the reserved first frame at the start of the encoded bytes.
    std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tagBytes), mp3.begin());

    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + temporary;
        return false;
    }
    const bool written = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
    const bool closed = std::fclose(file) == 0;
    // Any failure removes the .part file, so `path` is only replaced by a complete file.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}
