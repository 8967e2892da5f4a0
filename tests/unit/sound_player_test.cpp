// Linux sound: MP3 decoding of good and broken files, the player through SDL's dummy and disk
// drivers, the show's cues (the song, the drain once), bad files and no device named once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_notices.h"
#include "platform/sdl/mp3_stream.h"
#include "platform/sdl/sound_player.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string workDir;

std::string path(const char* name)
{
    return workDir + "/" + name;
}

bool makeTone(const char* name, double seconds, int rate, int channels)
{
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=" +
                                std::to_string(seconds) + " -ac " + std::to_string(channels) +
                                " -ar " + std::to_string(rate) + " -c:a libmp3lame \"" +
                                path(name) + "\"";
    return std::system(command.c_str()) == 0;
}

void writeBytes(const char* name, const std::vector<char>& bytes)
{
    std::ofstream out(path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> readBytes(const char* name)
{
    std::ifstream in(path(name), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class MediaFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/kabrino_media_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workDir = pattern;
        ASSERT_TRUE(makeTone("tone.mp3", 1.0, 44100, 2));
        ASSERT_TRUE(makeTone("drain.mp3", 0.5, 22050, 1));
        // Music saved as WAV and named .mp3: the decoder finds false frames in it.
        ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i "
                               "anoisesrc=duration=3:amplitude=0.1:color=pink:seed=42 "
                               "-ac 2 -ar 44100 -c:a pcm_s16le -f wav \"" + path("wave.mp3") + "\"")
                                  .c_str()),
                  0);
        // Two sounds of different formats back to back, bare frames without the tags that
        // give a file's length: only the first is the file's sound.
        const std::string bare = " -write_xing 0 -id3v2_version 0 -c:a libmp3lame -f mp3 \"";
        ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -i \"" + path("tone.mp3") + "\"" + bare +
                               path("bare-tone.mp3") + "\" && ffmpeg -nostdin -v error -y -i \"" +
                               path("drain.mp3") + "\"" + bare + path("bare-drain.mp3") + "\"")
                                  .c_str()),
                  0);
        {
            std::vector<char> joined = readBytes("bare-tone.mp3");
            const std::vector<char> drain = readBytes("bare-drain.mp3");
            joined.insert(joined.end(), drain.begin(), drain.end());
            writeBytes("joined.mp3", joined);
        }

        writeBytes("empty.mp3", {});
        const std::vector<char> tone = readBytes("tone.mp3");
        writeBytes("truncated.mp3", std::vector<char>(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() / 2)));
        std::mt19937 random(12345);
        std::vector<char> junk(200000);
        for (char& c : junk)
            c = static_cast<char>(random());
        writeBytes("random.mp3", junk);
        // A sparse file of 8 GiB: all zeros, no frame anywhere.
        const int fd = open(path("huge.mp3").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 8LL << 30), 0);
        close(fd);
        ASSERT_EQ(mkfifo(path("fifo.mp3").c_str(), 0644), 0);
        ASSERT_EQ(mkdir(path("folder.mp3").c_str(), 0755), 0);
    }

    static void TearDownTestSuite()
    {
        shutDownSoundPlayer();
        std::error_code ignored;  // a folder left behind in /tmp fails no test
        std::filesystem::remove_all(workDir, ignored);
    }

    void SetUp() override
    {
        shutDownSoundPlayer();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { shutDownSoundPlayer(); }

    static void play(const char* file) { playSoundFile(path(file).c_str()); }

    // Waits for the player to leave the given state; the status afterwards.
    static SoundStatus waitWhile(SoundState state, double seconds = 10.0)
    {
        SoundStatus status = soundStatus();
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (status.state == state && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            status = soundStatus();
        }
        return status;
    }
};

// --- decoding ---

struct DecodeCase {
    const char* file;
    long rate;
    int channels;
    uint64_t frames;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.file; }

