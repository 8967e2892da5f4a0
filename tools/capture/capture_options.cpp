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

// What the options read so far have set, beyond the options themselves.
struct Parse {
    CaptureOptions& options;
    bool framesGiven = false;
    bool fpsGiven = false;
    bool rendererGiven = false;
    bool dtGiven = false;
    bool seedGiven = false;
    bool sizeGiven = false;
    bool supersampleGiven = false;
    bool fromGiven = false;
    // --at belongs to the --png / --dump-state options before it that have no list yet;
    // outputs still without one at the end take the last --at given.
    FrameList pngAt{};
    FrameList stateAt{};
    FrameList lastAt{};
};

// Takes one option's value (empty for a flag): "" when it is accepted, else why not.
using Apply = std::string (*)(Parse& p, const std::string& name, std::string_view value);

std::string applyUntilEnd(Parse& p, const std::string&, std::string_view)
{
    if (p.options.untilEnd || p.framesGiven)
        return "give either --frames N or --until-end, once";
    p.options.untilEnd = true;
    return {};
}

std::string applySeed(Parse& p, const std::string&, std::string_view value)
{
    const auto seed = parseCount(value, UINT32_MAX);
    if (p.seedGiven || !seed)
        return p.seedGiven ? "--seed given twice" : "--seed needs a whole number 0..4294967295";
    p.options.seed = static_cast<uint32_t>(*seed);
    p.seedGiven = true;
    return {};
}

std::string applyDt(Parse& p, const std::string&, std::string_view value)
{
    if (p.dtGiven)
        return "--dt given twice";
    std::vector<int64_t> list;
    if (!parseList(value, kMaxFrameTime, list))
        return "--dt needs a comma-separated list of milliseconds 0.." + std::to_string(kMaxFrameTime);
    p.options.frameTimes.assign(list.begin(), list.end());
    p.dtGiven = true;
    return {};
}

std::string applyFrames(Parse& p, const std::string&, std::string_view value)
{
    const auto frames = parseCount(value, kMaxFrames);
    if (p.framesGiven || p.options.untilEnd)
        return "give either --frames N or --until-end, once";
    if (!frames || *frames == 0)
        return "--frames needs a whole number 1.." + std::to_string(kMaxFrames);
    p.options.frames = static_cast<uint32_t>(*frames);
    p.framesGiven = true;
    return {};
}

std::string applyFps(Parse& p, const std::string&, std::string_view value)
{
    if (p.fpsGiven)
        return "--fps given twice";
    if (value != "100" && value != "60" && value != "50")
        return "--fps is 100 (every frame), 60 (frames of 17, 17 and 16 ms) or 50 "
               "(every second frame)";
    p.options.videoFps = value == "50" ? 50 : value == "60" ? 60 : 100;
    p.fpsGiven = true;
    return {};
}

std::string applySize(Parse& p, const std::string&, std::string_view value)
{
    if (p.sizeGiven)
        return "--size given twice";
    if (!parseSize(value, p.options.width, p.options.height))
        return "--size needs WIDTHxHEIGHT in pixels, each 1.." + std::to_string(kMaxSide)
            + " (e.g. 1920x1080)";
    p.sizeGiven = true;
    return {};
}

std::string applySupersample(Parse& p, const std::string&, std::string_view value)
{
    const auto factor = parseCount(value, kMaxSupersample);
    if (p.supersampleGiven)
        return "--supersample given twice";
    if (!factor || *factor == 0)
        return "--supersample is 1, 2, 3 or 4";
    p.options.supersample = static_cast<int>(*factor);
    p.supersampleGiven = true;
    return {};
}

// --png, --dump-state, --video and --music: one path each.
template <std::string CaptureOptions::*path>
std::string applyPath(Parse& p, const std::string& name, std::string_view value)
{
    std::string& target = p.options.*path;
    if (value.empty())
        return name + " needs a non-empty path";
    if (!target.empty())
        return name + " given twice";
    target = std::string(value);
    return {};
}

