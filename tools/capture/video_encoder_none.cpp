/*
 * Stands in for VideoEncoder where no ffmpeg child is run: every step that would start or feed an
 * encoder fails with one fixed reason, and the ending steps do nothing.
 */
#include "video_encoder.h"

// Windows: no ffmpeg child here; the tool refuses --video before a session starts.

bool VideoEncoder::open(const std::string&, int, int, int, std::string& error, bool)
{
    error = "this build writes no video";
    return false;
}

bool VideoEncoder::writeFrame(const uint8_t*, std::string& error)
{
    error = "this build writes no video";
    return false;
}

bool VideoEncoder::finish(const std::vector<AudioCue>&, std::string&)
{
    // No stream was ever opened, so there is nothing to end and nothing to report.
    return true;
}

bool VideoEncoder::joinSegments(const std::string&, const std::vector<std::string>&, uint32_t, int,
                                bool, const std::vector<AudioCue>&, std::string& error)
{
    error = "this build writes no video";
    return false;
}

void VideoEncoder::abort()
{
}
