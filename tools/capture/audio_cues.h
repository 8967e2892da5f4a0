// What the show asks to be heard, and when, recorded instead of played so the video can carry
// the same sound: the song from the start, the drain sound from its cue. The sound channel
// decides what a cue does (platform/sound_channel.h), as it does for the demo's players: the
// recorder only notes where each sound starts and where the next one takes its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_channel.h"

// One stretch of a sound file on the show's time line.
struct AudioCue {
    std::string file;
    uint32_t startMs = 0;            // where it starts on the time line
    uint32_t endMs = UINT32_MAX;     // where another sound takes its place; UINT32_MAX = never
};

class AudioCueRecorder {
public:
    // The time line position of the cues that follow.
    void setClock(uint32_t ms) { clockMs_ = ms; }
    void reset();

    // Takes the frame's cue (none changes nothing).
    void take(SoundCue cue);

    const std::vector<AudioCue>& cues() const { return cues_; }

private:
    uint32_t clockMs_ = 0;
    SoundChannel channel_;
    std::vector<AudioCue> cues_;
};
