#include "capture_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Longest frame time accepted: keeps the scroller's 16.16 step (dt * 8192) inside 32 bits
// while still allowing one frame to jump over the whole 65 s drain.
constexpr int64_t kMaxFrameTime = 100000;
constexpr int64_t kMaxFrames = 100000000;
// Sides beyond any GL implementation's limit are refused here; the context's own limit is
// checked once it is open.
constexpr int64_t kMaxSide = 65536;
constexpr int64_t kMaxSupersample = 4;
// A 60 fps video's frames: 50 ms every three frames, so its clock stays exact.
const std::vector<int32_t> kSixtyFpsFrameTimes{17, 17, 16};

std::optional<int64_t> parseCount(std::string_view text, int64_t maximum)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || result.ec != std::errc() || result.ptr != end
        || value > maximum)
        return std::nullopt;
    return value;
}

// A comma-separated list of whole numbers 0..maximum.
bool parseList(std::string_view text, int64_t maximum, std::vector<int64_t>& values)
{
    values.clear();
    while (true) {
        const size_t comma = text.find(',');
        const auto value = parseCount(text.substr(0, comma), maximum);
        if (!value)
            return false;
        values.push_back(*value);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

struct FrameList {
    bool given = false;
    std::vector<uint32_t> frames;
};

std::vector<uint32_t> sortedUnique(const std::vector<int64_t>& values)
{
    std::vector<uint32_t> frames(values.begin(), values.end());
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

// "WIDTHxHEIGHT", each 1..kMaxSide.
bool parseSize(std::string_view text, int& width, int& height)
{
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return false;
    const auto w = parseCount(text.substr(0, cross), kMaxSide);
    const auto h = parseCount(text.substr(cross + 1), kMaxSide);
    if (!w || !h || *w == 0 || *h == 0)
        return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

} // namespace

ParseOutcome parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                                 std::string& error)
{
    options = CaptureOptions{};
    bool framesGiven = false;
    bool fpsGiven = false;
    bool rendererGiven = false;
    bool dtGiven = false;
    bool seedGiven = false;
    bool sizeGiven = false;
    bool supersampleGiven = false;
    // --at belongs to the --png / --dump-state options before it that have no list yet;
    // outputs still without one at the end take the last --at given.
    FrameList pngAt;
    FrameList stateAt;
    FrameList lastAt;

    auto fail = [&](std::string message) {
        error = std::move(message);
        return ParseOutcome::Error;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view inlineValue;
        bool hasInline = false;
        if (arg.starts_with("--")) {
            const size_t equals = arg.find('=');
            if (equals != std::string_view::npos) {
                inlineValue = arg.substr(equals + 1);
                arg = arg.substr(0, equals);
                hasInline = true;
            }
        }
        const std::string name(arg);
        auto takeValue = [&](std::string_view& value) {
            if (hasInline) {
                value = inlineValue;
                return true;
            }
            if (i + 1 >= argc)
                return false;
            value = argv[++i];
            return true;
        };
        const bool isFlag = arg == "--help" || arg == "-h" || arg == "--until-end";
        if (isFlag && hasInline)
            return fail(name + " takes no value");
        if (arg == "--help" || arg == "-h")
            return ParseOutcome::Help;
        if (arg == "--until-end") {
            if (options.untilEnd || framesGiven)
                return fail("give either --frames N or --until-end, once");
            options.untilEnd = true;
            continue;
        }

        const bool known = arg == "--seed" || arg == "--dt" || arg == "--frames" || arg == "--png"
            || arg == "--at" || arg == "--video" || arg == "--fps" || arg == "--dump-state"
            || arg == "--music" || arg == "--renderer" || arg == "--size" || arg == "--supersample";
        if (!known) {
            if (!arg.starts_with("-"))
                return fail("unexpected argument '" + name + "'");
            return fail("unknown option '" + name + "'");
        }
        std::string_view value;
        if (!takeValue(value))
            return fail(name + " needs a value");
        std::vector<int64_t> list;

        if (arg == "--seed") {
            const auto seed = parseCount(value, UINT32_MAX);
            if (seedGiven || !seed)
                return fail(seedGiven ? "--seed given twice"
                                      : "--seed needs a whole number 0..4294967295");
            options.seed = static_cast<uint32_t>(*seed);
            seedGiven = true;
        } else if (arg == "--dt") {
            if (dtGiven)
                return fail("--dt given twice");
            if (!parseList(value, kMaxFrameTime, list))
                return fail("--dt needs a comma-separated list of milliseconds 0.."
                            + std::to_string(kMaxFrameTime));
            options.frameTimes.assign(list.begin(), list.end());
            dtGiven = true;
        } else if (arg == "--frames") {
            const auto frames = parseCount(value, kMaxFrames);
            if (framesGiven || options.untilEnd)
                return fail("give either --frames N or --until-end, once");
            if (!frames || *frames == 0)
                return fail("--frames needs a whole number 1.." + std::to_string(kMaxFrames));
            options.frames = static_cast<uint32_t>(*frames);
            framesGiven = true;
        } else if (arg == "--fps") {
            if (fpsGiven)
                return fail("--fps given twice");
            if (value != "100" && value != "60" && value != "50")
                return fail("--fps is 100 (every frame), 60 (frames of 17, 17 and 16 ms) or 50 "
                            "(every second frame)");
            options.videoFps = value == "50" ? 50 : value == "60" ? 60 : 100;
            fpsGiven = true;
        } else if (arg == "--size") {
            if (sizeGiven)
                return fail("--size given twice");
            if (!parseSize(value, options.width, options.height))
                return fail("--size needs WIDTHxHEIGHT in pixels, each 1.." + std::to_string(kMaxSide)
                            + " (e.g. 1920x1080)");
            sizeGiven = true;
        } else if (arg == "--supersample") {
            const auto factor = parseCount(value, kMaxSupersample);
            if (supersampleGiven)
                return fail("--supersample given twice");
            if (!factor || *factor == 0)
                return fail("--supersample is 1, 2, 3 or 4");
            options.supersample = static_cast<int>(*factor);
            supersampleGiven = true;
        } else if (arg == "--png" || arg == "--dump-state" || arg == "--video" || arg == "--music") {
            std::string& target = arg == "--png" ? options.pngDir
                : arg == "--dump-state"           ? options.stateDir
                : arg == "--music"                ? options.musicDir
                                                  : options.videoPath;
            if (value.empty())
                return fail(name + " needs a non-empty path");
            if (!target.empty())
                return fail(name + " given twice");
            target = std::string(value);
        } else if (arg == "--renderer") {
            if (rendererGiven)
                return fail("--renderer given twice");
            if (!renderPathByName(std::string(value), options.renderer))
                return fail("--renderer is classic or shader");
            rendererGiven = true;
        } else if (arg == "--at") {
            if (!parseList(value, kMaxFrames, list))
                return fail("--at needs a comma-separated list of frame numbers");
            lastAt = {true, sortedUnique(list)};
            bool used = false;
            if (!options.pngDir.empty() && !pngAt.given) {
                pngAt = lastAt;
                used = true;
            }
            if (!options.stateDir.empty() && !stateAt.given) {
                stateAt = lastAt;
                used = true;
            }
            if (!used && (pngAt.given || stateAt.given))
                return fail("--at given twice for the same output");
        }
    }

    if (fpsGiven && options.videoPath.empty())
        return fail("--fps only applies to --video");
    if (options.videoFps == 60) {
        if (dtGiven)
            return fail("--fps 60 runs frames of 17, 17 and 16 ms: give no --dt with it");
        options.frameTimes = kSixtyFpsFrameTimes;
    }
    if ((sizeGiven || supersampleGiven) && options.pngDir.empty() && options.videoPath.empty())
        return fail(std::string(sizeGiven ? "--size" : "--supersample")
                    + " only applies to --png and --video");
    if (!options.videoPath.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
        return fail("--size " + std::to_string(options.width) + "x" + std::to_string(options.height)
                    + ": the video needs an even width and height (yuv420p)");
    if (rendererGiven && options.pngDir.empty() && options.videoPath.empty())
        return fail("--renderer only applies to --png and --video");
    if (!options.musicDir.empty() && options.videoPath.empty())
        return fail("--music only applies to --video");
    if (!options.pngDir.empty() && !pngAt.given)
        pngAt = lastAt;
    if (!options.stateDir.empty() && !stateAt.given)
        stateAt = lastAt;
    if (lastAt.given && options.pngDir.empty() && options.stateDir.empty())
        return fail("--at needs --png DIR or --dump-state DIR");
    if (!options.pngDir.empty() && !pngAt.given)
        return fail("--png needs --at LIST");
    if (!options.stateDir.empty() && !stateAt.given)
        return fail("--dump-state needs --at LIST");
    options.pngFrames = pngAt.frames;
    options.stateFrames = stateAt.frames;
    if (!options.pngFrames.empty() && options.pngFrames.front() == 0)
        return fail("--png frames start at 1: frame 0 has no picture");

    const uint32_t lastWanted = std::max(options.pngFrames.empty() ? 0u : options.pngFrames.back(),
                                         options.stateFrames.empty() ? 0u : options.stateFrames.back());
    if (!framesGiven && !options.untilEnd) {
        if (!pngAt.given && !stateAt.given)
            return fail("give --frames N or --until-end");
        // Run just far enough for the last picture or snapshot asked for.
        options.frames = lastWanted;
    }
    if (framesGiven && lastWanted > options.frames)
        return fail("frame " + std::to_string(lastWanted) + " in --at lies beyond --frames "
                    + std::to_string(options.frames));
    return ParseOutcome::Run;
}

const char* captureUsage()
{
    return "usage: kabrino-capture [options]\n"
           "Runs the show headless with a fixed seed and fixed frame times and writes pictures,\n"
           "a video or state snapshots of it.\n"
           "\n"
           "  --seed N            random seed before the scene is built (default 1)\n"
           "  --dt LIST           frame times in milliseconds, cycled (default 10)\n"
           "  --frames N          run N frames\n"
           "  --until-end         run until the scroll text's end code\n"
           "  --png DIR           write DIR/frame-NNNNNN.png at the frames of --at (1 = first)\n"
           "  --dump-state DIR    write DIR/state-NNNNNN.bin after the frames of --at\n"
           "                      (0 = after the scene set-up, before the first frame)\n"
           "  --at LIST           comma-separated frame numbers for the --png / --dump-state\n"
           "                      given before it (or for all of them if given once)\n"
           "  --video FILE        write an H.264 MP4 of every frame at 100 fps, with the music\n"
           "                      and drain sound: those of the working directory when it has\n"
           "                      them, else the ones the build composed\n"
           "  --fps 60            ... at 60 fps instead, frames of 17, 17 and 16 ms in turn\n"
           "  --fps 50            ... of every second frame at 50 fps instead\n"
           "  --music DIR         ... with rubberduckie.mp3 and tubdrain.mp3 from DIR instead\n"
           "  --size WxH          pictures and video of W x H pixels, the view widened or\n"
           "                      narrowed to that shape (default 1024x768)\n"
           "  --supersample N     draw N x N times as many pixels and filter down (1..4)\n"
           "  --renderer PATH     draw with the classic GL 1.x path (default) or the shader\n"
           "                      path, on an OpenGL ES 3.0 context\n"
           "  -h, --help          this text\n"
           "\n"
           "Without --frames or --until-end the run ends at the last frame in --at.\n"
           "Exit codes: 0 done, 1 failure, 2 bad arguments, 130 stopped by SIGINT, SIGTERM or\n"
           "SIGHUP (what was written is named; a video in progress is removed).\n";
}
