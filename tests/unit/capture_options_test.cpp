// The capture tool's command line: what each option sets, and a one-line reason for every
// argument list it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture_options.h"

namespace {

// Keeps one parse result together so a failing check can print the error beside the outcome.
struct Parsed {
    ParseOutcome outcome;
    CaptureOptions options;
    std::string error;
};

// Puts a program name first, as in a real argv. The argv pointers point into the strings of args,
// the by-value copy. That copy is not changed after the pointers are taken and lives until the
// call returns.
Parsed parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "kabrino-capture");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    Parsed p;
    p.outcome = parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(CaptureOptions, DefaultsAreSeedOneAndTenMillisecondFrames)
{
    // Only --frames is given, so every other field shows its default, and the frame-time list is
    // the single 10 ms entry.
    const Parsed p = parse({"--frames", "5"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.error;
    EXPECT_EQ(p.options.seed, 1u);
    EXPECT_EQ(p.options.frameTimes, std::vector<int32_t>{10});
    EXPECT_EQ(p.options.frames, 5u);
    EXPECT_FALSE(p.options.untilEnd);
    EXPECT_TRUE(p.options.pngDir.empty());
    EXPECT_TRUE(p.options.videoPath.empty());
    EXPECT_EQ(p.options.videoFps, 100);
}

TEST(CaptureOptions, FrameTimesAreCycledFromTheFirstFrame)
{
    // frameTimeOf cycles the --dt list from frame 1, so frame n takes entry (n - 1) mod 3 and
    // frames 4 and 7 run 10 ms again. Also accepted: a 0 ms time, and 4294967295, the largest
    // uint32_t, as seed.
    const Parsed p = parse({"--dt", "10,25,0", "--frames", "7", "--seed", "4294967295"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.error;
    EXPECT_EQ(p.options.seed, 4294967295u);
    const int32_t expected[] = {10, 25, 0, 10, 25, 0, 10};
    for (uint32_t frame = 1; frame <= 7; ++frame)
        EXPECT_EQ(frameTimeOf(p.options, frame), expected[frame - 1]) << "frame " << frame;
}

TEST(CaptureOptions, EachAtListBelongsToTheOutputsBeforeIt)
{
    // Each --at goes to the outputs named before it that have no list yet. The list comes back
    // sorted with duplicates dropped: 5,1,5 becomes 1,5.
    const Parsed separate = parse({"--png", "p", "--at", "5,1,5", "--dump-state", "s", "--at", "0,2",
                                   "--frames", "9"});
    ASSERT_EQ(separate.outcome, ParseOutcome::Run) << separate.error;
    EXPECT_EQ(separate.options.pngFrames, (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(separate.options.stateFrames, (std::vector<uint32_t>{0, 2}));

    // One --at after both outputs serves both.
    const Parsed shared = parse({"--png", "p", "--dump-state", "s", "--at=3,4"});
    ASSERT_EQ(shared.outcome, ParseOutcome::Run) << shared.error;
    EXPECT_EQ(shared.options.pngFrames, (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(shared.options.stateFrames, (std::vector<uint32_t>{3, 4}));

    // An --at before any output still reaches the --png named after it.
    const Parsed before = parse({"--at", "2", "--png", "p"});
    ASSERT_EQ(before.outcome, ParseOutcome::Run) << before.error;
    EXPECT_EQ(before.options.pngFrames, (std::vector<uint32_t>{2}));
}

TEST(CaptureOptions, WithoutAFrameCountTheRunEndsAtTheLastFrameAskedFor)
{
    // The run length is the largest frame asked for, 12, not the last one listed, 3.
    const Parsed p = parse({"--dump-state", "s", "--at", "0,12,3"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.error;
    EXPECT_EQ(p.options.frames, 12u);

    const Parsed onlyZero = parse({"--dump-state", "s", "--at", "0"});
    ASSERT_EQ(onlyZero.outcome, ParseOutcome::Run) << onlyZero.error;
    EXPECT_EQ(onlyZero.options.frames, 0u);  // the snapshot after the set-up, no frame run
}

TEST(CaptureOptions, VideoAtFiftyFramesASecondAndUntilTheEnd)
{
    // --fps 50 sets the video rate and --until-end stands in place of a frame count.
    const Parsed p = parse({"--video", "show.mp4", "--fps", "50", "--until-end"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.error;
    EXPECT_EQ(p.options.videoPath, "show.mp4");
    EXPECT_EQ(p.options.videoFps, 50);
    EXPECT_TRUE(p.options.untilEnd);
}

TEST(CaptureOptions, SixtyFramesASecondRunFramesOfSeventeenSeventeenAndSixteen)
{
    // At 60 frames a second the times cycle 17, 17, 16: 50 ms for every three frames, an average
    // of 1000 / 60 ms.
    const Parsed p = parse({"--video", "show.mp4", "--fps", "60", "--frames", "7"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.error;
    EXPECT_EQ(p.options.videoFps, 60);
    const int32_t expected[] = {17, 17, 16, 17, 17, 16, 17};
    for (uint32_t frame = 1; frame <= 7; ++frame)
        EXPECT_EQ(frameTimeOf(p.options, frame), expected[frame - 1]) << "frame " << frame;
}

TEST(CaptureOptions, SizeAndSupersampleOfThePicturesAndTheVideo)
{
    struct Case {
        std::vector<std::string> args;
        int width, height, supersample;
    };
    // Without --size the picture is 1024 x 768 with supersample 1. The =value forms of --size and
    // --supersample read like the spaced ones.
    const Case cases[] = {
        {{"--png", "p", "--at", "1"}, 1024, 768, 1},
        {{"--video", "v.mp4", "--frames", "1", "--size", "1920x1080"}, 1920, 1080, 1},
        {{"--video", "v.mp4", "--frames", "1", "--size=3840x2160", "--supersample", "2"}, 3840, 2160, 2},
        {{"--png", "p", "--at", "1", "--size", "333x201", "--supersample=4"}, 333, 201, 4},
        {{"--png", "p", "--at", "1", "--supersample", "1"}, 1024, 768, 1},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        const Parsed p = parse(c.args);
        // ASSERT ends the test at the first case that does not parse, so later cases go unchecked.
        ASSERT_EQ(p.outcome, ParseOutcome::Run) << joined << "-> " << p.error;
        EXPECT_EQ(p.options.width, c.width) << joined;
        EXPECT_EQ(p.options.height, c.height) << joined;
        EXPECT_EQ(p.options.supersample, c.supersample) << joined;
    }
}

TEST(CaptureOptions, TheVideoTakesItsMusicFromTheFolderNamed)
{
    // A music folder name with a space is kept whole; without --music the field stays empty.
    const Parsed p = parse({"--video", "show.mp4", "--music", "my tunes", "--frames", "1"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.error;
    EXPECT_EQ(p.options.musicDir, "my tunes");
    EXPECT_TRUE(parse({"--video", "show.mp4", "--frames", "1"}).options.musicDir.empty());
}

TEST(CaptureOptions, PicturesAndTheVideoAreDrawnClassicUnlessTheShaderPathIsNamed)
{
    EXPECT_EQ(parse({"--png", "p", "--at", "1"}).options.renderer, RenderPath::classic);
    const Parsed shader = parse({"--png", "p", "--at", "1", "--renderer", "shader"});
    ASSERT_EQ(shader.outcome, ParseOutcome::Run) << shader.error;
    EXPECT_EQ(shader.options.renderer, RenderPath::shader);
    // --renderer counts even when it is named before --video.
    const Parsed video = parse({"--renderer=classic", "--video", "show.mp4", "--frames", "1"});
    ASSERT_EQ(video.outcome, ParseOutcome::Run) << video.error;
    EXPECT_EQ(video.options.renderer, RenderPath::classic);
}

TEST(CaptureOptions, ChunkedRendersTakeASegmentStartACueSheetAndAJoin)
{
    // --from 31 sets the first frame and marks a segment, while frames stays the 60 given. The
    // refused list shows --from must not exceed --frames.
    const Parsed segment = parse({"--video", "s.mkv", "--archive", "--from", "31", "--frames", "60",
                                  "--fps", "60"});
    ASSERT_EQ(segment.outcome, ParseOutcome::Run) << segment.error;
    EXPECT_EQ(segment.options.fromFrame, 31u);
    EXPECT_TRUE(segment.options.segment);
    EXPECT_TRUE(segment.options.archive);
    EXPECT_EQ(segment.options.frames, 60u);

    const Parsed whole = parse({"--video", "s.mp4", "--frames", "60"});
    // Without --from the run starts at frame 1 and is a whole run.
    EXPECT_EQ(whole.options.fromFrame, 1u);
    EXPECT_FALSE(whole.options.segment) << "a run without --from keeps its sound";

    // The state-only run that plans the chunks: the video's frame rate without a video.
    const Parsed cues = parse({"--cues", "c.txt", "--fps", "60", "--until-end"});
    ASSERT_EQ(cues.outcome, ParseOutcome::Run) << cues.error;
    EXPECT_EQ(cues.options.cuesPath, "c.txt");
    EXPECT_EQ(cues.options.videoFps, 60);
    // Here --fps is accepted without --video, whereas --fps with only --frames is refused, and it
    // still sets the 17, 17, 16 cycle.
    EXPECT_EQ(cues.options.frameTimes, (std::vector<int32_t>{17, 17, 16}));

    // A join needs no frame count; the refused list shows --frames or --size beside --join are
    // rejected.
    const Parsed join = parse({"--join", "chunks", "--video", "all.mkv", "--archive", "--music", "m"});
    ASSERT_EQ(join.outcome, ParseOutcome::Run) << join.error;
    EXPECT_EQ(join.options.joinDir, "chunks");
}

TEST(CaptureOptions, HelpIsNotAnError)
{
    // Help and version give their own outcomes, not Error, and -h is honoured after valid options
    // too.
    EXPECT_EQ(parse({"--help"}).outcome, ParseOutcome::Help);
    EXPECT_EQ(parse({"--frames", "3", "-h"}).outcome, ParseOutcome::Help);
    EXPECT_EQ(parse({"-h", "--bogus"}).outcome, ParseOutcome::Help) << "nothing after it is read";
    EXPECT_EQ(parse({"--version"}).outcome, ParseOutcome::Version);
    EXPECT_EQ(parse({"--version", "--bogus"}).outcome, ParseOutcome::Version) << "nothing after it is read";
    EXPECT_NE(std::string(captureUsage()).find("--version"), std::string::npos);
}

TEST(CaptureOptions, BadArgumentsAreRefusedWithOneLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;  // a word the message must contain
    };
    // Rules these cases pin down: a run needs a positive whole --frames or --until-end, not both;
    // 4294967296 is too large a seed; --dt refuses negatives, fractions, empty entries and 100001;
    // --at needs an output and a frame no later than --frames, and --png refuses frame 0; --fps 30
    // is refused and --fps excludes --dt in either order; video sizes must be even; supersample is
    // 1 to 4; every option tried twice is refused.
    const Case cases[] = {
        {{}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "3", "--until-end"}, "either"},
        {{"--until-end", "--frames", "3"}, "either"},
        {{"--frames", "3", "--frames", "4"}, "--frames given twice"},
        {{"--seed", "4294967296", "--frames", "1"}, "--seed"},
        {{"--seed", "", "--frames", "1"}, "--seed"},
        {{"--dt", "10,,20", "--frames", "1"}, "--dt"},
        {{"--dt", "-10", "--frames", "1"}, "--dt"},
        {{"--dt", "100001", "--frames", "1"}, "--dt"},
        {{"--dt", "1.5", "--frames", "1"}, "--dt"},
        {{"--png", "p", "--frames", "3"}, "--at"},
        {{"--png", "p", "--at", "0"}, "frame 0"},
        {{"--png", "p", "--at", "1,x"}, "--at"},
        {{"--png", "p", "--at", "1", "--at", "2"}, "twice"},
        {{"--png", "p", "--at", "4", "--frames", "3"}, "beyond"},
        {{"--dump-state", "s", "--at", "9", "--frames", "3"}, "beyond"},
        {{"--at", "3", "--frames", "3"}, "--png"},
        {{"--png", "", "--at", "1"}, "path"},
        {{"--video", "a.mp4", "--video", "b.mp4", "--frames", "1"}, "twice"},
        {{"--video", "a.mp4", "--fps", "30", "--frames", "1"}, "--fps"},
        {{"--video", "a.mp4", "--fps", "60", "--dt", "10", "--frames", "1"}, "no --dt"},
        {{"--dt", "17", "--video", "a.mp4", "--fps", "60", "--frames", "1"}, "no --dt"},
        {{"--png", "p", "--at", "1", "--size", "1920"}, "WIDTHxHEIGHT"},
        {{"--png", "p", "--at", "1", "--size", "1920x"}, "WIDTHxHEIGHT"},
        {{"--png", "p", "--at", "1", "--size", "0x1080"}, "WIDTHxHEIGHT"},
        {{"--png", "p", "--at", "1", "--size", "1920x-2"}, "WIDTHxHEIGHT"},
        {{"--png", "p", "--at", "1", "--size", "1920X1080"}, "WIDTHxHEIGHT"},
        {{"--png", "p", "--at", "1", "--size", "65537x2"}, "WIDTHxHEIGHT"},
        {{"--png", "p", "--at", "1", "--size", "64x64", "--size", "64x64"}, "twice"},
        {{"--video", "a.mp4", "--size", "1921x1080", "--frames", "1"}, "even"},
        {{"--video", "a.mp4", "--size", "1920x1081", "--frames", "1"}, "even"},
        {{"--dump-state", "s", "--at", "1", "--size", "1920x1080"}, "only applies"},
        {{"--png", "p", "--at", "1", "--supersample", "0"}, "1, 2, 3 or 4"},
        {{"--png", "p", "--at", "1", "--supersample", "5"}, "1, 2, 3 or 4"},
        {{"--png", "p", "--at", "1", "--supersample", "2.5"}, "1, 2, 3 or 4"},
        {{"--png", "p", "--at", "1", "--supersample", "2", "--supersample", "2"}, "twice"},
        {{"--frames", "1", "--supersample", "2"}, "only applies"},
        {{"--fps", "50", "--frames", "1"}, "--video"},
        {{"--music", "m", "--frames", "1"}, "--video"},
        {{"--video", "a.mp4", "--music", "", "--frames", "1"}, "path"},
        {{"--video", "a.mp4", "--music", "m", "--music", "n", "--frames", "1"}, "twice"},
        {{"--video", "a.mp4", "--music", "--frames", "1"}, "unexpected"},
        {{"--png", "p", "--at", "1", "--renderer", "vulkan"}, "classic or shader"},
        {{"--png", "p", "--at", "1", "--renderer", "shader", "--renderer", "shader"}, "twice"},
        {{"--dump-state", "s", "--at", "1", "--renderer", "shader"}, "only applies"},
        {{"--frames", "1", "--until-end=yes"}, "no value"},
        {{"--frames", "1", "--verbose"}, "unknown option"},
        {{"--frames", "1", "extra"}, "unexpected"},
        {{"--seed"}, "--seed needs a value"},
        {{"--dt"}, "--dt needs a value"},
        {{"--png"}, "--png needs a value"},
        {{"--dump-state"}, "--dump-state needs a value"},
        {{"--png", "p", "--at"}, "--at needs a value"},
        {{"--video"}, "--video needs a value"},
        {{"--video", "a.mp4", "--fps"}, "--fps needs a value"},
        {{"--video", "a.mp4", "--music"}, "--music needs a value"},
        {{"--png", "p", "--at", "1", "--size"}, "--size needs a value"},
        {{"--png", "p", "--at", "1", "--supersample"}, "--supersample needs a value"},
        {{"--png", "p", "--at", "1", "--renderer"}, "--renderer needs a value"},
        {{"--seed=", "--frames", "1"}, "--seed needs a whole number"},
        {{"--png", "p", "--at="}, "--at needs a comma-separated list"},
        {{"--seed", "1", "--seed", "2", "--frames", "1"}, "--seed given twice"},
        {{"--dt", "10", "--dt", "10", "--frames", "1"}, "--dt given twice"},
        {{"--video", "a.mp4", "--fps", "50", "--fps", "50", "--frames", "1"}, "--fps given twice"},
        {{"--png", "p", "--png", "q", "--at", "1"}, "--png given twice"},
        {{"--dump-state", "s", "--dump-state", "t", "--at", "1"}, "--dump-state given twice"},
        {{"--dump-state", "s", "--at", "0", "--at", "1"}, "twice"},
        {{"--until-end", "--until-end"}, "--until-end given twice"},
        {{"--help=1"}, "--help takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--versions"}, "unknown option '--versions'"},
        {{"-h=1"}, "unknown option '-h=1'"},
        {{"--bogus=1", "--frames", "1"}, "unknown option '--bogus'"},
        {{"-"}, "unknown option '-'"},
        {{"--frames", "1", ""}, "unexpected argument ''"},
        {{"--bogus", "--help"}, "unknown option"},
        {{"--from", "2", "--frames", "5"}, "--from only applies to --video"},
        {{"--video", "a.mp4", "--from", "0", "--frames", "5"}, "--from needs a frame number"},
        {{"--video", "a.mp4", "--from", "6", "--frames", "5"}, "beyond --frames"},
        {{"--video", "a.mp4", "--from", "2", "--from", "3", "--frames", "5"}, "--from given twice"},
        {{"--archive", "--frames", "5"}, "--archive only applies to --video"},
        {{"--video", "a.mkv", "--archive", "--archive", "--frames", "5"}, "--archive given twice"},
        {{"--cues", "", "--frames", "5"}, "path"},
        {{"--join", "d"}, "--join needs --video"},
        {{"--join", "d", "--video", "a.mp4", "--frames", "5"}, "--join takes only"},
        {{"--join", "d", "--video", "a.mp4", "--size", "64x36"}, "--join takes only"},
    };
    // The arguments are joined with spaces only to name the case in a failure message.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        const Parsed p = parse(c.args);
        // Even with --help later in the list, an unknown option read first still gives Error.
        EXPECT_EQ(p.outcome, ParseOutcome::Error) << joined;
        // says is matched as a substring, so a message may add detail such as the option or value.
        EXPECT_NE(p.error.find(c.says), std::string::npos) << joined << "-> " << p.error;
        // A refusal must fit on one line, so any newline fails the case.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << joined;
    }
}

} // namespace
