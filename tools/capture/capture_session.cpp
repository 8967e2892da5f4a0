/*
 * Runs one headless capture and reports on it. CaptureSession::start checks the drawing size, the
 * output directories and the video file before anything is written, then starts the show from the
 * seed and writes snapshot 0 when asked. Each step advances one frame, draws and reads back the
 * picture only when a PNG or a video frame needs it, then writes the PNG, the video frame and the
 * state snapshot in that order. runCapture installs the stop handlers, calls step until done and
 * checks for a stop signal before each frame. It then finishes the video, prints the summary,
 * writes the cue sheet and returns exit code 1 for missed frames.
 */
#include "capture_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio_cues.h"
#include "capture_drawing.h"
#include "capture_os.h"
#include "downsample.h"
#include "music_folder.h"
#include "output_files.h"
#include "progress_meter.h"
#include "snapshot_files.h"

namespace {

// The video's time line runs 10 ms a frame, the demo's paced frame time, whatever --dt says;
// at 60 fps it runs with the frames' own times (17, 17, 16 ms).
constexpr uint32_t kFrameClockMs = kFrameMs;

// std::binary_search needs each frame list sorted ascending.
bool contains(const std::vector<uint32_t>& sorted, uint32_t frame)
{
    return std::binary_search(sorted.begin(), sorted.end(), frame);
}

std::string pictureName(uint32_t frame)
{
    char name[32];
    // Six digits with leading zeros, so frame 42 gives frame-000042.png and the names sort in
    // frame order up to frame 999999.
    std::snprintf(name, sizeof name, "frame-%06u.png", frame);
    return name;
}

} // namespace

bool CaptureSession::start(const CaptureOptions& options, std::string& error)
{
    // A session may be started again, so abort first removes any video left by an earlier start.
    abort();
    options_ = options;
    frame_ = 0;
    videoFramesDue_ = 0;
    picturesWritten_ = 0;
    snapshotsWritten_ = 0;
    ended_ = false;
    musicFolder_ = chooseMusicFolder(options.musicDir, builtMusicFolder());

    clockMs_ = 0;
    sizeRefused_ = false;

    // State snapshots alone need no drawing at all. The context first, so a size it cannot
    // draw is refused before anything is written.
    const bool drawing = !options_.pngDir.empty() || !options_.videoPath.empty();
    const int factor = options_.supersample;
    if (drawing) {
        const std::string asked = "--size " + std::to_string(options_.width) + "x"
            + std::to_string(options_.height)
            + (factor > 1 ? " with --supersample " + std::to_string(factor) : std::string());
        // Whether the supersampled size goes past the window's own size; only then can a failed
        // open be blamed on the size.
        const bool larger = options_.width * factor > kFrameWidth || options_.height * factor > kFrameHeight;
        if (!openCaptureContext(options_.width * factor, options_.height * factor, options_.renderer,
                                error)) {
            // Refused for its size when the window's own size still opens.
            std::string smallError;
            // Opening at the window's size tells a size the driver refuses (exit code 2 through
            // sizeRefused) from a context that cannot open at all, which keeps its first error.
            if (larger && openCaptureContext(kFrameWidth, kFrameHeight, options_.renderer, smallError)) {
                sizeRefused_ = true;
                error = asked + " is more than this OpenGL draws (" + error + ")";
            }
            return false;
        }
        const int largest = largestCaptureSide();
        // For example, 1024 x 768 at --supersample 2 needs 2048 pixels a side and is refused only
        // when the largest side is under 2048; a largest of 0 or less skips this check.
        if (largest > 0 && std::max(options_.width, options_.height) * factor > largest) {
            sizeRefused_ = true;
            error = asked + " is more than this OpenGL draws: at most " + std::to_string(largest)
                + " pixels a side";
            return false;
        }
    }

    // Output places next: a bad directory is reported before any time is spent.
    if (!options_.pngDir.empty() && !prepareOutputDirectory(options_.pngDir, error))
        return false;
    if (!options_.stateDir.empty() && !prepareOutputDirectory(options_.stateDir, error))
        return false;
    if (!options_.videoPath.empty() && !checkFileCanBeCreated(options_.videoPath, error))
        return false;

    // Three bytes a pixel, so 1024 x 768 gives 2,359,296 bytes; the supersampled buffer is factor
    // squared times that, four times at factor 2. Both buffers stay empty when nothing is drawn.
    const size_t pictureBytes = static_cast<size_t>(options_.width) * options_.height * 3;
    pixels_.assign(drawing ? pictureBytes : 0, 0);
    largePixels_.assign(drawing && factor > 1 ? pictureBytes * factor * factor : 0, 0);

    // The demo's start-up, with the seed in place of the tick count.
    audioCues_.reset();
    audioCues_.take(startShow(run_->show, options_.seed));

    if (drawing && !prepareCaptureGraphics(options_.renderer, error))
        return false;
    if (drawing)
        setCaptureViewport(options_.width * factor, options_.height * factor);

    if (!options_.videoPath.empty()
        && !video_.open(options_.videoPath, options_.width, options_.height, options_.videoFps, error,
                        options_.archive))
        return false;
    // Frame 0 is the state right after start-up, before any step; steps write frames 1 onward.
    if (contains(options_.stateFrames, 0)) {
        if (!writeStateSnapshot(options_.stateDir, run_->show, 0, error))
            return false;
        ++snapshotsWritten_;
    }
    return true;
}

