// kabrino-capture run as a user runs it: snapshots that hold the show's state, runs that
// repeat byte for byte, pictures that show the first frame, the end code, the video, and
// the errors a user can make.
#include <gtest/gtest.h>

#include "test_show.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "scene_probe.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/photons.h"

namespace fs = std::filesystem;

namespace {

// The tool sits in the build root, one level above the test programs.
fs::path toolPath()
{
    // Linux only: /proc/self/exe links to this test binary, so one parent_path() gives its
    // directory and the second gives the directory above it.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kabrino-capture";
}

// The captured outcome of one tool run: code is the exit status, or -1 when the tool did not exit
// normally (for example, killed by a signal); out and err hold everything it printed.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads a whole file as bytes. A missing or unreadable file yields an empty string, not an error,
// so callers assert on size or emptiness.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test runs in its own empty directory named after the process id, so the tool's relative
// output paths land there and directory-emptiness checks see only what the tool wrote.
class CaptureTool : public ShowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(toolPath())) << toolPath();
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("capture_tool_test_" + std::to_string(getpid()));
        // Clears anything left from an earlier process with the same id before the empty-directory
        // checks depend on it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        // Leaves the directory before deleting it, so the process is not left inside a removed
        // directory.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // Runs the tool through the shell. env is a prefix such as "PATH=/x", which sets that variable
    // for the tool alone. Output goes to two files that are read back and deleted, so the
    // directory afterwards holds only the tool's own outputs.
    ToolRun run(const std::string& args, const std::string& env = "")
    {
        const std::string command = env + " " + toolPath().string() + " " + args
            + " >run.out 2>run.err";
        const int status = std::system(command.c_str());
        ToolRun r;
        // std::system returns a wait status; WIFEXITED/WEXITSTATUS decode the exit code from it.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp("run.out");
        r.err = slurp("run.err");
        fs::remove("run.out");
        fs::remove("run.err");
        return r;
    }

    fs::path previous_;
    fs::path dir_;
};

