/*
 * Reads the capture tool's command line into CaptureOptions through one table of rows, each
 * holding a name, a value form, an apply function and its help text. parseCaptureOptions splits
 * "--name=value" or takes the next argument, refuses unknown and repeated options, and passes the
 * value to the row's apply. The apply parses it into the options and into the shared Parse state.
 * Once all arguments are read, finishOptions checks how the options fit together, hands --at lists
 * to their outputs and settles the frame count. captureUsage builds the help text from the same
 * table.
 */
#include "capture_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Longest frame time accepted: keeps the scroller's 16.16 step (dt * 8192) inside 32 bits
// while still allowing one frame to jump over the whole 65 s drain.
constexpr int64_t kMaxFrameTime = 100000;
// Upper bound for --frames, --from and --at numbers; it lies below UINT32_MAX, so the later casts
// to uint32_t keep the value.
constexpr int64_t kMaxFrames = 100000000;
// Sides beyond any GL implementation's limit are refused here; the context's own limit is
// checked once it is open.
constexpr int64_t kMaxSide = 65536;
// --supersample accepts 1..4; 0 passes parseCount and is refused in applySupersample.
constexpr int64_t kMaxSupersample = 4;
// A 60 fps video's frames: 50 ms every three frames, so its clock stays exact.
const std::vector<int32_t> kSixtyFpsFrameTimes{17, 17, 16};

// Accepts only a decimal number 0..maximum that fills the whole text, giving nullopt otherwise.
// Empty text, trailing characters as in "12x", a value past maximum or one too large for int64_t
// all give nullopt.
std::optional<int64_t> parseCount(std::string_view text, int64_t maximum)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars reads a leading minus for a signed type, so it is refused by hand; without that
    // check "-0" would pass as 0.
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
        // Each piece between commas must parse on its own, so "10,,20" or a trailing comma fails
        // the whole list. For example, "17,17,16" gives 17, 17 and 16.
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

// Once set by --at, given is true and the list holds at least one frame, because parseList refuses
// empty text.
struct FrameList {
    bool given = false;
    std::vector<uint32_t> frames;
};

// Narrows the values to uint32_t, sorts them and drops repeats: "30,5,30" becomes 5, 30. The
// values come from parseList capped at kMaxFrames, so the narrowing keeps them.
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
    // Splits at the first 'x': "1920x1080" gives 1920 and 1080. "1920X1080" fails for lack of an
    // 'x', and "x768" fails on its empty width.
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

// The rows of the option table, kOptions below.
constexpr size_t kOptionCount = 19;

// What the options read so far have set, beyond the options themselves.
struct Parse {
    CaptureOptions& options;
    // Indexed by a row's position in kOptions, found by pointer difference in given and
    // parseCaptureOptions.
    bool seen[kOptionCount] = {};  // by row of kOptions
    // --at belongs to the --png / --dump-state options before it that have no list yet;
    // outputs still without one at the end take the last --at given.
    FrameList pngAt{};
    FrameList stateAt{};
    // Always the latest --at list, whether or not an output took it.
    FrameList lastAt{};
};

// Takes one option's value (empty for a flag): "" when it is accepted, else why not. An
// option is seen once its value is accepted; one given twice is refused before its apply.
using Apply = std::string (*)(Parse& p, const std::string& name, std::string_view value);

// Whether the option `name` ("--seed") was given.
bool given(const Parse& p, std::string_view name);

std::string applyUntilEnd(Parse& p, const std::string&, std::string_view)
{
    // Both this apply and applyFrames check for the other option, so whichever of the two comes
    // second is refused.
    if (given(p, "--frames"))
        return "give either --frames N or --until-end, once";
    p.options.untilEnd = true;
    return {};
}

std::string applySeed(Parse& p, const std::string&, std::string_view value)
{
    // Any uint32_t is accepted; the cast keeps the value because parseCount caps it at UINT32_MAX.
    const auto seed = parseCount(value, UINT32_MAX);
    if (!seed)
        return "--seed needs a whole number 0..4294967295";
    p.options.seed = static_cast<uint32_t>(*seed);
    return {};
}

std::string applyDt(Parse& p, const std::string&, std::string_view value)
{
    std::vector<int64_t> list;
    // The list is kept as given, and frameTimeOf cycles it: with "10,20", frames 1, 2 and 3 take
    // 10, 20 and 10 ms.
    if (!parseList(value, kMaxFrameTime, list))
        return "--dt needs a comma-separated list of milliseconds 0.." + std::to_string(kMaxFrameTime);
    p.options.frameTimes.assign(list.begin(), list.end());
    return {};
}

