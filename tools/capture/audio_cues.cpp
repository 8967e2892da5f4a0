#include "audio_cues.h"

#include <algorithm>

#include "platform/media_command.h"

void AudioCueRecorder::reset()
{
    clockMs_ = 0;
    rule_.reset();
    std::fill(std::begin(playingCue_), std::end(playingCue_), kNotPlaying);
    cues_.clear();
}

void AudioCueRecorder::halt(int slot)
{
    if (playingCue_[slot] == kNotPlaying)
        return;
    cues_[playingCue_[slot]].endMs = clockMs_;
    playingCue_[slot] = kNotPlaying;
}

int AudioCueRecorder::command(const char* text)
{
    // The player's own parser and rule: the same words, quotes and aliases are understood.
    MediaCommand parsed;
    if (!parseMediaCommand(text, parsed))
        return 1;
    // Files are looked for later, in the music folder: every file counts as there.
    const MediaDecision decision = rule_.take(parsed, nullptr);
    switch (decision.step) {
    case MediaStep::Reopen:
    case MediaStep::Stop:
    case MediaStep::Close:
        halt(decision.slot);
        return 0;
    case MediaStep::CloseAll:
        for (int slot = 0; slot < MediaRule::kSlots; ++slot)
            halt(slot);
        return 0;
    case MediaStep::Play:
        halt(decision.slot);
        playingCue_[decision.slot] = cues_.size();
        cues_.push_back({rule_.fileOf(decision.slot), clockMs_, UINT32_MAX});
        return 0;
    case MediaStep::UnknownAlias:
    case MediaStep::NoFreeAlias:
    case MediaStep::Missing:
        return 1;
    case MediaStep::Open:
    case MediaStep::Nothing:
        return 0;
    }
    return 0;
}

AudioCueRecorder& captureAudioCues()
{
    static AudioCueRecorder recorder;
    return recorder;
}

int recordMediaCommand(const char* command)
{
    return captureAudioCues().command(command);
}
