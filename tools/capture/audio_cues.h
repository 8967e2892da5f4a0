// What the show asks the media layer to play, and when, recorded instead of played so the
// video can carry the same sound: the music from the start, the drain sound from its
// first request. The demo's media rule decides (platform/media_rule.h): the recorder only
// notes where each sound starts and where it is stopped or replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media_rule.h"

// One stretch of a sound file on the show's time line.
struct AudioCue {
    std::string file;
    uint32_t startMs = 0;            // where it starts on the time line
    uint32_t endMs = UINT32_MAX;     // where it is stopped or closed; UINT32_MAX = never
};

class AudioCueRecorder {
public:
    AudioCueRecorder() { reset(); }

    // The time line position of the commands that follow.
    void setClock(uint32_t ms) { clockMs_ = ms; }
    void reset();

    // Takes one command string; 0 when understood, 1 otherwise (nothing changes then).
    int command(const char* text);

    const std::vector<AudioCue>& cues() const { return cues_; }

private:
    void halt(int slot);

    static constexpr size_t kNotPlaying = SIZE_MAX;

    uint32_t clockMs_ = 0;
    MediaRule rule_;
    size_t playingCue_[MediaRule::kSlots];  // cues_ index of each alias's sound, or kNotPlaying
    std::vector<AudioCue> cues_;
};

// The recorder the capture tool installs as the media command handler.
AudioCueRecorder& captureAudioCues();
int recordMediaCommand(const char* command);
