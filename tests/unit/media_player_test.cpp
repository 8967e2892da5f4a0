/*
 * Builds a set of sound files once per suite in a temporary folder with ffmpeg: good tones, tones
 * without length tags joined across a format change, and files that cannot be played. It then
 * tests them in two ways: Mp3Stream is driven directly, and the media player is driven through its
 * text commands. The fixture shuts the player down before and after each test and selects SDL's
 * dummy audio driver, so every test starts with no aliases and no real sound device. Decoding
 * tests read until the stream reports finished or failed, then check sample counts and count
 * rising zero crossings to confirm the 440 Hz tone. Player tests send open, play, stop and close
 * and poll mediaStatus until an alias leaves a state. Tests that capture standard error check that
 * each unplayable file, or a missing device, is reported exactly once.
 */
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
#include "platform/media_player.h"
#include "platform/media_rule.h"
#include "platform/mp3_stream.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set by SetUpTestSuite from mkdtemp; every path() depends on it, so it must be filled before any
// file is named.
std::string workDir;

std::string path(const char* name)
{
    return workDir + "/" + name;
}

// Runs ffmpeg to generate a 440 Hz sine of the given length, rate and channel count, encoded as
// MP3, and reports success only when the shell command exits with zero. For example, ("drain.mp3",
// 0.5, 22050, 1) gives 0.5 × 22050 = 11025 mono frames, the count the decoding and player tests
// expect.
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
    // Truncates or creates the file; an empty vector leaves a zero-length file, which is how
    // empty.mp3 is made.
    std::ofstream out(path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> readBytes(const char* name)
{
    std::ifstream in(path(name), std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty vector, because the
    // iterator starts at end.
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class MediaFiles : public ::testing::Test {
protected:
    // Runs once for every test derived from MediaFiles. The order matters: the bare copies,
    // joined.mp3 and truncated.mp3 are all built from tone.mp3 and drain.mp3, which are made
    // first.
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/kabrino_media_XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the name of the folder it
        // created.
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
        // Re-encodes each tone with the Xing header and the ID3v2 tag switched off, so the files
        // hold bare frames and give no length up front; the && runs the second encode only if the
        // first succeeded.
        ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -i \"" + path("tone.mp3") + "\"" + bare +
                               path("bare-tone.mp3") + "\" && ffmpeg -nostdin -v error -y -i \"" +
                               path("drain.mp3") + "\"" + bare + path("bare-drain.mp3") + "\"")
                                  .c_str()),
                  0);
        {
            // Stereo 44.1 kHz frames followed at once by mono 22.05 kHz frames: the format change
            // that AFormatChangeEndsTheSoundWhereItHappens reads across.
            std::vector<char> joined = readBytes("bare-tone.mp3");
            const std::vector<char> drain = readBytes("bare-drain.mp3");
            joined.insert(joined.end(), drain.begin(), drain.end());
            writeBytes("joined.mp3", joined);
        }

        writeBytes("empty.mp3", {});
        const std::vector<char> tone = readBytes("tone.mp3");
        // The first half of tone.mp3's bytes: valid frames that stop mid-stream, which the tests
        // expect to give some sound and then end normally.
        writeBytes("truncated.mp3", std::vector<char>(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() / 2)));
        // A fixed seed makes random.mp3 the same bytes on every run; each char keeps the low byte
        // of the generator's output.
        std::mt19937 random(12345);
        std::vector<char> junk(200000);
        for (char& c : junk)
            c = static_cast<char>(random());
        writeBytes("random.mp3", junk);
        // A sparse file of 8 GiB: all zeros, no frame anywhere.
        const int fd = open(path("huge.mp3").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // 8LL << 30 = 8589934592 bytes; the long long operand keeps the shift from overflowing
        // int.
        ASSERT_EQ(ftruncate(fd, 8LL << 30), 0);
        close(fd);
        // A FIFO and a folder with .mp3 names are paths that exist but are not regular files; both
        // tests expect them to be refused before any read, since opening a FIFO for reading blocks
        // until a writer appears.
        ASSERT_EQ(mkfifo(path("fifo.mp3").c_str(), 0644), 0);
        ASSERT_EQ(mkdir(path("folder.mp3").c_str(), 0755), 0);
    }

    static void TearDownTestSuite()
    {
        // The player goes first, so the last test's aliases are gone before the files under them
        // are removed.
        shutDownMediaPlayer();
        std::error_code ignored;  // a folder left behind in /tmp fails no test
        std::filesystem::remove_all(workDir, ignored);
    }

    void SetUp() override
    {
        // Clears whatever player state an earlier test left behind. The overwrite flag 1 resets
        // the driver even when a previous test chose "disk" or a driver that does not exist.
        shutDownMediaPlayer();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { shutDownMediaPlayer(); }

    // Returns the player's result code, which the tests compare with the kMedia constants.
    static int send(const std::string& command) { return mediaPlayerCommand(command.c_str()); }

    // Sends `open "<path>" alias <alias>`; the quotes keep the whole path as one argument.
    static int openAs(const char* file, const char* alias)
    {
        return send("open \"" + path(file) + "\" alias " + alias);
    }

    // Waits for the alias to leave the given state; the status afterwards.
    static MediaStatus waitWhile(const char* alias, MediaState state, double seconds = 10.0)
    {
        // If mediaStatus fails on the first poll, this default-constructed value is what gets
        // returned. On timeout, the last status read, still in the given state, is returned.
        MediaStatus status;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            // Stops as soon as the alias is unknown or has changed state; otherwise it polls every
            // 5 ms until the deadline.
            if (!mediaStatus(alias, status) || status.state != state)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status;
    }
};

