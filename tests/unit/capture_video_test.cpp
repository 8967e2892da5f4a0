// The video side of the capture tool: which sounds the show's cues amount to,
// frames through ffmpeg the right way up, the sounds muxed in at their times, and ffmpeg
// missing or failing leaving no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio_cues.h"
#include "music_folder.h"
#include "video_encoder.h"

namespace fs = std::filesystem;

namespace {

TEST(AudioCues, TheDrainSoundReplacesTheMusicOnceAtItsCue)
{
    // No clock has been set yet, so the song cue taken here starts at 0.
    AudioCueRecorder r;
    r.take(SoundCue::song);
    // Steps the clock in 10 ms ticks. The drain cue is taken on every tick from 1430, and the song
    // is taken again at 1200.
    for (uint32_t ms = 1000; ms < 1500; ms += 10) {
        r.setClock(ms);
        // Repeats of a cue never start its sound over.
        r.take(ms >= 1430 ? SoundCue::drain : SoundCue::none);
        if (ms == 1200)
            r.take(SoundCue::song);
    }
    // Only two cues result: the song ends where the drain starts (1430), and the drain stays open,
    // marked by UINT32_MAX.
    ASSERT_EQ(r.cues().size(), 2u);
    EXPECT_EQ(r.cues()[0].file, "rubberduckie.mp3");
    EXPECT_EQ(r.cues()[0].startMs, 0u);
    EXPECT_EQ(r.cues()[0].endMs, 1430u);
    EXPECT_EQ(r.cues()[1].file, "tubdrain.mp3");
    EXPECT_EQ(r.cues()[1].startMs, 1430u);
    EXPECT_EQ(r.cues()[1].endMs, UINT32_MAX);
}

TEST(AudioCues, AResetForgetsTheRunAndTheSongStartsAgain)
{
    AudioCueRecorder r;
    r.take(SoundCue::song);
    r.setClock(700);
    r.take(SoundCue::drain);
    // After the reset the recorder forgets both the cues and that the song ever started, so the
    // next song cue opens a new entry at the current clock.
    r.reset();
    EXPECT_TRUE(r.cues().empty());
    r.setClock(50);
    r.take(SoundCue::song);
    ASSERT_EQ(r.cues().size(), 1u);
    EXPECT_EQ(r.cues()[0].file, "rubberduckie.mp3");
    EXPECT_EQ(r.cues()[0].startMs, 50u);
    EXPECT_EQ(r.cues()[0].endMs, UINT32_MAX);
}

// A scratch directory that is the working directory while a test runs.
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current directory and PATH are saved because tests change both and TearDown puts
        // them back.
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("capture_video_test_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Working in the scratch directory makes relative names such as out.mp4 land there.
        fs::current_path(dir_);
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
    }
    void TearDown() override
    {
        // The overwrite flag 1 restores PATH even though tests have set it.
        setenv("PATH", savedPath_.c_str(), 1);
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // Throws away stderr and returns the raw system() status. The callers treat 0 as success.
    static int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

    // A tone (or silence) as MP3, made by ffmpeg itself.
    static void makeSound(const std::string& name, bool loud, double seconds)
    {
        // lavfi's sine source gives a 440 Hz tone; anullsrc gives silence of the same rate.
        const std::string source = loud ? "sine=frequency=440:sample_rate=44100"
                                        : "anullsrc=r=44100:cl=mono";
        ASSERT_EQ(run("ffmpeg -nostdin -loglevel error -y -f lavfi -i " + source + " -t "
                      + std::to_string(seconds) + " -c:a libmp3lame " + name),
                  0);
    }

    // Peak level in dB of the video's sound between two times.
    // Everything a shell command prints on standard output (empty if it cannot be run).
    static std::string commandOutput(const std::string& command)
    {
        // When popen fails, the loop never runs and the result is empty. fgets reads up to 511
        // characters at a time and appends each piece.
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[512];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        if (pipe != nullptr)
            pclose(pipe);
        return output;
    }

    static double peakDb(const std::string& video, double from, double to)
    {
        // volumedetect prints its statistics on stderr, hence the 2>&1. -ss and -t cut the window
        // from..to before measuring.
        const std::string command = "ffmpeg -nostdin -ss " + std::to_string(from) + " -t "
            + std::to_string(to - from) + " -i " + video + " -vn -af volumedetect -f null - 2>&1";
        const std::string output = commandOutput(command);
        const size_t at = output.find("max_volume:");
        // The number follows the 11-character "max_volume:" key; atof skips the space, so
        // "max_volume: -3.5 dB" gives -3.5. With no audio or no output the result is -200, which
        // counts as quiet.
        return at == std::string::npos ? -200.0 : std::atof(output.c_str() + at + 11);
    }

    static std::string probe(const std::string& video, const std::string& entries)
    {
        // Plain key=value lines, without section wrappers, so the tests can search for text such
        // as "codec_name=h264".
        const std::string command = "ffprobe -v error -show_entries " + entries
            + " -of default=noprint_wrappers=1 " + video;
        return commandOutput(command);
    }

    // Frames whose bottom half (first in memory) is blue and top half red.
    static std::vector<uint8_t> twoColourFrame()
    {
        // 64 by 48 pixels, RGB, three bytes each. Rows 0 to 23 are blue and rows 24 to 47 are red.
        std::vector<uint8_t> rgb(64 * 48 * 3);
        for (int row = 0; row < 48; ++row)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgb[(row * 64 + x) * 3];
                p[0] = row < 24 ? 0 : 255;
                p[1] = 0;
                p[2] = row < 24 ? 255 : 0;
            }
        return rgb;
    }

