#include "show/sound_cue.h"

const char* soundCueFile(SoundCue cue)
{
    switch (cue) {
    case SoundCue::song:
        return "rubberduckie.mp3";
    case SoundCue::drain:
        return "tubdrain.mp3";
    case SoundCue::none:
        break;
    }
    return nullptr;
}

const char* soundCueName(SoundCue cue)
{
    switch (cue) {
    case SoundCue::song:
        return "song";
    case SoundCue::drain:
        return "drain";
    case SoundCue::none:
        break;
    }
    return "none";
}