// Reads little-endian fields out of a snapshot file.
struct Snapshot {
    std::string bytes;
    explicit Snapshot(const fs::path& path) : bytes(slurp(path)) {}
    // Assembles four bytes, low byte first. The top byte is widened to uint32_t before shifting by
    // 24, so the shift cannot land in an int's sign bit. Callers must keep at + 4 within bytes;
    // the tests assert the size first.
    uint32_t u32(size_t at) const
    {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    float f32(size_t at) const
    {
        // Reinterprets the same bits as a float through memcpy, not through a pointer cast.
        const uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // The layout: a 108-byte header, 36864 float heights, a 36864-byte collision map, 73728
    // floats, then photons. That puts the photons at 479340, and the 719340-byte file leaves
    // 240000 bytes for them, 24 per photon for ten thousand.
    static constexpr size_t kHeights = 108;
    static constexpr size_t kCollision = kHeights + 36864 * 4;
    static constexpr size_t kPhotons = kCollision + 36864 + 73728 * 4;
};

// The level the show's timeline gives a frame entered at show time t.
float timelineLevel(uint32_t t)
{
    // Gives the water level after one 10 ms step taken from show time t, the same step the tool's
    // third frame takes in the test below (entered at 30 ms).
    TimelineState timeline;
    timeline.showTime = t;
    advanceShow(timeline, 10);
    return timeline.waterLevel;
}

TEST_F(CaptureTool, FrameZeroHoldsTheFreshSceneBuiltFromTheSeed)
{
    const ToolRun r = run("--seed 7 --dump-state s --at 0");
    ASSERT_EQ(r.code, 0) << r.err;
    const Snapshot s("s/state-000000.bin");
    ASSERT_EQ(s.bytes.size(), 719340u);
    EXPECT_EQ(s.bytes.substr(0, 4), "KBST");
    EXPECT_EQ(s.u32(4), 1u);
    EXPECT_EQ(s.u32(8), 0u);
    EXPECT_EQ(s.u32(12), 0u);          // show.timeline.showTime
    EXPECT_EQ(s.f32(16), 4.0f);        // show.timeline.waterLevel before the first frame
    EXPECT_EQ(s.u32(20), 1u);          // the taps pour
    EXPECT_EQ(s.u32(24), 0u);          // show.bathVariant
    EXPECT_EQ(s.u32(32), 655360u);     // show.scroller.scrollX: column 10
    EXPECT_EQ(s.u32(36), 0u);          // no pause
    EXPECT_EQ(s.u32(40), 0u);          // cursor on the first character
    EXPECT_EQ(s.f32(44), 0.0f);
    EXPECT_EQ(s.f32(48), 0.0f);
    EXPECT_EQ(s.f32(52), 9.0f);
    EXPECT_EQ(s.f32(56), 10.0f);
    for (size_t at = 60; at < 108; at += 4)
        EXPECT_EQ(s.f32(at), 0.0f) << "duck motion at " << at;
    // Finding no nonzero byte before kPhotons, and one exactly there, proves every byte between
    // the header and the photons is zero.
    EXPECT_EQ(s.bytes.find_first_not_of('\0', Snapshot::kHeights),
              Snapshot::kPhotons) << "height field, collision map and wall normals start empty";

    // The show.water.photons are the ten thousand spawns drawn from seed 7, all at the taps.
    show.random.seed = 7;
    // Replays the spawns from the same seed on the fixture's own show. The snapshot's stored seed
    // must equal the generator's state after all ten thousand draws.
    show.timeline.tapsRunning = 1;
    for (Photon& p : show.water.photons)
        spawnPhoton(p, show.random, show.timeline.tapsRunning != 0);
    EXPECT_EQ(s.u32(28), show.random.seed);
    EXPECT_EQ(std::memcmp(s.bytes.data() + Snapshot::kPhotons, show.water.photons, sizeof show.water.photons), 0);
}

TEST_F(CaptureTool, AFewFramesMoveTheClockTheLevelAndTheWater)
{
    // The two frame times are used in turn (10, 20, 10 ms), and each snapshot holds the state
    // after its frame, so frame 1 shows 10 ms.
    const ToolRun r = run("--dt 10,20 --dump-state s --at 1,3");
    ASSERT_EQ(r.code, 0) << r.err;
    const Snapshot first("s/state-000001.bin");
    const Snapshot third("s/state-000003.bin");
    ASSERT_EQ(first.bytes.size(), 719340u);
    ASSERT_EQ(third.bytes.size(), 719340u);
    EXPECT_EQ(first.u32(8), 1u);
    EXPECT_EQ(third.u32(8), 3u);
    EXPECT_EQ(first.u32(12), 10u);
    EXPECT_EQ(third.u32(12), 40u);  // 10 + 20 + 10
    EXPECT_EQ(first.f32(16), 1.65f);
    EXPECT_EQ(third.f32(16), timelineLevel(30));
    // The border of the collision map is solid once a frame has rebuilt it.
    EXPECT_EQ(first.bytes[Snapshot::kCollision], 1);
    // The show.water.photons have put waves into the field.
    size_t moving = 0;
    // Counts nonzero heights in frame 3; requiring more than a hundred keeps a few stray cells
    // from passing.
    for (size_t cell = 0; cell < 36864; ++cell)
        moving += third.f32(Snapshot::kHeights + 4 * cell) != 0.0f;
    EXPECT_GT(moving, 100u);
    EXPECT_NE(first.bytes.substr(Snapshot::kPhotons), third.bytes.substr(Snapshot::kPhotons));
}

TEST_F(CaptureTool, TheSameSeedAndFrameTimesRepeatByteForByteAndAnotherSeedDoesNot)
{
    // Each --at belongs to the output option before it: pictures of frames 1 and 4, and snapshots
    // of frames 0 and 4.
    const std::string outputs = " --dt 10,7 --png p --at 1,4 --dump-state s --at 0,4";
    for (const char* dir : {"a", "b", "c"}) {
        fs::create_directories(dir);
        // The tool writes relative to the working directory, so each run gets its own
        // subdirectory. The directory is switched back before the assert, so a failure still
        // leaves the fixture's directory current.
        fs::current_path(dir_ / dir);
        const ToolRun r = run((std::string(dir) == "c" ? "--seed 6" : "--seed 5") + outputs);
        fs::current_path(dir_);
        ASSERT_EQ(r.code, 0) << dir << ": " << r.err;
    }
    for (const char* file : {"p/frame-000001.png", "p/frame-000004.png", "s/state-000000.bin",
                             "s/state-000004.bin"}) {
        const std::string a = slurp(dir_ / "a" / file);
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == slurp(dir_ / "b" / file)) << file << " differs between two equal runs";
    }
    // A different seed changes even frame 0, because the photons are spawned from the seed before
    // any frame runs.
    EXPECT_FALSE(slurp(dir_ / "a/s/state-000004.bin") == slurp(dir_ / "c/s/state-000004.bin"));
    EXPECT_FALSE(slurp(dir_ / "a/s/state-000000.bin") == slurp(dir_ / "c/s/state-000000.bin"));
}

// A PNG file's pixels, top row first as the file keeps them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool read(const std::string& path)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        // Setting the format after begin_read makes libpng convert any stored format to 8-bit RGB.
        // A row stride of 0 means tightly packed rows, which PNG_IMAGE_SIZE sized the buffer for.
        image.format = PNG_FORMAT_RGB;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        rgb.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    }
    // Window coordinates, y up from the bottom row.
    probe::Rgb at(probe::Pixel p) const
    {
        // Flips y, because the file stores the top row first: window y 0 on a 768-row picture is
        // file row 767.
        const uint8_t* q = &rgb[((height - 1 - p.y) * width + p.x) * 3];
        return {q[0], q[1], q[2]};
    }
};