    bool encode(const std::string& path, int frames, int fps, const std::vector<AudioCue>& cues,
                std::string& error)
    {
        VideoEncoder video;
        // Any failing step returns false at once, with error filled in by the encoder.
        if (!video.open(path, 64, 48, fps, error))
            return false;
        const std::vector<uint8_t> frame = twoColourFrame();
        for (int i = 0; i < frames; ++i)
            if (!video.writeFrame(frame.data(), error))
                return false;
        return video.finish(cues, error);
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Sorted, so comparisons with expected lists do not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path previous_;
    fs::path dir_;
    std::string savedPath_;
};

TEST_F(VideoTest, FramesComeOutUprightAtTheirRate)
{
    std::string error;
    // 25 frames at 50 per second, with no cues.
    ASSERT_TRUE(encode("out.mp4", 25, 50, {}, error)) << error;
    const std::string info = probe("out.mp4", "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_frames");
    EXPECT_NE(info.find("codec_name=h264"), std::string::npos) << info;
    EXPECT_NE(info.find("pix_fmt=yuv420p"), std::string::npos) << info;
    EXPECT_NE(info.find("width=64"), std::string::npos) << info;
    EXPECT_NE(info.find("r_frame_rate=50/1"), std::string::npos) << info;
    EXPECT_NE(info.find("nb_frames=25"), std::string::npos) << info;
    // No cues means no audio stream at all.
    EXPECT_EQ(info.find("codec_type=audio"), std::string::npos);

    // The top of the picture is the last row in memory: red on top, blue below.
    ASSERT_EQ(run("ffmpeg -nostdin -loglevel error -y -i out.mp4 -frames:v 1 -f rawvideo -pix_fmt rgb24 first.rgb"), 0);
    std::ifstream in("first.rgb", std::ios::binary);
    std::vector<uint8_t> rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rgb.size(), 64u * 48 * 3);
    // Row 4 lies near the top and row 43 near the bottom, both in the middle column. The loose
    // thresholds allow for yuv420p colour loss.
    const uint8_t* top = &rgb[(4 * 64 + 32) * 3];
    const uint8_t* bottom = &rgb[(43 * 64 + 32) * 3];
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60);
}

