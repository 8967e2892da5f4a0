/*
 * Drives ffmpeg as a child process to make the video. open starts an encoder that reads raw RGB
 * frames from a non-blocking pipe; writeFrame feeds it and finish waits for it. joinSegments
 * instead copies ready segments through the concat demuxer. Both end in addSound, which mixes the
 * playable cues over the video in a second ffmpeg run and renames the result into place. Work goes
 * to temporary files beside the output plus one log file, and abort kills a running child and
 * removes those files.
 */
#include "video_encoder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "capture_os_posix.h"
#include "child_process.h"
#include "output_files.h"
#include "sound_files.h"

namespace {

// Milliseconds as the seconds text ffmpeg takes: 1500 gives 1.500, and 65 gives 0.065.
std::string seconds(uint32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u", ms / 1000, ms % 1000);
    return text;
}

// ffmpeg reads "file:PATH" as that file whatever PATH looks like ("-x.mp4", "http:...").
std::string asFile(const std::string& path)
{
    return "file:" + path;
}

bool spawnFfmpeg(const std::vector<std::string>& arguments, int inputFd, int logFd, pid_t& pid,
                 std::string& error)
{
    // Only the not-found message from startChild gets the install hint; any other error is passed
    // on unchanged.
    if (startChild("ffmpeg", arguments, inputFd, logFd, pid, error))
        return true;
    if (error == "ffmpeg not found on PATH")
        error += ": install it (Debian package \"ffmpeg\") to write videos";
    return false;
}

// The last few lines ffmpeg wrote to its log, joined with " | ".
std::string logTail(const std::string& logPath)
{
    std::ifstream log(logPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        // A trailing carriage return is dropped and blank lines are skipped, so only lines with
        // text count toward the last three kept.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    std::string tail;
    const size_t first = lines.size() > 3 ? lines.size() - 3 : 0;
    for (size_t i = first; i < lines.size(); ++i)
        tail += (tail.empty() ? "" : " | ") + lines[i];
    return tail.empty() ? "(no message)" : tail;
}

// ffmpeg's words for a full disk, on whichever file it met it.
bool logSaysDiskFull(const std::string& logPath)
{
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);)
        if (line.find("No space left on device") != std::string::npos)
            return true;
    return false;
}

int openLog(std::string& path, std::string& error)
{
    const char* tmp = std::getenv("TMPDIR");
    // The log goes in TMPDIR when it is set and not empty, otherwise in /tmp. mkostemp replaces
    // XXXXXX with a unique suffix, and O_CLOEXEC marks the descriptor close-on-exec.
    path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kabrino-capture-ffmpeg-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        error = "cannot create a log file for ffmpeg: " + std::string(std::strerror(errno));
    return fd;
}

} // namespace

std::vector<std::string> audioMuxArguments(const std::string& video, const std::vector<AudioCue>& cues,
                                           uint32_t durationMs, const std::string& output,
                                           bool archive)
{
    // Input 0 is the video and each cue's file follows as input i + 1, which is why the graph
    // below names [i+1:a].
    std::vector<std::string> args{"-nostdin", "-y", "-loglevel", "error", "-i", asFile(video)};
    for (const AudioCue& cue : cues) {
        args.push_back("-i");
        args.push_back(asFile(cue.file));
    }
    std::string graph;
    std::string labels;
    for (size_t i = 0; i < cues.size(); ++i) {
        const AudioCue& cue = cues[i];
        // Each cue is cut to its own length, restarted at time zero, then delayed to its start on
        // all channels. A cue from 2000 to 5000 ms gets atrim end=3.000 and adelay 2000; a cue
        // with no end (UINT32_MAX) is not cut.
        std::string trim = "atrim=start=0";
        if (cue.endMs != UINT32_MAX)
            trim += ":end=" + seconds(cue.endMs - cue.startMs);
        const std::string label = "[c" + std::to_string(i) + "]";
        graph += "[" + std::to_string(i + 1) + ":a]" + trim + ",asetpts=PTS-STARTPTS,adelay=delays="
            + std::to_string(cue.startMs) + ":all=1" + label + ";";
        labels += label;
    }
    // Several cues are mixed without normalizing, so each keeps its own level, and the mix lasts
    // as long as the longest cue; a single cue goes straight to the final trim.
    if (cues.size() > 1)
        graph += labels + "amix=inputs=" + std::to_string(cues.size())
            + ":duration=longest:normalize=0,";
    else
        graph += labels;
    // The final trim ends the sound at the video's length, so no cue outlasts the picture.
    graph += "atrim=end=" + seconds(durationMs) + "[aout]";

    // The video stream is copied, not encoded again. Only the mixed sound is encoded: FLAC in
    // Matroska for the archive, otherwise 192k AAC in MP4 with +faststart.
    const std::vector<std::string> tail{"-filter_complex", graph, "-map", "0:v", "-map", "[aout]",
                                        "-c:v", "copy"};
    args.insert(args.end(), tail.begin(), tail.end());
    const std::vector<std::string> sound = archive
        ? std::vector<std::string>{"-c:a", "flac", "-f", "matroska", asFile(output)}
        : std::vector<std::string>{"-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart",
                                   "-f", "mp4", asFile(output)};
    args.insert(args.end(), sound.begin(), sound.end());
    return args;
}