// --- decoding ---

struct DecodeCase {
    const char* file;
    long rate;
    int channels;
    // Frames per channel; the samples read are frames × channels, e.g. 44100 × 2 = 88200 for
    // tone.mp3.
    uint64_t frames;
};

// Lets gtest show a case by its file name in failure messages and parameter listings.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.file; }

class Mp3Decode : public MediaFiles, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Mp3Decode, GivesEverySampleOfTheTone)
{
    const DecodeCase& c = GetParam();
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(path(c.file).c_str()));
    // Holds 4096 interleaved 16-bit samples; read returns how many samples it filled, not how many
    // frames.
    std::vector<int16_t> buffer(4096);
    uint64_t samples = 0;
    int crossings = 0;  // rising zero crossings of the first channel
    int16_t previous = 0;
    // The cap of 100000 reads bounds the loop if the stream never reports an end; it is far above
    // the 88200 samples of the longest tone.
    for (int step = 0; step < 100000 && !stream.finished() && !stream.failed(); ++step) {
        const size_t got = stream.read(buffer.data(), buffer.size());
        // Steps over whole frames of interleaved samples, so only the first channel is looked at.
        for (size_t i = 0; i < got; i += static_cast<size_t>(c.channels)) {
            // previous survives across reads, so a crossing that falls between two buffers is
            // still counted once.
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
    // Expected crossings: tone.mp3 gives 440 × 44100 / 44100 = 440, and drain.mp3 gives 440 ×
    // 11025 / 22050 = 220, each within 2.
    EXPECT_EQ(samples, c.frames * static_cast<uint64_t>(c.channels));
    // A 440 Hz tone.
    EXPECT_NEAR(crossings, 440.0 * static_cast<double>(c.frames) / static_cast<double>(c.rate), 2.0);
}

// Exact frame counts, 1 s × 44100 and 0.5 s × 22050, so the stream must give neither the encoder's
// leading delay nor its trailing padding.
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
    // open must succeed or fail exactly as the case says; files it refuses end the test here.
    ASSERT_EQ(stream.open(path(c.file).c_str()), c.opens);
    if (!c.opens)
        return;
    std::vector<int16_t> buffer(4096);
    uint64_t samples = 0;
    int steps = 0;
    for (; steps < 100000 && !stream.finished() && !stream.failed(); ++steps)
        samples += stream.read(buffer.data(), buffer.size());
    // Ending in fewer than 100000 reads shows that the stream stopped on its own rather than
    // spinning.
    EXPECT_LT(steps, 100000);
    EXPECT_EQ(samples > 0, c.someSound);
    // A file that gives no sound at all must end as failed, not as finished.
    if (!c.someSound) {
        EXPECT_TRUE(stream.failed());
    }
}

