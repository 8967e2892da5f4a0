#include "audio_cues.h"

void AudioCueRecorder::reset()
{
    clockMs_ = 0;
    channel_.reset();
    cues_.clear();
}

void AudioCueRecorder::take(SoundCue cue)
{
    // Files are looked for later, in the music folder: every file counts as there.
    const char* file = channel_.take(cue);
    if (file == nullptr)
        return;
    if (!cues_.empty() && cues_.back().endMs == UINT32_MAX)
        cues_.back().endMs = clockMs_;
    cues_.push_back({file, clockMs_, UINT32_MAX});
}