TEST_F(CaptureTool, ThePictureOfFrameOneIsWhatTheFirstFrameShows)
{
    const ToolRun r = run("--png p --at 1");
    ASSERT_EQ(r.code, 0) << r.err;
    Picture picture;
    ASSERT_TRUE(picture.read("p/frame-000001.png"));
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);

    // The first frame's camera: eye (0, 9, 10) towards the new water level 1.65.
    using namespace probe;
    const double eye[3] = {0.0, 9.0, 10.0};
    const double target[3] = {0.0, 1.65, 0.0};
    // Rebuilds the first frame's projection: 67 degrees, 4:3 to match 1024×768, near 0.125 and far
    // 32768, applied after the camera's look-at.
    const Mat4 view = perspective(67.0, 4.0 / 3.0, 0.125, 32768.0) * lookAt(eye, target);
    struct Spot {
        double x, y, z;
        bool (*looks)(const Rgb&);
        const char* what;
    };
    const Spot spots[] = {
        {1.25, 0.0, 6.25, isBlack, "floor square in front of the bath"},
        {3.75, 0.0, 6.25, isWhite, "its right neighbour"},
        {-3.75, 0.0, 6.25, isBlack, "two squares to the left"},
        {-1.25, 0.0, 6.25, isWhite, "its left neighbour"},
        {1.25, 4.6875, -20.0, isWhite, "a tile of the back wall above the bath"},
        {0.0, 3.0, 4.0, isGreenish, "the bath's front"},
    };
    for (const Spot& s : spots) {
        const Pixel p = project(view, s.x, s.y, s.z);
        // An assert rather than an expect, because picture.at would index outside the pixels for
        // an off-picture spot.
        ASSERT_TRUE(p.x >= 0 && p.x < 1024 && p.y >= 0 && p.y < 768) << s.what << " is off the picture";
        EXPECT_TRUE(s.looks(picture.at(p))) << s.what << " at " << p.x << ", " << p.y << " is "
                                            << picture.at(p);
    }
}

TEST_F(CaptureTool, TheEndCodeStopsTheRunAndItsFrameHasNoPicture)
{
    // Five-second frames reach the end code (about 232 s of show) in under fifty frames.
    const ToolRun r = run("--dt 5000 --until-end");
    ASSERT_EQ(r.code, 0) << r.err;
    // The last line, for scripts, and the one a person reads say the same frame.
    unsigned endFrame = 0, showTime = 0;
    char ended[4] = {};
    // Looks for the last result line, since a line a person reads also precedes it.
    const size_t at = r.out.rfind("result: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // %3s reads at most three characters, which with the terminator fits ended[4].
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "result: frames=%u show_time_ms=%u ended=%3s", &endFrame,
                          &showTime, ended), 3) << r.out;
    // The newline after the result line must be the output's final character.
    EXPECT_EQ(r.out.find('\n', at), r.out.size() - 1) << "the result line is the last: " << r.out;
    EXPECT_STREQ(ended, "yes");
    // Every frame advances the show by exactly 5000 ms, so the show time is the frame count times
    // 5000.
    EXPECT_EQ(showTime, endFrame * 5000u);
    EXPECT_NE(r.out.find("the end code stopped the show at frame " + std::to_string(endFrame) + " "),
              std::string::npos) << r.out;
    // Brackets the roughly 232 s end code: with 5 s frames that is frames 44 to 49.
    EXPECT_GE(endFrame * 5000u, 220000u);
    EXPECT_LE(endFrame * 5000u, 245000u);

    // Without --until-end the run stops at the frame count and reports ended=no: 3 × 5000 = 15000
    // ms.
    const ToolRun counted = run("--dt 5000 --frames 3");
    ASSERT_EQ(counted.code, 0) << counted.err;
    EXPECT_TRUE(counted.out.ends_with("\nresult: frames=3 show_time_ms=15000 ended=no\n")) << counted.out;

    const std::string frame = std::to_string(endFrame);
    // Runs five frames past the end. It asks for a snapshot of the end frame and pictures of that
    // frame and the one before. Only the earlier picture can exist, and a missing picture must
    // fail the run with exit code 1.
    const ToolRun more = run("--dt 5000 --frames " + std::to_string(endFrame + 5) + " --dump-state s --at "
                         + frame + " --png p --at " + std::to_string(endFrame - 1) + "," + frame);
    EXPECT_EQ(more.code, 1) << "a picture asked for was not written";
    EXPECT_NE(more.err.find("no picture for frame(s) " + frame), std::string::npos) << more.err;
    EXPECT_TRUE(fs::exists("p/frame-" + std::string(6 - frame.size(), '0') + std::to_string(endFrame - 1) + ".png"));
    // Snapshot and picture names pad the frame number with zeros to six digits.
    const Snapshot s("s/" + std::string("state-") + std::string(6 - frame.size(), '0') + frame + ".bin");
    ASSERT_EQ(s.bytes.size(), 719340u);
    EXPECT_EQ(s.u32(12), endFrame * 5000u);
}