std::string applyFrom(Parse& p, const std::string&, std::string_view value)
{
    const auto from = parseCount(value, kMaxFrames);
    if (p.fromGiven)
        return "--from given twice";
    if (!from || *from == 0)
        return "--from needs a frame number 1.." + std::to_string(kMaxFrames);
    p.options.fromFrame = static_cast<uint32_t>(*from);
    p.options.segment = true;
    p.fromGiven = true;
    return {};
}

std::string applyArchive(Parse& p, const std::string&, std::string_view)
{
    if (p.options.archive)
        return "--archive given twice";
    p.options.archive = true;
    return {};
}

std::string applyRenderer(Parse& p, const std::string&, std::string_view value)
{
    if (p.rendererGiven)
        return "--renderer given twice";
    if (!renderPathByName(std::string(value), p.options.renderer))
        return "--renderer is classic or shader";
    p.rendererGiven = true;
    return {};
}

std::string applyAt(Parse& p, const std::string&, std::string_view value)
{
    std::vector<int64_t> list;
    if (!parseList(value, kMaxFrames, list))
        return "--at needs a comma-separated list of frame numbers";
    p.lastAt = {true, sortedUnique(list)};
    bool used = false;
    if (!p.options.pngDir.empty() && !p.pngAt.given) {
        p.pngAt = p.lastAt;
        used = true;
    }
    if (!p.options.stateDir.empty() && !p.stateAt.given) {
        p.stateAt = p.lastAt;
        used = true;
    }
    if (!used && (p.pngAt.given || p.stateAt.given))
        return "--at given twice for the same output";
    return {};
}

struct OptionRow {
    std::string_view name;   // "--seed"
    std::string_view alias;  // another spelling, or empty
    const char* value;       // the value as the help shows it; nullptr: the option takes none
    Apply apply;             // nullptr: asks for the help text (or the version)
    // The help's description; a line after "\n" continues it, unless it names another form of
    // the option before a tab ("--fps 50\t...").
    const char* usage;
};

// In the order of the help text.
const OptionRow kOptions[] = {
    {"--seed", {}, "N", applySeed, "random seed before the scene is built (default 1)"},
    {"--dt", {}, "LIST", applyDt, "frame times in milliseconds, cycled (default 10)"},
    {"--frames", {}, "N", applyFrames, "run N frames"},
    {"--until-end", {}, nullptr, applyUntilEnd, "run until the scroll text's end code"},
    {"--png", {}, "DIR", applyPath<&CaptureOptions::pngDir>,
     "write DIR/frame-NNNNNN.png at the frames of --at (1 = first)"},
    {"--dump-state", {}, "DIR", applyPath<&CaptureOptions::stateDir>,
     "write DIR/state-NNNNNN.bin after the frames of --at\n"
     "(0 = after the scene set-up, before the first frame)"},
    {"--at", {}, "LIST", applyAt,
     "comma-separated frame numbers for the --png / --dump-state\n"
     "given before it (or for all of them if given once)"},
    {"--video", {}, "FILE", applyPath<&CaptureOptions::videoPath>,
     "write an H.264 MP4 of every frame at 100 fps, with the music\n"
     "and drain sound: those of the working directory when it has\n"
     "them, else the ones the build composed"},
    {"--fps", {}, "60", applyFps,
     "... at 60 fps instead, frames of 17, 17 and 16 ms in turn\n"
     "--fps 50\t... of every second frame at 50 fps instead"},
    {"--music", {}, "DIR", applyPath<&CaptureOptions::musicDir>,
     "... with rubberduckie.mp3 and tubdrain.mp3 from DIR instead"},
    {"--archive", {}, nullptr, applyArchive,
     "the video lossless: FFV1 in Matroska, FLAC sound (.mkv)"},
    {"--from", {}, "N", applyFrom,
     "only frames N on in the video: a segment without sound for\n"
     "--join: the frames before N are run without drawing"},
    {"--cues", {}, "FILE", applyPath<&CaptureOptions::cuesPath>,
     "write the run's sound cues and video length to FILE, for\n"
     "--join (a run without --png or --video takes seconds)"},
    {"--join", {}, "DIR", applyPath<&CaptureOptions::joinDir>,
     "join DIR/segment-*.mp4 (.mkv with --archive) into --video,\n"
     "without re-encoding, with the sound of DIR/cues.txt"},
    {"--size", {}, "WxH", applySize,
     "pictures and video of W x H pixels, the view widened or\n"
     "narrowed to that shape (default 1024x768)"},
    {"--supersample", {}, "N", applySupersample,
     "draw N x N times as many pixels and filter down (1..4)"},
    {"--renderer", {}, "PATH", applyRenderer,
     "draw with the classic GL 1.x path (default) or the shader\n"
     "path, on an OpenGL ES 3.0 context"},
    {"--help", "-h", nullptr, nullptr, "this text"},
    {"--version", {}, nullptr, nullptr, "the version of the show and the tool"},
};