TEST_F(VideoTest, EachSoundIsHeardFromItsCueAndTheMusicStopsThere)
{
    struct Case {
        bool musicLoud;
        bool drainLoud;
    };
    // The two cases swap which sound is loud, so each half of the video is checked once loud and
    // once quiet.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        makeSound("rubberduckie.mp3", c.musicLoud, 3.0);
        makeSound("tubdrain.mp3", c.drainLoud, 3.0);
        // Music plays from 0 to 500 ms, and the drain sound from 500 ms to the end.
        const std::vector<AudioCue> cues{{"rubberduckie.mp3", 0, 500}, {"tubdrain.mp3", 500, UINT32_MAX}};
        std::string error;
        ASSERT_TRUE(encode("sound.mp4", 100, 100, cues, error)) << error;  // one second
        const std::string info = probe("sound.mp4", "stream=codec_type,duration");
        EXPECT_NE(info.find("codec_type=audio"), std::string::npos) << info;
        // The two windows stay 100 ms clear of the cut at 0.5 s on either side.
        const double before = peakDb("sound.mp4", 0.1, 0.4);
        const double after = peakDb("sound.mp4", 0.6, 0.9);
        const double loud = -20.0, quiet = -60.0;
        if (c.musicLoud) {
            EXPECT_GT(before, loud);
            EXPECT_LT(after, quiet) << "the music goes on after the drain sound starts";
        } else {
            EXPECT_LT(before, quiet) << "the drain sound starts early";
            EXPECT_GT(after, loud);
        }
        // Removed so the next case encodes afresh.
        fs::remove("sound.mp4");
    }
}

TEST_F(VideoTest, TheMusicComesFromTheFolderNamedElseTheWorkingDirectoryElseTheBuild)
{
    struct Case {
        const char* asked;
        std::vector<std::string> here;  // sound files in the working directory
        const char* chosen;             // "" the working directory
    };
    // The cases show the rules: a named folder always wins, even one holding no sounds. Otherwise
    // the working directory is chosen if it holds either sound under its exact name; otherwise the
    // build's folder is used.
    const Case cases[] = {
        {"", {}, "built"},
        {"", {"rubberduckie.mp3"}, ""},
        {"", {"tubdrain.mp3"}, ""},
        {"", {"rubberduckie.mp3.txt", "other.mp3"}, "built"},
        {"mine", {"rubberduckie.mp3", "tubdrain.mp3"}, "mine"},
        {"mine", {}, "mine"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : c.here)
            std::ofstream(name) << "x";
        EXPECT_EQ(chooseMusicFolder(c.asked, "built"), c.chosen)
            << "asked '" << c.asked << "' with " << c.here.size() << " file(s) here";
        for (const std::string& name : c.here)
            fs::remove(name);
    }

    const std::vector<AudioCue> cues{{"rubberduckie.mp3", 0, 500}, {"tubdrain.mp3", 500, UINT32_MAX}};
    // The folder is joined to each name without doubling a trailing slash, and an empty folder
    // leaves names bare. Times pass through unchanged.
    for (const auto& [folder, first] : {std::pair<std::string, std::string>{"", "rubberduckie.mp3"},
                                        {"/x/music", "/x/music/rubberduckie.mp3"},
                                        {"/x/music/", "/x/music/rubberduckie.mp3"}}) {
        const std::vector<AudioCue> found = cuesInFolder(cues, folder);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].file, first);
        EXPECT_EQ(found[0].endMs, 500u);
        EXPECT_EQ(found[1].startMs, 500u);
    }
}

// kabrino-capture as a user runs it, from a folder without music of its own: the video of the
// first twenty seconds carries the music the build composed, heard from its first seconds.
TEST_F(VideoTest, TwentySecondsOfTheShowCarryTheComposedMusicFromTheStart)
{
    // The tool is expected two directories above the running test binary, found through Linux's
    // /proc/self/exe.
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kabrino-capture";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // The tool's GL driver is loaded and unloaded at run time: no leak report for it.
    const std::string output = commandOutput("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + tool.string()
                                             + " --frames 2000 --video show.mp4 2>/dev/null");
    // The tool's standard output must report the built music folder's song starting at 0.00 s.
    const std::string music = std::string(builtMusicFolder()) + "/rubberduckie.mp3 from 0.00 s";
    EXPECT_NE(output.find(music), std::string::npos) << output;
    const std::string info = probe("show.mp4", "stream=codec_type:format=duration");
    EXPECT_NE(info.find("codec_type=audio"), std::string::npos) << info;
    const size_t duration = info.find("duration=");
    ASSERT_NE(duration, std::string::npos) << info;
    EXPECT_NEAR(std::atof(info.c_str() + duration + 9), 20.0, 0.1);
    // Each of the first three seconds must peak above -30 dB.
    for (double from : {0.0, 1.0, 2.0})
        EXPECT_GT(peakDb("show.mp4", from, from + 1.0), -30.0) << "silent from " << from << " s";
}