TEST_F(CaptureTool, BadArgumentsExitWithTwoAndOneLine)
{
    // Each bad command line (a non-number, a picture of frame 0, a missing value, an unknown
    // option) must give exit code 2, exactly one error line, and no files.
    for (const char* args : {"--frames x", "--png p --at 0", "--seed", "--bogus 1"}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_TRUE(fs::is_empty(dir_)) << args;
    }
    const ToolRun help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--dump-state"), std::string::npos);
}

TEST_F(CaptureTool, AnOutputPlaceThatCannotBeWrittenStopsTheRunBeforeItStarts)
{
    // A regular file named "file", so no directory can be made at or under that path.
    std::ofstream("file") << "x";
    struct Case {
        const char* args;
        const char* names;  // the place the message must name
    };
    // Each case must fail with exit code 1 before rendering: the message names the bad place, and
    // the only entry left at any depth is "file" itself.
    for (const Case c : {Case{"--frames 2 --png file/p --at 1", "file/p"},
                         Case{"--frames 2 --dump-state file --at 0", "file"},
                         Case{"--frames 2 --video missing/dir/v.mp4", "missing/dir"}}) {
        const char* args = c.args;
        const ToolRun r = run(args);
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << args << ": " << r.err;
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"file"}) << args << ": " << r.err;
    }
}

TEST_F(CaptureTool, TheVideoHasEverySecondFrameAtFiftyAndTheSoundsWhereTheShowAsksForThem)
{
    // Creates two 2-second 440 Hz MP3s in the working directory as the show's sounds; this needs
    // ffmpeg with libmp3lame.
    for (const char* sound : {"rubberduckie.mp3", "tubdrain.mp3"})
        ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440 -t 2 "
                               "-c:a libmp3lame " + std::string(sound)).c_str()),
                  0);
    // Ten-second frames: frame k starts at show time (k - 1) x 10 s, so frame 16 (150 s) is
    // the first draining one; on the video's 10 ms a frame that is 0.15 s in.
    const ToolRun r = run("--frames 19 --dt 10000 --video v.mp4 --fps 50");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("rubberduckie.mp3 from 0.00 s, tubdrain.mp3 from 0.15 s"), std::string::npos)
        << r.out;
    // ffprobe prints key=value lines for each stream. If popen fails, info stays empty and every
    // check below fails.
    FILE* pipe = popen("ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,"
                       "r_frame_rate,nb_frames -of default=noprint_wrappers=1 v.mp4",
                       "r");
    std::string info;
    char line[256];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr)
        info += line;
    if (pipe != nullptr)
        pclose(pipe);
    EXPECT_NE(info.find("codec_name=h264"), std::string::npos) << info;
    EXPECT_NE(info.find("width=1024"), std::string::npos) << info;
    EXPECT_NE(info.find("height=768"), std::string::npos) << info;
    EXPECT_NE(info.find("r_frame_rate=50/1"), std::string::npos) << info;
    EXPECT_NE(info.find("nb_frames=10"), std::string::npos) << info;  // frames 1, 3, ..., 19
    EXPECT_NE(info.find("codec_type=audio"), std::string::npos) << info;
}

TEST_F(CaptureTool, AMissingFfmpegIsNamedAndNoVideoIsLeft)
{
    // The tool is started by its absolute path, so only the tool's own search for ffmpeg sees the
    // empty PATH.
    const ToolRun r = run("--frames 3 --video v.mp4", "PATH=" + (dir_ / "nowhere").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("ffmpeg not found"), std::string::npos) << r.err;
    // The directory stays empty: no video, no part of one, and no other output.
    EXPECT_TRUE(fs::is_empty(dir_));
}

} // namespace