const OptionRow* findOption(std::string_view name)
{
    for (const OptionRow& row : kOptions)
        if (name == row.name || (!row.alias.empty() && name == row.alias))
            return &row;
    return nullptr;
}

// The checks of the options together, once all are read; "" when they fit.
std::string finishOptions(Parse& p)
{
    CaptureOptions& options = p.options;
    if (!options.joinDir.empty()) {
        if (options.videoPath.empty())
            return "--join needs --video FILE for the joined video";
        if (p.framesGiven || options.untilEnd || p.fromGiven || p.fpsGiven || p.dtGiven
            || p.seedGiven || p.sizeGiven || p.supersampleGiven || p.rendererGiven
            || !options.pngDir.empty() || !options.stateDir.empty() || !options.cuesPath.empty())
            return "--join takes only --video, --archive and --music: the rest is in the segments";
        return {};
    }
    if (p.fpsGiven && options.videoPath.empty() && options.cuesPath.empty())
        return "--fps only applies to --video and --cues";
    if (options.archive && options.videoPath.empty())
        return "--archive only applies to --video";
    if (p.fromGiven && options.videoPath.empty())
        return "--from only applies to --video";
    if (options.videoFps == 60) {
        if (p.dtGiven)
            return "--fps 60 runs frames of 17, 17 and 16 ms: give no --dt with it";
        options.frameTimes = kSixtyFpsFrameTimes;
    }
    if ((p.sizeGiven || p.supersampleGiven) && options.pngDir.empty() && options.videoPath.empty())
        return std::string(p.sizeGiven ? "--size" : "--supersample")
            + " only applies to --png and --video";
    if (!options.videoPath.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
        return "--size " + std::to_string(options.width) + "x" + std::to_string(options.height)
            + ": the video needs an even width and height (yuv420p)";
    if (p.rendererGiven && options.pngDir.empty() && options.videoPath.empty())
        return "--renderer only applies to --png and --video";
    if (p.fromGiven && !p.framesGiven && !options.untilEnd)
        return "--from needs --frames N or --until-end";
    if (p.fromGiven && !options.untilEnd && options.fromFrame > options.frames)
        return "--from " + std::to_string(options.fromFrame) + " lies beyond --frames "
            + std::to_string(options.frames);
    if (!options.musicDir.empty() && options.videoPath.empty())
        return "--music only applies to --video";
    if (!options.pngDir.empty() && !p.pngAt.given)
        p.pngAt = p.lastAt;
    if (!options.stateDir.empty() && !p.stateAt.given)
        p.stateAt = p.lastAt;
    if (p.lastAt.given && options.pngDir.empty() && options.stateDir.empty())
        return "--at needs --png DIR or --dump-state DIR";
    if (!options.pngDir.empty() && !p.pngAt.given)
        return "--png needs --at LIST";
    if (!options.stateDir.empty() && !p.stateAt.given)
        return "--dump-state needs --at LIST";
    options.pngFrames = p.pngAt.frames;
    options.stateFrames = p.stateAt.frames;
    if (!options.pngFrames.empty() && options.pngFrames.front() == 0)
        return "--png frames start at 1: frame 0 has no picture";

    const uint32_t lastWanted = std::max(options.pngFrames.empty() ? 0u : options.pngFrames.back(),
                                         options.stateFrames.empty() ? 0u : options.stateFrames.back());
    if (!p.framesGiven && !options.untilEnd) {
        if (!p.pngAt.given && !p.stateAt.given)
            return "give --frames N or --until-end";
        // Run just far enough for the last picture or snapshot asked for.
        options.frames = lastWanted;
    }
    if (p.framesGiven && lastWanted > options.frames)
        return "frame " + std::to_string(lastWanted) + " in --at lies beyond --frames "
            + std::to_string(options.frames);
    return {};
}

// The help's lines for one option: its form, padded to one column, and its description.
void addUsage(std::string& text, const std::string& form, std::string_view usage)
{
    constexpr size_t kColumn = 22;
    std::string_view left = form;
    while (true) {
        const size_t newline = usage.find('\n');
        std::string_view line = usage.substr(0, newline);
        if (const size_t tab = line.find('\t'); tab != std::string_view::npos) {
            left = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        std::string start = left.empty() ? std::string() : "  " + std::string(left);
        start.resize(std::max(start.size() + 1, kColumn), ' ');
        text += start;
        text += line;
        text += '\n';
        if (newline == std::string_view::npos)
            return;
        usage.remove_prefix(newline + 1);
        left = {};
    }
}

} // namespace

ParseOutcome parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                                 std::string& error)
{
    options = CaptureOptions{};
    Parse p{options};
    auto fail = [&](std::string message) {
        error = std::move(message);
        return ParseOutcome::Error;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        const std::string name(arg);
        const OptionRow* row = findOption(arg);
        if (row == nullptr)
            return fail(arg.starts_with("-") ? "unknown option '" + name + "'"
                                             : "unexpected argument '" + name + "'");
        const bool takesValue = row->value != nullptr;
        std::string_view value;
        if (inlineValue && !takesValue)
            return fail(name + " takes no value");
        if (inlineValue)
            value = *inlineValue;
        else if (takesValue && i + 1 >= argc)
            return fail(name + " needs a value");
        else if (takesValue)
            value = argv[++i];
        if (row->apply == nullptr)
            return row->name == "--version" ? ParseOutcome::Version : ParseOutcome::Help;
        if (std::string why = row->apply(p, name, value); !why.empty())
            return fail(std::move(why));
    }
    if (std::string why = finishOptions(p); !why.empty())
        return fail(std::move(why));
    return ParseOutcome::Run;
}

const char* captureUsage()
{
    static const std::string text = [] {
        std::string t = "usage: kabrino-capture [options]\n"
                        "Runs the show headless with a fixed seed and fixed frame times and writes pictures,\n"
                        "a video or state snapshots of it.\n"
                        "\n";
        for (const OptionRow& row : kOptions) {
            std::string left = row.alias.empty() ? "" : std::string(row.alias) + ", ";
            left += row.name;
            if (row.value != nullptr)
                left += std::string(" ") + row.value;
            addUsage(t, left, row.usage);
        }
        return t + "\n"
                   "Without --frames or --until-end the run ends at the last frame in --at.\n"
                   "A finished run's last line on standard output is, for scripts,\n"
                   "  result: frames=N show_time_ms=MS ended=yes|no\n"
                   "(the frames run, the show time they reached, whether the end code stopped it).\n"
                   "Exit codes: 0 done, 1 failure, 2 bad arguments, 130 stopped by SIGINT, SIGTERM or\n"
                   "SIGHUP (what was written is named; a video in progress is removed).\n";
    }();
    return text.c_str();
}