std::string applyFrames(Parse& p, const std::string&, std::string_view value)
{
    const auto frames = parseCount(value, kMaxFrames);
    if (given(p, "--until-end"))
        return "give either --frames N or --until-end, once";
    if (!frames || *frames == 0)
        return "--frames needs a whole number 1.." + std::to_string(kMaxFrames);
    p.options.frames = static_cast<uint32_t>(*frames);
    return {};
}

std::string applyFps(Parse& p, const std::string&, std::string_view value)
{
    // Only these three exact strings pass, so "060" or "60.0" are refused. With 60, finishOptions
    // later replaces the frame times.
    if (value != "100" && value != "60" && value != "50")
        return "--fps is 100 (every frame), 60 (frames of 17, 17 and 16 ms) or 50 "
               "(every second frame)";
    p.options.videoFps = value == "50" ? 50 : value == "60" ? 60 : 100;
    return {};
}

std::string applySize(Parse& p, const std::string&, std::string_view value)
{
    // The even size a video needs is checked in finishOptions instead, because --video may come
    // after --size.
    if (!parseSize(value, p.options.width, p.options.height))
        return "--size needs WIDTHxHEIGHT in pixels, each 1.." + std::to_string(kMaxSide)
            + " (e.g. 1920x1080)";
    return {};
}

std::string applySupersample(Parse& p, const std::string&, std::string_view value)
{
    const auto factor = parseCount(value, kMaxSupersample);
    if (!factor || *factor == 0)
        return "--supersample is 1, 2, 3 or 4";
    p.options.supersample = static_cast<int>(*factor);
    return {};
}

// --png, --dump-state, --video and --music: one path each.
template <std::string CaptureOptions::*path>
std::string applyPath(Parse& p, const std::string& name, std::string_view value)
{
    // One apply serves every path option through the member pointer. An empty path, as from
    // "--png=", is refused.
    if (value.empty())
        return name + " needs a non-empty path";
    p.options.*path = std::string(value);
    return {};
}

std::string applyFrom(Parse& p, const std::string&, std::string_view value)
{
    // Setting segment marks the video as one without sound. finishOptions then checks that --from
    // has --video and a frame count, and that it lies within --frames.
    const auto from = parseCount(value, kMaxFrames);
    if (!from || *from == 0)
        return "--from needs a frame number 1.." + std::to_string(kMaxFrames);
    p.options.fromFrame = static_cast<uint32_t>(*from);
    p.options.segment = true;
    return {};
}

std::string applyArchive(Parse& p, const std::string&, std::string_view)
{
    p.options.archive = true;
    return {};
}

std::string applyRenderer(Parse& p, const std::string&, std::string_view value)
{
    // Any name renderPathByName does not know is refused with this message.
    if (!renderPathByName(std::string(value), p.options.renderer))
        return "--renderer is classic or shader";
    return {};
}

std::string applyAt(Parse& p, const std::string&, std::string_view value)
{
    std::vector<int64_t> list;
    if (!parseList(value, kMaxFrames, list))
        return "--at needs a comma-separated list of frame numbers";
    // Trace: "--png a --at 5 --dump-state b --at 7" gives pictures {5} and snapshots {7}. "--at 5
    // --png a" leaves 5 in lastAt for finishOptions to hand to the pictures.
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
    // An --at that no output takes is refused only once some output already has a list. For
    // example, "--png a --at 5 --at 6" fails here.
    if (!used && (p.pngAt.given || p.stateAt.given))
        return "--at given twice for the same output";
    return {};
}

struct OptionRow {
    std::string_view name;   // "--seed"
    std::string_view alias;  // another spelling, or empty
    const char* value;       // the value as the help shows it; nullptr: the option takes none
    Apply apply;             // nullptr: asks for the help text (or the version)
    bool repeats;            // may be given more than once (its apply decides)
    // The help's description; a line after "\n" continues it, unless it names another form of
    // the option before a tab ("--fps 50\t...").
    const char* usage;
};