void CaptureSession::drawAndReadBack(const FrameView& view)
{
    const int factor = options_.supersample;
    // The projection takes the picture's shape (1024 / 768 by default, as the demo's).
    const float aspect = static_cast<float>(options_.width) / static_cast<float>(options_.height);
    drawCaptureFrame(options_.renderer, view, aspect);
    // With supersampling the picture is read into largePixels_ and box-filtered down, so pixels_
    // ends up holding --size pixels either way.
    uint8_t* target = factor > 1 ? largePixels_.data() : pixels_.data();
    presentCaptureFrame(options_.renderer, options_.width * factor, options_.height * factor, target);
    if (factor > 1)
        boxDownsample(largePixels_.data(), options_.width, options_.height, factor, pixels_.data());
}

bool CaptureSession::step(std::string& error)
{
    if (done()) {
        error = "the run is over";
        return false;
    }
    // Frames are numbered from 1; frame_ is the last frame run, 0 before any.
    const uint32_t frame = frame_ + 1;
    const bool wantPicture = contains(options_.pngFrames, frame);
    // A segment's frames before --from are run without drawing, like any frame not wanted.
    const bool inVideo = frame >= options_.fromFrame && (options_.videoFps != 50 || (frame - 1) % 2 == 0);
    const bool wantVideo = video_.isOpen() && inVideo;
    const bool wantPixels = wantPicture || wantVideo;

    const int32_t frameTime = frameTimeOf(options_, frame);
    // The cue clock is set before the frame runs, so a cue the frame raises is stamped with the
    // frame's start. At 100 or 50 fps frame 3 starts at 20 ms; at 60 fps it starts at the sum of
    // the earlier frame times, 17 + 17 = 34 ms.
    audioCues_.setClock(options_.videoFps == 60 ? clockMs_ : (frame - 1) * kFrameClockMs);
    // clockMs_ advances at every frame rate, though only the 60 fps clock reads it.
    clockMs_ += static_cast<uint32_t>(frameTime);
    const FrameResult result = frameStep(run_->show, run_->scratch, frameTime);
    audioCues_.take(result.cue);
    ended_ = result.ended;
    frame_ = frame;
    // A frame whose picture nobody asked for is advanced but not drawn; the end code's frame
    // draws nothing.
    const bool pixelsRead = wantPixels && !ended_;
    if (inVideo && !ended_)
        ++videoFramesDue_;
    if (pixelsRead)
        drawAndReadBack(result.view);

    if (pixelsRead && wantPicture) {
        const std::string path = options_.pngDir + "/" + pictureName(frame);
        // The picture is written under a temporary name beside the target and moved to the asked
        // path only after the write succeeds.
        const std::string temporary = temporaryPathBeside(path);
        if (!writeCapturePicture(temporary, options_.width, options_.height, pixels_.data(), error)) {
            // Named as the user asked for it, not by its temporary name.
            if (error.compare(0, temporary.size(), temporary) == 0)
                error.replace(0, temporary.size(), path);
            return false;
        }
        if (!moveIntoPlace(temporary, path, error))
            return false;
        ++picturesWritten_;
    }
    // The video frame is written after the PNG, both from the same pixels_.
    if (pixelsRead && wantVideo && !video_.writeFrame(pixels_.data(), error))
        return false;
    // Snapshots are written even for the frame in which the show ends, which is why
    // missedSnapshots does not count that frame.
    if (contains(options_.stateFrames, frame)) {
        if (!writeStateSnapshot(options_.stateDir, run_->show, frame, error))
            return false;
        ++snapshotsWritten_;
    }
    return true;
}