// missing, fifo and folder are refused by open. empty, huge and wave open but give no samples and
// fail. truncated gives part of the tone and then ends.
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
    // The upper bound allows three 1152-sample MP3 frames of delay and padding: (44100 + 3456) × 2
    // = 95112 samples. The half second of drain adds 11025 more, so it would fail this bound.
    EXPECT_LE(samples, (44100u + 3u * 1152u) * 2u);
}

// What a file that cannot be played is called, from the point of view of a user without
// special rights (the tests may run as root, who can read anything).
TEST_F(MediaFiles, EachUnplayableFileIsNamedForWhatItIs)
{
    // mediaFileProblem returns one of a few fixed strings, or nullptr for a file it can play.
    EXPECT_STREQ(mediaFileProblem(path("missing.mp3").c_str()), "not found");
    // A path that passes through a regular file as if it were a folder also counts as not found.
    EXPECT_STREQ(mediaFileProblem(path("tone.mp3/inside").c_str()), "not found");
    EXPECT_STREQ(mediaFileProblem(path("folder.mp3").c_str()), "not a file");
    EXPECT_STREQ(mediaFileProblem(path("fifo.mp3").c_str()), "not a file");
    EXPECT_EQ(mediaFileProblem(path("tone.mp3").c_str()), nullptr);

    const std::string locked = path("locked.mp3");
    writeBytes("locked.mp3", readBytes("tone.mp3"));
    // Mode 0 takes away every permission on the copy, and 0755 on the folder lets the child still
    // reach it after it gives up root.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(chmod(workDir.c_str(), 0755), 0);
    // The change of user happens in a forked child, so the test process itself keeps its rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 2 marks a failure to switch to id 65534, apart from a wrong answer (1). The
        // group is set before the user, because once setuid drops root, setgid is no longer
        // allowed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const char* problem = mediaFileProblem(locked.c_str());
        // _exit leaves at once, without running the parent's atexit handlers or flushing copied
        // stdio buffers a second time.
        _exit(problem != nullptr && std::strcmp(problem, "permission denied") == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child must have exited normally with 0, meaning mediaFileProblem said "permission
    // denied".
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an unreadable file is not called \"permission denied\"";
}

TEST_F(MediaFiles, RandomBytesEndOneWayOrAnother)
{
    Mp3Stream stream;
    // Only checks that the loop ends by itself; either finished or failed is accepted for random
    // bytes.
    ASSERT_TRUE(stream.open(path("random.mp3").c_str()));
    std::vector<int16_t> buffer(4096);
    int steps = 0;
    for (; steps < 100000 && !stream.finished() && !stream.failed(); ++steps)
        stream.read(buffer.data(), buffer.size());
    EXPECT_LT(steps, 100000);
}

// --- the interpreter ---

TEST_F(MediaFiles, PlaysThroughTheDummyDriverToTheEnd)
{
    ASSERT_EQ(openAs("tone.mp3", "m"), kMediaOk);
    ASSERT_EQ(send("play m"), kMediaOk);
    const MediaStatus status = waitWhile("m", MediaState::Playing);
    EXPECT_EQ(status.state, MediaState::Ended);
    // Exactly the 44100 frames that the decoding test counts, so playback decodes the whole file
    // and nothing more.
    EXPECT_EQ(status.framesDecoded, 44100u);
    EXPECT_EQ(status.rate, 44100);
    EXPECT_EQ(status.channels, 2);
    // Played to its end: "play" does not start it again.
    EXPECT_EQ(send("play m"), kMediaOk);
    MediaStatus after;
    ASSERT_TRUE(mediaStatus("m", after));
    EXPECT_EQ(after.starts, 1u);
    EXPECT_EQ(after.state, MediaState::Ended);
}

TEST_F(MediaFiles, PlaysThroughTheDiskDriver)
{
    const std::string output = path("disk.raw");
    // SDL's disk driver writes what the device plays to the file named in SDL_DISKAUDIOFILE; both
    // are set before the open that starts playback.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    ASSERT_EQ(openAs("tone.mp3", "m"), kMediaOk);
    ASSERT_EQ(send("play m"), kMediaOk);
    EXPECT_EQ(waitWhile("m", MediaState::Playing).state, MediaState::Ended);
    // Playback is shut down before the output is parsed, and the variable is dropped so it does
    // not outlive this test.
    shutDownMediaPlayer();
    unsetenv("SDL_DISKAUDIOFILE");

    // The device took the tone as 16-bit stereo at 44.1 kHz. Under load the device may have
    // been fed silence (exact zeros) before or between chunks of the tone, so the zeros are
    // passed over: the left channel's rising sign changes over the whole file are the one
    // second of tone's 440.
    std::ifstream in(output, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t frame[2];
    // Each read takes one stereo frame of two host-order int16 values and keeps the left one; a
    // partial frame at the end makes read fail and is dropped.
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        samples.push_back(frame[0]);
    // At least one second of left-channel samples, or the whole tone cannot be in the file.
    ASSERT_GE(samples.size(), 44100u);
    int crossings = 0;
    int previousSign = 0;
    // previousSign keeps the last non-zero sign, so a run of silence inside a half-wave neither
    // adds a crossing nor hides one.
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

TEST_F(MediaFiles, TheShowsCommandsPlayTheMusicThenTheDrainSoundOnce)
{
    ASSERT_EQ(openAs("tone.mp3", "mympg"), kMediaOk);
    ASSERT_EQ(send("play mympg"), kMediaOk);
    MediaStatus status;
    ASSERT_TRUE(mediaStatus("mympg", status));
    EXPECT_EQ(status.state, MediaState::Playing);

    // Every draining frame sends the same pair.
    for (int frame = 0; frame < 100; ++frame) {
        // The same open/play pair, 100 times under the same alias; opens and starts reach only 2
        // each, one for the music and one for the first drain pair.
        EXPECT_EQ(openAs("drain.mp3", "mympg"), kMediaOk);
        EXPECT_EQ(send("play mympg"), kMediaOk);
    }
    ASSERT_TRUE(mediaStatus("mympg", status));
    EXPECT_EQ(status.file, path("drain.mp3"));
    EXPECT_EQ(status.opens, 2u);
    EXPECT_EQ(status.starts, 2u);
    status = waitWhile("mympg", MediaState::Playing);
    EXPECT_EQ(status.state, MediaState::Ended);
    // The drain's 0.5 s at 22050 Hz is 11025 frames, played once to its end.
    EXPECT_EQ(status.framesDecoded, 11025u);

    // Still draining after the sound ended: it is not heard again.
    EXPECT_EQ(openAs("drain.mp3", "mympg"), kMediaOk);
    EXPECT_EQ(send("play mympg"), kMediaOk);
    ASSERT_TRUE(mediaStatus("mympg", status));
    EXPECT_EQ(status.opens, 2u);
    EXPECT_EQ(status.starts, 2u);
}

TEST_F(MediaFiles, AMissingFileLeavesTheAliasAsItWas)
{
    ASSERT_EQ(openAs("tone.mp3", "mympg"), kMediaOk);
    ASSERT_EQ(send("play mympg"), kMediaOk);
    // The failed open reports kMediaFileNotFound and leaves mympg on tone.mp3, still playing.
    EXPECT_EQ(openAs("missing.mp3", "mympg"), kMediaFileNotFound);
    MediaStatus status;
    ASSERT_TRUE(mediaStatus("mympg", status));
    EXPECT_EQ(status.file, path("tone.mp3"));
    EXPECT_EQ(status.state, MediaState::Playing);
}

TEST_F(MediaFiles, StopThenPlayStartsAgainAndCloseForgets)
{
    ASSERT_EQ(openAs("drain.mp3", "a"), kMediaOk);
    ASSERT_EQ(send("play a"), kMediaOk);
    ASSERT_EQ(send("stop a"), kMediaOk);
    ASSERT_EQ(send("play a"), kMediaOk);
    MediaStatus status;
    ASSERT_TRUE(mediaStatus("a", status));
    // stop followed by play counts as a second start.
    EXPECT_EQ(status.starts, 2u);
    // The restart plays the whole drain again, all 11025 frames.
    EXPECT_EQ(waitWhile("a", MediaState::Playing).framesDecoded, 11025u);

    ASSERT_EQ(send("close a"), kMediaOk);
    EXPECT_FALSE(mediaStatus("a", status));
    EXPECT_EQ(send("play a"), kMediaUnknownAlias);
    // An unknown verb is reported as a bad command, even though alias a is also unknown by now.
    EXPECT_EQ(send("frobnicate a"), kMediaBadCommand);
}

TEST_F(MediaFiles, AliasesRunOut)
{
    // Fills every slot with a0 through a(kSlots − 1); the close of a1 below needs at least two
    // slots.
    for (int i = 0; i < MediaRule::kSlots; ++i)
        EXPECT_EQ(openAs("drain.mp3", ("a" + std::to_string(i)).c_str()), kMediaOk);
    EXPECT_EQ(openAs("drain.mp3", "e"), kMediaNoFreeAlias);
    EXPECT_EQ(send("close a1"), kMediaOk);
    EXPECT_EQ(openAs("drain.mp3", "e"), kMediaOk);
}

struct PlayerBadFileCase {
    const char* file;
    // The code that open returns; when it is not kMediaOk, no alias is created.
    int openResult;
    // The state the alias is in once it leaves Playing.
    MediaState settles;
};

void PrintTo(const PlayerBadFileCase& c, std::ostream* out) { *out << c.file; }

class PlayerBadFile : public MediaFiles, public ::testing::WithParamInterface<PlayerBadFileCase> {};

TEST_P(PlayerBadFile, CommandsReturnAtOnceAndTheShowRunsOn)
{
    const PlayerBadFileCase& c = GetParam();
    // The timer covers both commands, so neither may read the file's contents while it runs.
    const auto start = Clock::now();
    EXPECT_EQ(openAs(c.file, "m"), c.openResult);
    if (c.openResult != kMediaOk)
        EXPECT_EQ(send("play m"), kMediaUnknownAlias);
    else
        EXPECT_EQ(send("play m"), kMediaOk);
    // A frame's worth of work is far less; reading the 8 GiB file in the command would take
    // far more, even on a quiet machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    if (c.openResult != kMediaOk)
        return;
    // 30 s leaves room for the huge file's scan to give up.
    const MediaStatus status = waitWhile("m", MediaState::Playing, 30.0);
    EXPECT_EQ(status.state, c.settles);
    if (c.settles == MediaState::Failed) {
        // A failed alias refuses later plays with kMediaUnplayable.
        EXPECT_EQ(send("play m"), kMediaUnplayable);
        // Refused before anything reached the speakers.
        EXPECT_EQ(status.framesDecoded, 0u);
    }
}

// open reports fifo and folder as kMediaFileNotFound, although mediaFileProblem names them "not a
// file".
INSTANTIATE_TEST_SUITE_P(
    Media, PlayerBadFile,
    ::testing::Values(PlayerBadFileCase{"missing.mp3", kMediaFileNotFound, MediaState::Failed},
                      PlayerBadFileCase{"fifo.mp3", kMediaFileNotFound, MediaState::Failed},
                      PlayerBadFileCase{"folder.mp3", kMediaFileNotFound, MediaState::Failed},
                      PlayerBadFileCase{"empty.mp3", kMediaOk, MediaState::Failed},
                      PlayerBadFileCase{"truncated.mp3", kMediaOk, MediaState::Ended},
                      PlayerBadFileCase{"huge.mp3", kMediaOk, MediaState::Failed},
                      PlayerBadFileCase{"wave.mp3", kMediaOk, MediaState::Failed}));

TEST_F(MediaFiles, ShutDownDoesNotWaitForAHugeFile)
{
    ASSERT_EQ(openAs("huge.mp3", "m"), kMediaOk);
    ASSERT_EQ(send("play m"), kMediaOk);
    // The 20 ms lets playback start on the huge file before the shutdown is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    shutDownMediaPlayer();
    // Scanning the 8 GiB for a frame would take minutes on a loaded machine; the bound leaves
    // room for one.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
}

// What a user sees on standard error when a sound cannot be played: one line per file, however
// often the show asks for it (the drain's pair of commands comes every frame).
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
    // 50 frames of the show's open/play pair under one alias.
    for (int frame = 0; frame < 50; ++frame) {
        openAs(c.file, "mympg");
        send("play mympg");
    }
    // The report has time to be written, whether the alias stops in Playing or in Opened; each
    // wait returns at once if the alias is already past that state or unknown.
    waitWhile("mympg", MediaState::Playing);
    waitWhile("mympg", MediaState::Opened);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (*c.says == '\0') {
        EXPECT_EQ(err, "");
        return;
    }
    // The line starts with the program name, then the path, then the reason; the rest of the line
    // is checked below.
    const std::string line = "kabrino: " + path(c.file) + ": " + c.says;
    const size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    // A second search from one past the first hit must find nothing.
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said more than once: " << err;
    // "the show runs without it\n" is 25 characters, and find returns the first match, so a match
    // at size − 25 means the phrase appears once and ends the output.
    EXPECT_EQ(err.find("the show runs without it\n"), err.size() - 25) << err;
}

INSTANTIATE_TEST_SUITE_P(Media, PlayerReport,
                         ::testing::Values(ReportCase{"missing.mp3", "not found"},
                                           ReportCase{"folder.mp3", "not a file"},
                                           ReportCase{"empty.mp3", "not a playable MP3"},
                                           ReportCase{"wave.mp3", "not a playable MP3"},
                                           ReportCase{"tone.mp3", ""}));

TEST_F(MediaFiles, TheMusicMissingAndTheDrainSoundMissingAreEachNamedOnce)
{
    ::testing::internal::CaptureStderr();
    // The music is missing once, then a different missing file arrives 50 times: exactly two
    // lines, one per file, in that order.
    openAs("missing.mp3", "mympg");
    send("play mympg");
    for (int frame = 0; frame < 50; ++frame) {
        openAs("gone.mp3", "mympg");
        send("play mympg");
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "kabrino: " + path("missing.mp3") + ": not found, the show runs without it\n"
                   "kabrino: " + path("gone.mp3") + ": not found, the show runs without it\n");
}

TEST_F(MediaFiles, NoSoundDeviceMeansSilence)
{
    // SDL cannot find a driver by this name, so no device opens.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(openAs("drain.mp3", "m"), kMediaOk);
    ASSERT_EQ(send("play m"), kMediaOk);
    EXPECT_EQ(waitWhile("m", MediaState::Playing).state, MediaState::Failed);
    // The alias that failed refuses play; a second alias also fails, yet the device problem is
    // reported only once.
    EXPECT_EQ(send("play m"), kMediaUnplayable);
    ASSERT_EQ(openAs("tone.mp3", "n"), kMediaOk);
    ASSERT_EQ(send("play n"), kMediaOk);
    EXPECT_EQ(waitWhile("n", MediaState::Playing).state, MediaState::Failed);
    // Said once for the device, not once for every file.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kabrino: no sound device, the show runs silent\n");
}

}  // namespace