std::vector<std::string> segmentJoinArguments(const std::string& listPath, const std::string& output,
                                              bool archive)
{
    // -safe 0 lets the concat list name absolute paths, which findSegments gives; -map 0:v keeps
    // only the video, since sound is added afterwards.
    return {"-nostdin", "-y", "-loglevel", "error", "-f", "concat", "-safe", "0",
            "-i", asFile(listPath), "-map", "0:v", "-c", "copy",
            "-f", archive ? "matroska" : "mp4", asFile(output)};
}

std::string segmentList(const std::vector<std::string>& segments)
{
    std::string text = "ffconcat version 1.0\n";
    for (const std::string& segment : segments) {
        std::string quoted;
        // Each path goes in single quotes; a quote inside it closes the quoted text, adds an
        // escaped quote and reopens it, so any file name reads back whole.
        for (const char c : segment)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += "file 'file:" + quoted + "'\n";
    }
    return text;
}

bool VideoEncoder::prepare(const std::string& path, int fps, bool archive, std::string& error, int& logFd)
{
    // Clears any earlier video first, killing its child and removing its temporaries, so one
    // encoder object can be used again.
    abort();
    // A broken pipe must come back as a write error we can report, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = path + " is a directory, not a video file name";
        return false;
    }
    if (!checkFileCanBeCreated(path, error))
        return false;
    path_ = path;
    // The two calls give two different names because the counter in temporaryPathBeside advances:
    // one for the silent video, one for the video with sound.
    videoTemp_ = temporaryPathBeside(path);
    muxTemp_ = temporaryPathBeside(path);
    fps_ = fps;
    archive_ = archive;
    frames_ = 0;
    mixed_.clear();
    leftOut_.clear();
    // The log is created here, written by each ffmpeg run of this video and removed by abort.
    logFd = openLog(logPath_, error);
    return logFd >= 0;
}

bool VideoEncoder::open(const std::string& path, int width, int height, int fps, std::string& error,
                        bool archive)
{
    int logFd = -1;
    if (!prepare(path, fps, archive, error, logFd))
        return false;
    frameBytes_ = static_cast<size_t>(width) * height * 3;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        ::close(logFd);
        abort();
        return false;
    }
    // The frames arrive with the bottom row first, so vflip turns them upright.
    std::vector<std::string> args{
        "-nostdin", "-y", "-loglevel", "error",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", std::to_string(width) + "x" + std::to_string(height),
        "-r", std::to_string(fps), "-i", "pipe:0", "-vf", "vflip"};
    // superfast at CRF 16 keeps the picture as close to the frames as veryfast at CRF 18 did
    // (same SSIM to three places) for about two thirds of the encoder's time; the file is larger.
    // The archive keeps the drawn RGB exactly; FFV1 codes every frame alone, so any frame
    // starts a segment.
    const std::vector<std::string> codec = archive
        ? std::vector<std::string>{"-c:v", "ffv1", "-level", "3", "-g", "1", "-slices", "4",
                                   "-slicecrc", "1", "-pix_fmt", "gbrp", "-an", "-f", "matroska"}
        : std::vector<std::string>{"-c:v", "libx264", "-preset", "superfast", "-crf", "16",
                                   "-pix_fmt", "yuv420p", "-an", "-f", "mp4"};
    args.insert(args.end(), codec.begin(), codec.end());
    // No random container ids or version strings: a chunk rendered again gives the same bytes.
    args.insert(args.end(), {"-fflags", "+bitexact"});
    args.push_back(asFile(videoTemp_));
    // Whether or not ffmpeg started, the parent closes its read end of the pipe and the log
    // descriptor just after; only the write end is kept.
    const bool started = spawnFfmpeg(args, fds[0], logFd, pid_, error);
    ::close(fds[0]);
    ::close(logFd);
    if (!started) {
        ::close(fds[1]);
        abort();
        return false;
    }
    pipe_ = fds[1];
    // Frames are written as the pipe takes them, so a stop signal is seen even while
    // ffmpeg is not reading.
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
    return true;
}