TEST_F(VideoTest, MissingSoundFilesGiveASilentVideo)
{
    std::string error;
    // The sound file does not exist in the scratch directory, yet encoding succeeds, with no audio
    // stream and no leftover files.
    const std::vector<AudioCue> cues{{"rubberduckie.mp3", 0, UINT32_MAX}};
    ASSERT_TRUE(encode("quiet.mp4", 10, 100, cues, error)) << error;
    EXPECT_EQ(probe("quiet.mp4", "stream=codec_type").find("audio"), std::string::npos);
    EXPECT_EQ(files(), std::vector<std::string>{"quiet.mp4"});
}

TEST_F(VideoTest, NoFfmpegIsAClearErrorAndWritesNothing)
{
    // Points PATH at a directory that does not exist, so no ffmpeg can be found and open must fail
    // before creating any file.
    setenv("PATH", (dir_ / "nowhere").c_str(), 1);
    VideoEncoder video;
    std::string error;
    EXPECT_FALSE(video.open("out.mp4", 64, 48, 100, error));
    EXPECT_NE(error.find("ffmpeg not found"), std::string::npos) << error;
    EXPECT_TRUE(files().empty());
}

TEST_F(VideoTest, AFailingFfmpegIsReportedAndItsHalfWrittenFileRemoved)
{
    // An ffmpeg that writes part of its output (named file:PATH), complains and quits without
    // reading frames.
    fs::create_directories(dir_ / "bin");
    {
        std::ofstream script(dir_ / "bin" / "ffmpeg");
        // The loop leaves the last argument in $last. The script strips a file: prefix, writes a
        // partial output there, prints an encoder complaint on stderr and exits 1.
        script << "#!/bin/sh\nfor last; do :; done\necho partial > \"${last#file:}\"\n"
                  "echo 'Unknown encoder libx264' >&2\nexit 1\n";
    }
    // owner_all includes execute permission, so the shell can run the script.
    fs::permissions(dir_ / "bin" / "ffmpeg", fs::perms::owner_all);
    setenv("PATH", (dir_ / "bin").c_str(), 1);
    std::string error;
    // With 200 frames, writing goes on after the fake ffmpeg has exited. The error must carry both
    // the word ffmpeg and the fake's complaint.
    EXPECT_FALSE(encode("out.mp4", 200, 100, {}, error));
    EXPECT_NE(error.find("ffmpeg"), std::string::npos) << error;
    EXPECT_NE(error.find("Unknown encoder libx264"), std::string::npos) << error;
    // The partial output must be gone, leaving only the bin directory.
    EXPECT_EQ(files(), std::vector<std::string>{"bin"});
}

TEST_F(VideoTest, ADirectoryIsNoPlaceForTheVideo)
{
    fs::create_directories("shots");
    VideoEncoder video;
    std::string error;
    // Naming an existing directory as the output is refused with a message saying so.
    EXPECT_FALSE(video.open("shots", 64, 48, 100, error));
    EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
    EXPECT_EQ(files(), std::vector<std::string>{"shots"});
}

TEST_F(VideoTest, AnExistingVideoIsOnlyReplacedByACompleteOne)
{
    std::ofstream("keep.mp4") << "old";
    setenv("PATH", (dir_ / "nowhere").c_str(), 1);
    std::string error;
    // ffmpeg cannot be found, so encoding fails. The old file must still hold its old content
    // afterwards.
    EXPECT_FALSE(encode("keep.mp4", 5, 100, {}, error));
    std::ifstream in("keep.mp4");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

} // namespace
