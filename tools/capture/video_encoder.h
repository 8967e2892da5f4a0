// The video: raw RGB frames piped into an ffmpeg child that encodes H.264 into a temporary
// MP4 beside the output; at the end the recorded sounds are muxed in by a second ffmpeg run
// and the file is renamed into place. Any failure or stop signal removes everything written,
// and ffmpeg never outlives the encoder (or the tool).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "audio_cues.h"

class VideoEncoder {
public:
    VideoEncoder() = default;
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;
    ~VideoEncoder() { abort(); }

    // Starts ffmpeg for width x height RGB frames at `fps`: H.264 in MP4, or, as an archive,
    // lossless FFV1 in Matroska. False with a reason when ffmpeg is missing or cannot start.
    bool open(const std::string& path, int width, int height, int fps, std::string& error,
              bool archive = false);

    // Joins finished segments (same size, frame rate and encoding, each starting on a key
    // frame) into `path` without re-encoding, then lays the cues over the whole as finish()
    // does for `frames` frames at `fps`. False with a reason, and nothing left.
    bool joinSegments(const std::string& path, const std::vector<std::string>& segments,
                      uint32_t frames, int fps, bool archive, const std::vector<AudioCue>& cues,
                      std::string& error);

    // One frame, 3 bytes a pixel, bottom row first (as glReadPixels gives it).
    bool writeFrame(const uint8_t* rgbBottomUp, std::string& error);

    // Ends the stream, adds the sound cues whose files play (paths as given, relative to the
    // working directory) and moves the finished file into place. A stop signal ends the wait
    // for ffmpeg: false, and nothing is left.
    bool finish(const std::vector<AudioCue>& cues, std::string& error);

    // After finish: the cues whose sound went into the video, and the files left out for
    // another reason than being missing ("FILE: WHY", once each).
    const std::vector<AudioCue>& soundsMixed() const { return mixed_; }
    const std::vector<std::string>& soundsLeftOut() const { return leftOut_; }

    // Stops ffmpeg and removes every file written so far. Safe to call more than once.
    void abort();

    bool isOpen() const { return pid_ > 0; }
    uint32_t framesWritten() const { return frames_; }
    uint32_t durationMs() const { return fps_ > 0 ? static_cast<uint32_t>(frames_ * 1000ull / fps_) : 0; }

private:
    bool endEncoder(std::string& error);
    // Names the outputs and opens ffmpeg's log, the first step of open() and joinSegments().
    bool prepare(const std::string& path, int fps, bool archive, std::string& error, int& logFd);
    // Lays the cues over the finished video stream in videoTemp_ and moves the result into place.
    bool addSound(const std::vector<AudioCue>& cues, std::string& error);
    // What ffmpeg's failure means for the output: its name, and a full disk said as such.
    std::string failure(const std::string& what) const;

    std::string path_;
    std::string videoTemp_;
    std::string muxTemp_;
    std::string logPath_;
    pid_t pid_ = -1;
    int pipe_ = -1;
    int fps_ = 0;
    bool archive_ = false;
    size_t frameBytes_ = 0;
    uint32_t frames_ = 0;
    std::vector<AudioCue> mixed_;
    std::vector<std::string> leftOut_;
};

// The ffmpeg arguments (without the program name) that copy `video` into `output` with the
// given cues mixed into one AAC track (FLAC in Matroska for an archive), cut at durationMs.
// Cues must name playable files. Every path is given as "file:PATH", so ffmpeg takes none for
// an option or another protocol.
std::vector<std::string> audioMuxArguments(const std::string& video, const std::vector<AudioCue>& cues,
                                           uint32_t durationMs, const std::string& output,
                                           bool archive = false);

// The ffmpeg arguments that join the segments listed in the concat list `listPath` into
// `output` by copying their video streams.
std::vector<std::string> segmentJoinArguments(const std::string& listPath, const std::string& output,
                                              bool archive);

// The concat demuxer's list naming each segment (absolute paths, quoted for it).
std::string segmentList(const std::vector<std::string>& segments);