bool CaptureSession::finish(std::string& error)
{
    // With no video there is nothing to finish, because step has already written the pictures and
    // snapshots.
    if (!video_.isOpen())
        return true;
    // A segment's sound is laid once over the joined whole.
    return video_.finish(options_.segment ? std::vector<AudioCue>{} : soundCues(), error);
}

CueSheet CaptureSession::cueSheet() const
{
    // videoFramesDue_ counts the frames a video would hold even when none is open, so the cue
    // sheet has a length either way.
    return {options_.videoFps, videoFramesDue_, audioCues_.cues()};
}

std::vector<AudioCue> CaptureSession::soundCues() const
{
    return cuesInFolder(audioCues_.cues(), musicFolder_);
}

std::vector<uint32_t> CaptureSession::missedPictures() const
{
    std::vector<uint32_t> missed;
    // A picture is missed when its frame never ran or when it is the frame the end code stopped
    // in. For example, with the show ended at frame 300, pictures for 300 and 310 are missed but
    // 299 is not.
    for (const uint32_t frame : options_.pngFrames)
        if (frame > frame_ || (ended_ && frame == frame_))
            missed.push_back(frame);
    return missed;
}

std::vector<uint32_t> CaptureSession::missedSnapshots() const
{
    std::vector<uint32_t> missed;
    for (const uint32_t frame : options_.stateFrames)
        if (frame > frame_)
            missed.push_back(frame);
    return missed;
}