class Mp3Decode : public MediaFiles, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Mp3Decode, GivesEverySampleOfTheTone)
{
    const DecodeCase& c = GetParam();
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(path(c.file).c_str()));
    std::vector<int16_t> buffer(4096);
    uint64_t samples = 0;
    int crossings = 0;  // rising zero crossings of the first channel
    int16_t previous = 0;
    for (int step = 0; step < 100000 && !stream.finished() && !stream.failed(); ++step) {
        const size_t got = stream.read(buffer.data(), buffer.size());
        for (size_t i = 0; i < got; i += static_cast<size_t>(c.channels)) {
            if (previous < 0 && buffer[i] >= 0)
                ++crossings;
            previous = buffer[i];
        }
        samples += got;
    }
    EXPECT_TRUE(stream.finished());
    EXPECT_FALSE(stream.failed());
    EXPECT_EQ(stream.rate(), c.rate);
    EXPECT_EQ(stream.channels(), c.channels);
    EXPECT_EQ(samples, c.frames * static_cast<uint64_t>(c.channels));
    // A 440 Hz tone.
    EXPECT_NEAR(crossings, 440.0 * static_cast<double>(c.frames) / static_cast<double>(c.rate), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Media, Mp3Decode,
                         ::testing::Values(DecodeCase{"tone.mp3", 44100, 2, 44100},
                                           DecodeCase{"drain.mp3", 22050, 1, 11025}));

struct BadFileCase {
    const char* file;
    bool opens;       // the stream accepts the file at all
    bool someSound;   // decodes some samples before it ends
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.file; }

class Mp3BadFile : public MediaFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(Mp3BadFile, EndsWithoutCrashing)
{
    const BadFileCase& c = GetParam();
    Mp3Stream stream;
    ASSERT_EQ(stream.open(path(c.file).c_str()), c.opens);
    if (!c.opens)
        return;
    std::vector<int16_t> buffer(4096);
    uint64_t samples = 0;
    int steps = 0;
    for (; steps < 100000 && !stream.finished() && !stream.failed(); ++steps)
        samples += stream.read(buffer.data(), buffer.size());
    EXPECT_LT(steps, 100000);
    EXPECT_EQ(samples > 0, c.someSound);
    if (!c.someSound) {
        EXPECT_TRUE(stream.failed());
    }
}

INSTANTIATE_TEST_SUITE_P(Media, Mp3BadFile,
                         ::testing::Values(BadFileCase{"missing.mp3", false, false},
                                           BadFileCase{"fifo.mp3", false, false},
                                           BadFileCase{"folder.mp3", false, false},
                                           BadFileCase{"empty.mp3", true, false},
                                           BadFileCase{"truncated.mp3", true, true},
                                           BadFileCase{"huge.mp3", true, false},
                                           BadFileCase{"wave.mp3", true, false}));

TEST_F(MediaFiles, AFormatChangeEndsTheSoundWhereItHappens)
{
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(path("joined.mp3").c_str()));
    std::vector<int16_t> buffer(4096);
    uint64_t samples = 0;
    for (int step = 0; step < 100000 && !stream.finished() && !stream.failed(); ++step)
        samples += stream.read(buffer.data(), buffer.size());
    EXPECT_TRUE(stream.finished());
    EXPECT_FALSE(stream.failed());
    EXPECT_EQ(stream.rate(), 44100);
    EXPECT_EQ(stream.channels(), 2);
    // The second of tone, give or take the encoder's delay and padding; not the half second of
    // the other sound after it.
    EXPECT_GE(samples, 44100u * 2u);
    EXPECT_LE(samples, (44100u + 3u * 1152u) * 2u);
}