// In the order of the help text.
const OptionRow kOptions[] = {
    {"--seed", {}, "N", applySeed, false, "random seed before the scene is built (default 1)"},
    {"--dt", {}, "LIST", applyDt, false, "frame times in milliseconds, cycled (default 10)"},
    {"--frames", {}, "N", applyFrames, false, "run N frames"},
    {"--until-end", {}, nullptr, applyUntilEnd, false, "run until the scroll text's end code"},
    {"--png", {}, "DIR", applyPath<&CaptureOptions::pngDir>, false,
     "write DIR/frame-NNNNNN.png at the frames of --at (1 = first)"},
    {"--dump-state", {}, "DIR", applyPath<&CaptureOptions::stateDir>, false,
     "write DIR/state-NNNNNN.bin after the frames of --at\n"
     "(0 = after the scene set-up, before the first frame)"},
    {"--at", {}, "LIST", applyAt, true,
     "comma-separated frame numbers for the --png / --dump-state\n"
     "given before it (or for all of them if given once)"},
    {"--video", {}, "FILE", applyPath<&CaptureOptions::videoPath>, false,
     "write an H.264 MP4 of every frame at 100 fps, with the music\n"
     "and drain sound: those of the working directory when it has\n"
     "them, else the ones the build composed"},
    {"--fps", {}, "60", applyFps, false,
     "... at 60 fps instead, frames of 17, 17 and 16 ms in turn\n"
     "--fps 50\t... of every second frame at 50 fps instead"},
    {"--music", {}, "DIR", applyPath<&CaptureOptions::musicDir>, false,
     "... with rubberduckie.mp3 and tubdrain.mp3 from DIR instead"},
    {"--archive", {}, nullptr, applyArchive, false,
     "the video lossless: FFV1 in Matroska, FLAC sound (.mkv)"},
    {"--from", {}, "N", applyFrom, false,
     "only frames N on in the video: a segment without sound for\n"
     "--join: the frames before N are run without drawing"},
    {"--cues", {}, "FILE", applyPath<&CaptureOptions::cuesPath>, false,
     "write the run's sound cues and video length to FILE, for\n"
     "--join (a run without --png or --video takes seconds)"},
    {"--join", {}, "DIR", applyPath<&CaptureOptions::joinDir>, false,
     "join DIR/segment-*.mp4 (.mkv with --archive) into --video,\n"
     "without re-encoding, with the sound of DIR/cues.txt"},
    {"--size", {}, "WxH", applySize, false,
     "pictures and video of W x H pixels, the view widened or\n"
     "narrowed to that shape (default 1024x768)"},
    {"--supersample", {}, "N", applySupersample, false,
     "draw N x N times as many pixels and filter down (1..4)"},
    {"--renderer", {}, "PATH", applyRenderer, false,
     "draw with the classic GL 1.x path (default) or the shader\n"
     "path, on an OpenGL ES 3.0 context"},
    {"--help", "-h", nullptr, nullptr, false, "this text"},
    {"--version", {}, nullptr, nullptr, false, "the version of the show and the tool"},
};

// Keeps Parse::seen and the table the same size; a new row needs kOptionCount raised.
static_assert(std::size(kOptions) == kOptionCount, "one seen-flag a row");

// Compares against each row's name and alias in turn; nullptr for a name in neither.
const OptionRow* findOption(std::string_view name)
{
    for (const OptionRow& row : kOptions)
        if (name == row.name || (!row.alias.empty() && name == row.alias))
            return &row;
    return nullptr;
}

bool given(const Parse& p, std::string_view name)
{
    // The name must be one of the table's, because findOption's result is used here without a null
    // check.
    return p.seen[findOption(name) - kOptions];
}