namespace {

std::string frameList(const std::vector<uint32_t>& frames)
{
    std::string text;
    // At most ten frames are listed, then ",..."; twelve missed frames 1 to 12 print as
    // "1,2,3,4,5,6,7,8,9,10,...".
    for (size_t i = 0; i < frames.size() && i < 10; ++i)
        text += (i == 0 ? "" : ",") + std::to_string(frames[i]);
    if (frames.size() > 10)
        text += ",...";
    return text;
}

std::string soundDescription(const std::vector<AudioCue>& mixed)
{
    std::string text;
    for (const AudioCue& cue : mixed) {
        char part[160];
        // Seconds with two decimals, truncated: a start of 12345 ms prints as "12.34 s".
        std::snprintf(part, sizeof part, "%s%s from %u.%02u s", text.empty() ? "" : ", ",
                      cue.file.c_str(), cue.startMs / 1000, cue.startMs % 1000 / 10);
        text += part;
    }
    return text.empty() ? "no sound" : text;
}

std::string plural(uint32_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What a run cut short leaves: the pictures and snapshots written so far stay; a video never.
std::string whatWasWritten(const CaptureOptions& options, const CaptureSession& session)
{
    std::string text;
    if (!options.pngDir.empty())
        text += "wrote " + plural(session.picturesWritten(), "PNG file", "PNG files") + " in "
            + options.pngDir;
    if (!options.stateDir.empty())
        text += (text.empty() ? "wrote " : ", ")
            + plural(session.snapshotsWritten(), "snapshot", "snapshots") + " in " + options.stateDir;
    if (!options.videoPath.empty())
        text += (text.empty() ? "" : "; ") + std::string("no video written");
    return text.empty() ? "nothing was asked to be written" : text;
}

int reportStop(const CaptureOptions& options, const CaptureSession& session)
{
    std::fprintf(stderr, "kabrino-capture: interrupted by %s at frame %u; %s\n", stopSignalName(),
                 session.frame(), whatWasWritten(options, session).c_str());
    // 130 is returned for every stop signal, whatever its number.
    return 130;
}

} // namespace

int runCapture(const CaptureOptions& options)
{
    // The handlers are installed before start, so a signal during set-up is reported as a stop
    // rather than as the error it may cause.
    catchStopSignals();
    ignoreBrokenPipe();

    CaptureSession session;
    std::string error;
    if (!session.start(options, error)) {
        session.abort();
        // A stop that came while start ran is reported in place of start's error.
        if (stopSignalName() != nullptr)
            return reportStop(options, session);
        std::fprintf(stderr, "kabrino-capture: %s\n", error.c_str());
        // Exit code 2 marks a size this OpenGL cannot draw, and 1 any other failure.
        return session.sizeRefused() ? 2 : 1;
    }
    ProgressMeter progress;
    // Progress is shown on a terminal, and also whenever a video is being written.
    const bool showProgress = !options.videoPath.empty() || standardErrorIsTerminal();
    if (showProgress)
        progress.start(options.untilEnd ? 0 : options.frames);
    while (!session.done()) {
        // Checked before each frame, so a stop takes effect after at most one more step; the
        // partial video is removed and what was written is reported.
        if (stopSignalName() != nullptr) {
            progress.finish(session.frame(), session.show().timeline.showTime);
            session.abort();
            return reportStop(options, session);
        }
        if (!session.step(error)) {
            progress.finish(session.frame(), session.show().timeline.showTime);
            session.abort();
            // A stop that arrived during the step is reported in place of the step's error.
            if (stopSignalName() != nullptr)
                return reportStop(options, session);
            std::fprintf(stderr, "kabrino-capture: frame %u: %s\n", session.frame(), error.c_str());
            return 1;
        }
        progress.update(session.frame(), session.show().timeline.showTime);
    }
    progress.finish(session.frame(), session.show().timeline.showTime);

    // Read before finish is called; the summary line below prints these values.
    const bool hadVideo = session.video().isOpen();
    const uint32_t videoFrames = session.video().framesWritten();
    const bool finished = session.finish(error);
    // Sounds that could not go into the video are reported even when finish fails.
    for (const std::string& notice : session.video().soundsLeftOut())
        std::fprintf(stderr, "kabrino-capture: %s, the video has no sound from it\n", notice.c_str());
    if (!finished) {
        session.abort();
        if (stopSignalName() != nullptr)
            return reportStop(options, session);
        std::fprintf(stderr, "kabrino-capture: %s\n", error.c_str());
        return 1;
    }
    if (session.ended())
        std::printf("kabrino-capture: the end code stopped the show at frame %u (show time %u ms); "
                    "that frame draws no picture\n",
                    session.frame(), session.show().timeline.showTime);
    else
        std::printf("kabrino-capture: ran %u frames (show time %u ms)\n", session.frame(), session.show().timeline.showTime);
    if (hadVideo)
        std::printf("kabrino-capture: wrote %s: %u frames at %d fps, %s\n", options.videoPath.c_str(),
                    videoFrames, options.videoFps,
                    soundDescription(session.video().soundsMixed()).c_str());
    if (!options.cuesPath.empty()) {
        // Written only after the video has finished; a failure here alone makes the exit code 1.
        if (!writeCueSheet(options.cuesPath, session.cueSheet(), error)) {
            std::fprintf(stderr, "kabrino-capture: %s\n", error.c_str());
            return 1;
        }
        std::printf("kabrino-capture: wrote %s: %u video frames at %d fps, %zu sound cues\n",
                    options.cuesPath.c_str(), session.videoFramesDue(), options.videoFps,
                    session.cueSheet().cues.size());
    }
    // For scripts: the same facts as one line of fixed keys, last on standard output.
    std::printf("result: frames=%u show_time_ms=%u ended=%s\n", session.frame(),
                session.show().timeline.showTime, session.ended() ? "yes" : "no");

    // Missed pictures and snapshots go to standard error after the result line, and either kind
    // makes the exit code 1.
    const std::vector<uint32_t> missedPictures = session.missedPictures();
    const std::vector<uint32_t> missedSnapshots = session.missedSnapshots();
    if (!missedPictures.empty())
        std::fprintf(stderr, "kabrino-capture: no picture for frame(s) %s: the show ended at frame %u\n",
                     frameList(missedPictures).c_str(), session.frame());
    if (!missedSnapshots.empty())
        std::fprintf(stderr, "kabrino-capture: no snapshot for frame(s) %s: the show ended at frame %u\n",
                     frameList(missedSnapshots).c_str(), session.frame());
    return missedPictures.empty() && missedSnapshots.empty() ? 0 : 1;
}
