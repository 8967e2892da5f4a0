// One capture run: the demo's scene set-up and frame step, headless, with a fixed seed and
// fixed frame times, writing the pictures, video frames and state snapshots asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "show/frame_step.h"
#include "show/show_start.h"
#include "audio_cues.h"
#include "capture_options.h"
#include "cue_sheet.h"
#include "video_encoder.h"


class CaptureSession {
public:
    CaptureSession() = default;
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;
    ~CaptureSession() { abort(); }

    // Prepares the outputs, starts the show from the seed the way the demo does (its music
    // recorded), starts the video and writes the snapshot of frame 0 when asked. A GL context
    // is made only when pictures or a video are asked for.
    bool start(const CaptureOptions& options, std::string& error);

    // Runs the next frame and writes what it asks for; only a frame whose picture is wanted
    // is drawn.
    bool step(std::string& error);

    // True once the end code has fired or the frames asked for have run.
    bool done() const { return ended_ || (!options_.untilEnd && frame_ >= options_.frames); }

    // Finishes the video (sound muxed in). False with a reason.
    bool finish(std::string& error);

    // Removes a video in progress; pictures and snapshots already written stay.
    void abort() { video_.abort(); }

    uint32_t frame() const { return frame_; }
    // The frames a video of this run holds (from --from on), whether or not one is written.
    uint32_t videoFramesDue() const { return videoFramesDue_; }
    // What --join needs to lay this run's sound: its cues, frame rate and video length.
    CueSheet cueSheet() const;
    uint32_t picturesWritten() const { return picturesWritten_; }
    uint32_t snapshotsWritten() const { return snapshotsWritten_; }
    bool ended() const { return ended_; }
    // Whether start failed because the context cannot draw pictures as large as asked.
    bool sizeRefused() const { return sizeRefused_; }
    const VideoEncoder& video() const { return video_; }
    // The sounds the show asked for, with their files in the music folder the run uses.
    std::vector<AudioCue> soundCues() const;
    const ShowState& show() const { return run_->show; }

    // Pictures and snapshots asked for that the run did not produce (the show ended first,
    // or the frame in which it ended, which draws nothing).
    std::vector<uint32_t> missedPictures() const;
    std::vector<uint32_t> missedSnapshots() const;

    // The last picture read back: --size's RGB pixels (1024 x 768 by default), bottom row
    // first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    // Draws the frame's view and reads the picture back into pixels_.
    void drawAndReadBack(const FrameView& view);

    CaptureOptions options_;
    std::unique_ptr<ShowRun> run_ = std::make_unique<ShowRun>();
    VideoEncoder video_;
    AudioCueRecorder audioCues_;  // the sounds the show asked for, on the video's time line
    std::string musicFolder_;  // "" for the working directory
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> largePixels_;  // the supersampled picture, before it is filtered down
    uint32_t clockMs_ = 0;              // the video's time at the start of the next frame
    bool sizeRefused_ = false;
    uint32_t frame_ = 0;
    uint32_t videoFramesDue_ = 0;
    uint32_t picturesWritten_ = 0;
    uint32_t snapshotsWritten_ = 0;
    bool ended_ = false;
};

// The whole tool after its options are read: runs, reports on standard output and error,
// and returns the exit code (0 done, 1 failure, 130 stopped by SIGINT, SIGTERM or SIGHUP).
int runCapture(const CaptureOptions& options);
