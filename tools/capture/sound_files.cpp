#include "sound_files.h"

#include <cstdint>
#include <memory>

#include "platform/media_notices.h"
#include "platform/sdl/mp3_stream.h"

const char* soundFileProblem(const std::string& path)
{
    if (const char* problem = mediaFileProblem(path.c_str()))
        return problem;
    // Mp3Stream holds back its first frames until they are found to hold together, so the
    // first samples it gives out mean the file plays. Each read is bounded; so is the junk
    // it accepts before a first frame.
    auto stream = std::make_unique<Mp3Stream>();
    if (!stream->open(path.c_str()))
        return "not a playable MP3";
    int16_t samples[4096];
    while (!stream->failed() && !stream->finished())
        if (stream->read(samples, sizeof samples / sizeof samples[0]) > 0)
            return nullptr;
    return "not a playable MP3";
}