bool VideoEncoder::writeFrame(const uint8_t* rgbBottomUp, std::string& error)
{
    if (pipe_ < 0) {
        error = "the video is not open";
        return false;
    }
    size_t done = 0;
    while (done < frameBytes_) {
        const ssize_t written = ::write(pipe_, rgbBottomUp + done, frameBytes_ - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
            continue;
        }
        // EAGAIN means the non-blocking pipe is full. waitForFdOrStop waits until the pipe takes
        // more or a stop signal comes, and in the second case the video is given up.
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (!waitForFdOrStop(pipe_, POLLOUT)) {
                error = "stopped";
                abort();
                return false;
            }
            continue;
        }
        // Broken pipe: ffmpeg has given up; its own words say why.
        const int writeErrno = errno;
        ::close(pipe_);
        pipe_ = -1;
        std::string how;
        // When the wait reports Stopped, pid_ is left set so that abort kills the child; otherwise
        // the child was reaped, so pid_ is cleared.
        if (waitForChild(pid_, how) == ChildEnd::Stopped) {
            error = "stopped";
            abort();
            return false;
        }
        pid_ = -1;
        error = failure("ffmpeg stopped taking frames (" + std::string(std::strerror(writeErrno)) + ", "
                        + how + "): " + logTail(logPath_));
        abort();
        return false;
    }
    // frames_ counts frames handed whole to ffmpeg; finish refuses a video that has none.
    ++frames_;
    return true;
}

bool VideoEncoder::endEncoder(std::string& error)
{
    ::close(pipe_);
    pipe_ = -1;
    std::string how;
    // Closing the pipe ends ffmpeg's input; the wait then lets it finish writing the file.
    const ChildEnd end = waitForChild(pid_, how);
    if (end == ChildEnd::Stopped) {
        error = "stopped";
        return false;  // the caller's abort() kills it
    }
    pid_ = -1;
    if (end == ChildEnd::Failed)
        error = failure("ffmpeg failed (" + how + "): " + logTail(logPath_));
    return end == ChildEnd::Succeeded;
}

bool VideoEncoder::finish(const std::vector<AudioCue>& cues, std::string& error)
{
    if (pid_ <= 0) {
        error = "the video is not open";
        return false;
    }
    if (!endEncoder(error)) {
        abort();
        return false;
    }
    if (frames_ == 0) {
        error = "no frame was drawn, so there is no video";
        abort();
        return false;
    }
    return addSound(cues, error);
}

