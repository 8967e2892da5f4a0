// The capture tool's command line: what to run (seed, frame times, how many frames) and
// what to write (PNG pictures, an MP4 video, state snapshots). No GL here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/frame_size.h"
#include "render/render_path.h"

struct CaptureOptions {
    uint32_t seed = 1;                      // the show's random seed before the scene is built
    std::vector<int32_t> frameTimes{10};    // milliseconds, cycled frame by frame
    uint32_t frames = 0;                    // frames to run; unused with untilEnd
    bool untilEnd = false;                  // run until the scroll text's end code

    std::string pngDir;                     // empty: no pictures
    std::vector<uint32_t> pngFrames;        // ascending, no repeats, each 1 or more
    std::string stateDir;                   // empty: no snapshots
    std::vector<uint32_t> stateFrames;      // ascending, no repeats; 0 = after the scene set-up

    std::string videoPath;                  // empty: no video
    int videoFps = 100;                     // 100 (every frame), 60 (every frame, of 17, 17
                                            // and 16 ms) or 50 (every second frame)
    int width = kFrameWidth;                // of the pictures and the video
    int height = kFrameHeight;
    int supersample = 1;                    // drawn this many times wider and higher, filtered down
    std::string musicDir;                   // empty: the working directory's music, else the built
    RenderPath renderer = RenderPath::classic;  // how pictures and the video are drawn

    // Rendering in chunks: a segment holds the video's frames from fromFrame on, without
    // sound; a state-only run writes the whole run's sound cues; the join lays them once.
    uint32_t fromFrame = 1;                 // first frame that goes into the video
    bool segment = false;                   // --from given: the video carries no sound
    std::string cuesPath;                   // empty: no cue sheet written
    bool archive = false;                   // lossless FFV1 in Matroska, FLAC sound
    std::string joinDir;                    // not empty: join the segments in it, nothing else
};

enum class ParseOutcome { Run, Help, Version, Error };

// Reads argv[1..argc-1]. On Error, `error` holds one line saying what is wrong.
ParseOutcome parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                                 std::string& error);

// The --help text.
const char* captureUsage();

// The time of frame `frame` (1 = the first frame).
inline int32_t frameTimeOf(const CaptureOptions& options, uint32_t frame)
{
    return options.frameTimes[(frame - 1) % options.frameTimes.size()];
}
