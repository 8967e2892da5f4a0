/*
 * Lets through only a real cue that differs from the current one, and remembers it.
 */
#include "platform/sound_channel.h"

const char* SoundChannel::take(SoundCue cue)
{
    if (cue == SoundCue::none || cue == current_)
        return nullptr;
    current_ = cue;
    return soundCueFile(cue);
}