bool VideoEncoder::joinSegments(const std::string& path, const std::vector<std::string>& segments,
                                uint32_t frames, int fps, bool archive,
                                const std::vector<AudioCue>& cues, std::string& error)
{
    int logFd = -1;
    if (!prepare(path, fps, archive, error, logFd))
        return false;
    // The list lives beside the output, under a name of its own, and goes with the rest.
    const std::string listPath = temporaryPathBeside(path);
    const std::string list = segmentList(segments);
    // The list is written whole before ffmpeg starts. ffmpeg gets no input pipe (-1), and its
    // messages go to the log.
    bool ok = writeFileAtomically(listPath, list.data(), list.size(), error)
        && spawnFfmpeg(segmentJoinArguments(listPath, videoTemp_, archive), -1, logFd, pid_, error);
    ::close(logFd);
    if (ok) {
        std::string how;
        const ChildEnd end = waitForChild(pid_, how);
        // Failed means the child was reaped, so pid_ is cleared; after Stopped it stays set so
        // that abort below can kill it.
        if (end == ChildEnd::Failed)
            pid_ = -1;
        if (end != ChildEnd::Succeeded) {
            error = end == ChildEnd::Stopped
                ? "stopped"
                : failure("ffmpeg failed to join the segments (" + how + "): " + logTail(logPath_));
            ok = false;
        }
    }
    std::remove(listPath.c_str());
    if (!ok) {
        abort();
        return false;
    }
    pid_ = -1;
    // frames_ is taken from the cue sheet rather than counted, since no frame passes through this
    // object during a join.
    frames_ = frames;
    return addSound(cues, error);
}

bool VideoEncoder::addSound(const std::vector<AudioCue>& cues, std::string& error)
{
    const uint32_t duration = durationMs();
    std::vector<AudioCue> audible;
    for (const AudioCue& cue : cues) {
        // Cues that would start at or after the end of the video are dropped without a notice.
        if (cue.startMs >= duration)
            continue;
        const char* problem = soundFileProblem(cue.file);
        if (problem == nullptr) {
            audible.push_back(cue);
            continue;
        }
        // A missing file is the usual way to go without a sound; anything else is told.
        const std::string notice = cue.file + ": " + problem;
        if (std::string(problem) != "not found"
            && std::find(leftOut_.begin(), leftOut_.end(), notice) == leftOut_.end())
            leftOut_.push_back(notice);
    }
    // With nothing audible, the silent video is moved into place as it is and no second ffmpeg
    // runs.
    if (audible.empty()) {
        const bool moved = moveIntoPlace(videoTemp_, path_, error);
        abort();
        return moved;
    }

    // The log is truncated so that logTail and logSaysDiskFull read only this run's messages.
    const int logFd = ::open(logPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (logFd < 0) {
        error = "cannot reopen the ffmpeg log: " + std::string(std::strerror(errno));
        abort();
        return false;
    }
    const bool started = spawnFfmpeg(audioMuxArguments(videoTemp_, audible, duration, muxTemp_, archive_),
                                     -1, logFd, pid_, error);
    ::close(logFd);
    if (!started) {
        abort();
        return false;
    }
    std::string how;
    const ChildEnd end = waitForChild(pid_, how);
    if (end != ChildEnd::Succeeded) {
        if (end == ChildEnd::Stopped)
            error = "stopped";
        else
            error = failure("ffmpeg failed to add the sound (" + how + "): " + logTail(logPath_));
        if (end == ChildEnd::Failed)
            pid_ = -1;
        abort();
        return false;
    }
    pid_ = -1;
    const bool moved = moveIntoPlace(muxTemp_, path_, error);
    if (moved)
        mixed_ = audible;
    // abort removes the log and any temporary still present; after a successful move only
    // videoTemp_ remains to remove.
    abort();
    return moved;
}

std::string VideoEncoder::failure(const std::string& what) const
{
    // The file the user asked for is named, not the temporary one ffmpeg was writing.
    if (logSaysDiskFull(logPath_))
        return "cannot write " + path_ + ": the disk is full (" + what + ")";
    return "cannot write " + path_ + ": " + what;
}

void VideoEncoder::abort()
{
    // Each step checks its own state, so abort can be called more than once and from any stage.
    // pipe_, pid_ and the names are reset, so nothing is closed, killed or removed twice.
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    if (pid_ > 0) {
        // The video is given up: nothing ffmpeg would still write is wanted.
        killChild(pid_);
        pid_ = -1;
    }
    if (!videoTemp_.empty())
        std::remove(videoTemp_.c_str());
    if (!muxTemp_.empty())
        std::remove(muxTemp_.c_str());
    if (!logPath_.empty())
        std::remove(logPath_.c_str());
    videoTemp_.clear();
    muxTemp_.clear();
    logPath_.clear();
}