// The checks of the options together, once all are read; "" when they fit.
std::string finishOptions(Parse& p)
{
    CaptureOptions& options = p.options;
    if (!options.joinDir.empty()) {
        if (options.videoPath.empty())
            return "--join needs --video FILE for the joined video";
        // With --join only the four options named here may be given, and none of the checks below
        // run.
        for (const OptionRow& row : kOptions) {
            if (given(p, row.name) && row.name != "--join" && row.name != "--video" && row.name != "--archive"
                && row.name != "--music")
                return "--join takes only --video, --archive and --music: the rest is in the segments";
        }
        return {};
    }
    if (given(p, "--fps") && options.videoPath.empty() && options.cuesPath.empty())
        return "--fps only applies to --video and --cues";
    if (options.archive && options.videoPath.empty())
        return "--archive only applies to --video";
    if (given(p, "--from") && options.videoPath.empty())
        return "--from only applies to --video";
    // --fps 60 forces the 17, 17, 16 ms cycle, so three frames make exactly 50 ms; a --dt would be
    // overwritten, so it is refused instead.
    if (options.videoFps == 60) {
        if (given(p, "--dt"))
            return "--fps 60 runs frames of 17, 17 and 16 ms: give no --dt with it";
        options.frameTimes = kSixtyFpsFrameTimes;
    }
    if ((given(p, "--size") || given(p, "--supersample")) && options.pngDir.empty() && options.videoPath.empty())
        return std::string(given(p, "--size") ? "--size" : "--supersample")
            + " only applies to --png and --video";
    // yuv420p stores colour at half resolution both ways, so a size such as 1023x768 is refused
    // whenever a video is written.
    if (!options.videoPath.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
        return "--size " + std::to_string(options.width) + "x" + std::to_string(options.height)
            + ": the video needs an even width and height (yuv420p)";
    if (given(p, "--renderer") && options.pngDir.empty() && options.videoPath.empty())
        return "--renderer only applies to --png and --video";
    if (given(p, "--from") && !given(p, "--frames") && !options.untilEnd)
        return "--from needs --frames N or --until-end";
    // Without --until-end, --from must lie within the run: --from 500 with --frames 400 is
    // refused. With --until-end the run's length is not known here.
    if (given(p, "--from") && !options.untilEnd && options.fromFrame > options.frames)
        return "--from " + std::to_string(options.fromFrame) + " lies beyond --frames "
            + std::to_string(options.frames);
    if (!options.musicDir.empty() && options.videoPath.empty())
        return "--music only applies to --video";
    // Outputs that no --at followed take the last --at given; after this, each chosen output must
    // have a list.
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
    // Frame 0 is the state after the scene set-up, before the first frame, which snapshots accept
    // and pictures do not.
    if (!options.pngFrames.empty() && options.pngFrames.front() == 0)
        return "--png frames start at 1: frame 0 has no picture";

    // The lists are sorted, so back() is their largest; lastWanted is 0 when both lists are empty.
    const uint32_t lastWanted = std::max(options.pngFrames.empty() ? 0u : options.pngFrames.back(),
                                         options.stateFrames.empty() ? 0u : options.stateFrames.back());
    // For example, --png d --at 120,5 with neither --frames nor --until-end sets frames to 120.
    if (!given(p, "--frames") && !options.untilEnd) {
        if (!p.pngAt.given && !p.stateAt.given)
            return "give --frames N or --until-end";
        // Run just far enough for the last picture or snapshot asked for.
        options.frames = lastWanted;
    }
    // This check applies only to an explicit --frames; with --until-end, --at frames past the end
    // code are not checked here.
    if (given(p, "--frames") && lastWanted > options.frames)
        return "frame " + std::to_string(lastWanted) + " in --at lies beyond --frames "
            + std::to_string(options.frames);
    return {};
}

// The help's lines for one option: its form, padded to one column, and its description.
void addUsage(std::string& text, const std::string& form, std::string_view usage)
{
    // Pads the left column to 22 characters. "  --seed N" is 10 characters, so 12 spaces follow it
    // before the description.
    constexpr size_t kColumn = 22;
    std::string_view left = form;
    while (true) {
        const size_t newline = usage.find('\n');
        std::string_view line = usage.substr(0, newline);
        // A line such as "--fps 50\t..." puts its own form in the left column instead of leaving
        // it blank.
        if (const size_t tab = line.find('\t'); tab != std::string_view::npos) {
            left = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        std::string start = left.empty() ? std::string() : "  " + std::string(left);
        // A form wider than the column still gets one space before its description.
        start.resize(std::max(start.size() + 1, kColumn), ' ');
        text += start;
        text += line;
        text += '\n';
        if (newline == std::string_view::npos)
            return;
        usage.remove_prefix(newline + 1);
        // Later lines leave the left column blank unless their own tab names a form.
        left = {};
    }
}

} // namespace

ParseOutcome parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                                 std::string& error)
{
    // Resets the options to their defaults first, so nothing from an earlier call carries over.
    options = CaptureOptions{};
    Parse p{options};
    auto fail = [&](std::string message) {
        error = std::move(message);
        return ParseOutcome::Error;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with "--" are split at '='. "-h=x" stays whole and is refused as
        // an unknown option, and "--dt=" yields an empty value for the apply to judge.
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
        // Help and version return at once, before later arguments are read and before
        // finishOptions checks anything.
        if (row->apply == nullptr)
            return row->name == "--version" ? ParseOutcome::Version : ParseOutcome::Help;
        bool& seen = p.seen[row - kOptions];
        // seen is set only after the apply accepts the value, so while an option's own apply runs,
        // given() still reports it as not given.
        if (seen && !row->repeats)
            return fail(std::string(row->name) + " given twice");
        if (std::string why = row->apply(p, name, value); !why.empty())
            return fail(std::move(why));
        seen = true;
    }
    if (std::string why = finishOptions(p); !why.empty())
        return fail(std::move(why));
    return ParseOutcome::Run;
}

const char* captureUsage()
{
    // Built on the first call and kept in a function-local static, so the returned pointer stays
    // valid for the rest of the process.
    static const std::string text = [] {
        std::string t = "usage: kabrino-capture [options]\n"
                        "Runs the show headless with a fixed seed and fixed frame times and writes pictures,\n"
                        "a video or state snapshots of it.\n"
                        "\n";
        for (const OptionRow& row : kOptions) {
            // The alias comes first in the form, as in "-h, --help".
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