// What a file that cannot be played is called, from the point of view of a user without
// special rights (the tests may run as root, who can read anything).
TEST_F(MediaFiles, EachUnplayableFileIsNamedForWhatItIs)
{
    EXPECT_STREQ(mediaFileProblem(path("missing.mp3").c_str()), "not found");
    EXPECT_STREQ(mediaFileProblem(path("tone.mp3/inside").c_str()), "not found");
    EXPECT_STREQ(mediaFileProblem(path("folder.mp3").c_str()), "not a file");
    EXPECT_STREQ(mediaFileProblem(path("fifo.mp3").c_str()), "not a file");
    EXPECT_EQ(mediaFileProblem(path("tone.mp3").c_str()), nullptr);

    const std::string locked = path("locked.mp3");
    writeBytes("locked.mp3", readBytes("tone.mp3"));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(chmod(workDir.c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const char* problem = mediaFileProblem(locked.c_str());
        _exit(problem != nullptr && std::strcmp(problem, "permission denied") == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an unreadable file is not called \"permission denied\"";
}

TEST_F(MediaFiles, RandomBytesEndOneWayOrAnother)
{
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(path("random.mp3").c_str()));
    std::vector<int16_t> buffer(4096);
    int steps = 0;
    for (; steps < 100000 && !stream.finished() && !stream.failed(); ++steps)
        stream.read(buffer.data(), buffer.size());
    EXPECT_LT(steps, 100000);
}

// --- the player ---

TEST_F(MediaFiles, PlaysThroughTheDummyDriverToTheEnd)
{
    play("tone.mp3");
    const SoundStatus status = waitWhile(SoundState::Playing);
    EXPECT_EQ(status.state, SoundState::Ended);
    EXPECT_EQ(status.framesDecoded, 44100u);
    EXPECT_EQ(status.rate, 44100);
    EXPECT_EQ(status.channels, 2);
    EXPECT_EQ(status.starts, 1u);
}

TEST_F(MediaFiles, PlaysThroughTheDiskDriver)
{
    const std::string output = path("disk.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    play("tone.mp3");
    EXPECT_EQ(waitWhile(SoundState::Playing).state, SoundState::Ended);
    shutDownSoundPlayer();
    unsetenv("SDL_DISKAUDIOFILE");

    // The device took the tone as 16-bit stereo at 44.1 kHz. Under load the device may have
    // been fed silence (exact zeros) before or between chunks of the tone, so the zeros are
    // passed over: the left channel's rising sign changes over the whole file are the one
    // second of tone's 440.
    std::ifstream in(output, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        samples.push_back(frame[0]);
    ASSERT_GE(samples.size(), 44100u);
    int crossings = 0;
    int previousSign = 0;
    for (int16_t sample : samples) {
        if (sample == 0)
            continue;
        const int sign = sample > 0 ? 1 : -1;
        if (previousSign < 0 && sign > 0)
            ++crossings;
        previousSign = sign;
    }
    EXPECT_NEAR(crossings, 440, 2);
}

// The show's cues as the demo plays them, from a working directory holding the two files.
class ShowSounds : public MediaFiles {
protected:
    void SetUp() override
    {
        MediaFiles::SetUp();
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        char pattern[] = "/tmp/kabrino_show_sounds_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
    }
    void TearDown() override
    {
        MediaFiles::TearDown();
        ASSERT_EQ(chdir(previous_), 0);
        std::filesystem::remove_all(folder_);
    }
    void provide(const char* file, const char* as)
    {
        ASSERT_EQ(symlink(path(file).c_str(), as), 0);
    }

    char previous_[4096] = {};
    std::string folder_;
};

TEST_F(ShowSounds, TheSongThenTheDrainSoundOnceWhateverRepeats)
{
    provide("tone.mp3", "rubberduckie.mp3");
    provide("drain.mp3", "tubdrain.mp3");
    playShowSound(SoundCue::song);
    SoundStatus status = soundStatus();
    EXPECT_STREQ(status.file, "rubberduckie.mp3");
    EXPECT_EQ(status.state, SoundState::Playing);

    for (int frame = 0; frame < 100; ++frame)
        playShowSound(frame % 2 == 0 ? SoundCue::drain : SoundCue::none);
    status = soundStatus();
    EXPECT_STREQ(status.file, "tubdrain.mp3");
    EXPECT_EQ(status.starts, 2u);
    status = waitWhile(SoundState::Playing);
    EXPECT_EQ(status.state, SoundState::Ended);
    EXPECT_EQ(status.framesDecoded, 11025u);

    // The drain cued again after its sound ended: it is not heard again.
    playShowSound(SoundCue::drain);
    status = soundStatus();
    EXPECT_EQ(status.starts, 2u);
    EXPECT_EQ(status.state, SoundState::Ended);
}

TEST_F(ShowSounds, AMissingDrainSoundLeavesTheSongPlayingAndIsNamedOnce)
{
    provide("tone.mp3", "rubberduckie.mp3");
    ::testing::internal::CaptureStderr();
    playShowSound(SoundCue::song);
    for (int frame = 0; frame < 50; ++frame)
        playShowSound(SoundCue::drain);
    const SoundStatus status = soundStatus();
    EXPECT_STREQ(status.file, "rubberduckie.mp3");
    EXPECT_EQ(status.state, SoundState::Playing);
    EXPECT_EQ(status.starts, 1u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kabrino: tubdrain.mp3: not found, the show runs without it\n");
}

TEST_F(MediaFiles, AFileThatIsNotThereLeavesWhatPlaysPlaying)
{
    play("tone.mp3");
    ::testing::internal::CaptureStderr();
    play("missing.mp3");
    ::testing::internal::GetCapturedStderr();
    const SoundStatus status = soundStatus();
    EXPECT_EQ(status.file, path("tone.mp3"));
    EXPECT_EQ(status.state, SoundState::Playing);
    EXPECT_EQ(status.starts, 1u);
}

struct PlayerBadFileCase {
    const char* file;
    bool starts;        // false: refused on the spot, nothing started
    SoundState settles;
};

void PrintTo(const PlayerBadFileCase& c, std::ostream* out) { *out << c.file; }

class PlayerBadFile : public MediaFiles, public ::testing::WithParamInterface<PlayerBadFileCase> {};

TEST_P(PlayerBadFile, ReturnsAtOnceAndTheShowRunsOn)
{
    const PlayerBadFileCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    const auto start = Clock::now();
    play(c.file);
    // A frame's worth of work is far less; reading the 8 GiB file in the call would take
    // far more, even on a quiet machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    const SoundStatus status = waitWhile(SoundState::Playing, 30.0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status.starts, c.starts ? 1u : 0u);
    EXPECT_EQ(status.state, c.settles);
    if (c.settles == SoundState::Failed) {
        // Refused before anything reached the speakers.
        EXPECT_EQ(status.framesDecoded, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Media, PlayerBadFile,
    ::testing::Values(PlayerBadFileCase{"missing.mp3", false, SoundState::Idle},
                      PlayerBadFileCase{"fifo.mp3", false, SoundState::Idle},
                      PlayerBadFileCase{"folder.mp3", false, SoundState::Idle},
                      PlayerBadFileCase{"empty.mp3", true, SoundState::Failed},
                      PlayerBadFileCase{"truncated.mp3", true, SoundState::Ended},
                      PlayerBadFileCase{"huge.mp3", true, SoundState::Failed},
                      PlayerBadFileCase{"wave.mp3", true, SoundState::Failed}));

TEST_F(MediaFiles, ShutDownDoesNotWaitForAHugeFile)
{
    play("huge.mp3");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    shutDownSoundPlayer();
    // Scanning the 8 GiB for a frame would take minutes on a loaded machine; the bound leaves
    // room for one.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
}

// What a user sees on standard error when a sound cannot be played: one line per file, however
// often it is asked for.
struct ReportCase {
    const char* file;
    const char* says;  // empty: nothing at all
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.file; }

class PlayerReport : public MediaFiles, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(PlayerReport, NamesTheFileOnceAndTheShowGoesOn)
{
    const ReportCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 5; ++attempt) {
        play(c.file);
        waitWhile(SoundState::Playing);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (*c.says == '\0') {
        EXPECT_EQ(err, "");
        return;
    }
    const std::string line = "kabrino: " + path(c.file) + ": " + c.says;
    const size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said more than once: " << err;
    EXPECT_EQ(err.find("the show runs without it\n"), err.size() - 25) << err;
}

INSTANTIATE_TEST_SUITE_P(Media, PlayerReport,
                         ::testing::Values(ReportCase{"missing.mp3", "not found"},
                                           ReportCase{"folder.mp3", "not a file"},
                                           ReportCase{"empty.mp3", "not a playable MP3"},
                                           ReportCase{"wave.mp3", "not a playable MP3"},
                                           ReportCase{"drain.mp3", ""}));

TEST_F(MediaFiles, NoSoundDeviceMeansSilence)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    play("drain.mp3");
    EXPECT_EQ(waitWhile(SoundState::Playing).state, SoundState::Failed);
    play("tone.mp3");
    EXPECT_EQ(waitWhile(SoundState::Playing).state, SoundState::Failed);
    // Said once for the device, not once for every file.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kabrino: no sound device, the show runs silent\n");
}

}  // namespace
