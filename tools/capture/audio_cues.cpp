#include "audio_cues.h"

#include <strings.h>

#include "platform/media_command.h"


void AudioCueRecorder::reset()
{
    clockMs_ = 0;
    aliases_.clear();
    cues_.clear();
}

AudioCueRecorder::Alias* AudioCueRecorder::find(const std::string& name)
{
    // Alias names are case-blind, as the player's are.
    for (Alias& alias : aliases_)
        if (strcasecmp(alias.name.c_str(), name.c_str()) == 0)
            return &alias;
    return nullptr;
}

void AudioCueRecorder::halt(Alias& alias)
{
    if (!alias.playing)
        return;
    cues_[alias.cue].endMs = clockMs_;
    alias.playing = false;
}

int AudioCueRecorder::command(const char* text)
{
    // The player's own parser: the same words, quotes and aliases are understood.
    MediaCommand parsed;
    if (!parseMediaCommand(text, parsed))
        return 1;
    const std::string name = parsed.alias;
    Alias* alias = find(name);
    if (parsed.verb == MediaVerb::Open) {
        const std::string file = parsed.file;
        if (alias != nullptr && alias->file == file)
            return 0;
        if (alias == nullptr) {
            aliases_.push_back({name, file});
            return 0;
        }
        halt(*alias);
        *alias = {name, file};
        return 0;
    }
    if (alias == nullptr)
        return 1;
    switch (parsed.verb) {
    case MediaVerb::Play:
        if (!alias->playing) {
            alias->playing = true;
            alias->cue = cues_.size();
            cues_.push_back({alias->file, clockMs_, UINT32_MAX});
        }
        return 0;
    case MediaVerb::Stop:
        halt(*alias);
        return 0;
    case MediaVerb::Close:
        halt(*alias);
        aliases_.erase(aliases_.begin() + (alias - aliases_.data()));
        return 0;
    default:
        return 1;
    }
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
