#include "video_encoder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "output_files.h"

extern char** environ;

namespace {

std::string seconds(uint32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u", ms / 1000, ms % 1000);
    return text;
}

// Starts ffmpeg with stdin from `inputFd` (or /dev/null) and stderr into `logFd`.
bool spawnFfmpeg(const std::vector<std::string>& arguments, int inputFd, int logFd, pid_t& pid,
                 std::string& error)
{
    std::vector<char*> argv;
    static char program[] = "ffmpeg";
    argv.push_back(program);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    // Its own process group, so a Ctrl-C reaches only us and we decide what happens to it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);

    const int result = posix_spawnp(&pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        pid = -1;
        error = result == ENOENT
            ? "ffmpeg not found on PATH: install it (Debian package \"ffmpeg\") to write videos"
            : std::string("cannot start ffmpeg: ") + std::strerror(result);
        return false;
    }
    return true;
}

// Waits for the child; false with a description of how it ended unless it exited with 0.
bool waitForFfmpeg(pid_t pid, std::string& how)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            how = std::string("lost track of ffmpeg: ") + std::strerror(errno);
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                            : "killed by signal " + std::to_string(WTERMSIG(status));
    return false;
}

// The last few lines ffmpeg wrote to its log, joined with " | ".
std::string logTail(const std::string& logPath)
{
    std::ifstream log(logPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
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

int openLog(std::string& path, std::string& error)
{
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kabrino-capture-ffmpeg-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        error = "cannot create a log file for ffmpeg: " + std::string(std::strerror(errno));
    return fd;
}

} // namespace

std::vector<std::string> audioMuxArguments(const std::string& video, const std::vector<AudioCue>& cues,
                                           uint32_t durationMs, const std::string& output)
{
    std::vector<std::string> args{"-nostdin", "-y", "-loglevel", "error", "-i", video};
    for (const AudioCue& cue : cues) {
        args.push_back("-i");
        args.push_back(cue.file);
    }
    std::string graph;
    std::string labels;
    for (size_t i = 0; i < cues.size(); ++i) {
        const AudioCue& cue = cues[i];
        std::string trim = "atrim=start=0";
        if (cue.endMs != UINT32_MAX)
            trim += ":end=" + seconds(cue.endMs - cue.startMs);
        const std::string label = "[c" + std::to_string(i) + "]";
        graph += "[" + std::to_string(i + 1) + ":a]" + trim + ",asetpts=PTS-STARTPTS,adelay=delays="
            + std::to_string(cue.startMs) + ":all=1" + label + ";";
        labels += label;
    }
    if (cues.size() > 1)
        graph += labels + "amix=inputs=" + std::to_string(cues.size())
            + ":duration=longest:normalize=0,";
    else
        graph += labels;
    graph += "atrim=end=" + seconds(durationMs) + "[aout]";

    const std::vector<std::string> tail{"-filter_complex", graph, "-map", "0:v", "-map", "[aout]",
                                        "-c:v", "copy", "-c:a", "aac", "-b:a", "192k",
                                        "-movflags", "+faststart", "-f", "mp4", output};
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
}

bool VideoEncoder::open(const std::string& path, int width, int height, int fps, std::string& error)
{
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
    videoTemp_ = temporaryPathBeside(path);
    muxTemp_ = temporaryPathBeside(path);
    fps_ = fps;
    frameBytes_ = static_cast<size_t>(width) * height * 3;
    frames_ = 0;

    const int logFd = openLog(logPath_, error);
    if (logFd < 0)
        return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        ::close(logFd);
        abort();
        return false;
    }
    // superfast at CRF 16 keeps the picture as close to the frames as veryfast at CRF 18 did
    // (same SSIM to three places) for about two thirds of the encoder's time; the file is larger.
    const std::vector<std::string> args{
        "-nostdin", "-y", "-loglevel", "error",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", std::to_string(width) + "x" + std::to_string(height),
        "-r", std::to_string(fps), "-i", "pipe:0",
        "-vf", "vflip", "-c:v", "libx264", "-preset", "superfast", "-crf", "16", "-pix_fmt", "yuv420p",
        "-an", "-f", "mp4", videoTemp_};
    const bool started = spawnFfmpeg(args, fds[0], logFd, pid_, error);
    ::close(fds[0]);
    ::close(logFd);
    if (!started) {
        ::close(fds[1]);
        abort();
        return false;
    }
    pipe_ = fds[1];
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
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Broken pipe: ffmpeg has given up; its own words say why.
            const int writeErrno = errno;
            ::close(pipe_);
            pipe_ = -1;
            std::string how;
            waitForFfmpeg(pid_, how);
            pid_ = -1;
            error = "ffmpeg stopped taking frames (" + std::string(std::strerror(writeErrno)) + ", "
                + how + "): " + logTail(logPath_);
            abort();
            return false;
        }
        done += static_cast<size_t>(written);
    }
    ++frames_;
    return true;
}

bool VideoEncoder::endEncoder(std::string& error)
{
    ::close(pipe_);
    pipe_ = -1;
    std::string how;
    const bool ok = waitForFfmpeg(pid_, how);
    pid_ = -1;
    if (!ok)
        error = "ffmpeg failed (" + how + "): " + logTail(logPath_);
    return ok;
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
    const uint32_t duration = durationMs();
    std::vector<AudioCue> audible;
    for (const AudioCue& cue : cues)
        if (cue.startMs < duration && ::access(cue.file.c_str(), R_OK) == 0)
            audible.push_back(cue);
    if (audible.empty()) {
        const bool moved = moveIntoPlace(videoTemp_, path_, error);
        abort();
        return moved;
    }

    const int logFd = ::open(logPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (logFd < 0) {
        error = "cannot reopen the ffmpeg log: " + std::string(std::strerror(errno));
        abort();
        return false;
    }
    pid_t muxer = -1;
    const bool started = spawnFfmpeg(audioMuxArguments(videoTemp_, audible, duration, muxTemp_), -1,
                                     logFd, muxer, error);
    ::close(logFd);
    if (!started) {
        abort();
        return false;
    }
    std::string how;
    if (!waitForFfmpeg(muxer, how)) {
        error = "ffmpeg failed to add the sound (" + how + "): " + logTail(logPath_);
        abort();
        return false;
    }
    const bool moved = moveIntoPlace(muxTemp_, path_, error);
    abort();
    return moved;
}

void VideoEncoder::abort()
{
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        std::string how;
        waitForFfmpeg(pid_, how);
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
