/*
 * Turns the song and drain cues into their open and play strings, sent in that order; any other
 * cue sends nothing.
 */
#include "platform/sound_commands.h"

void sendSoundCue(MediaCommandHandler handler, SoundCue cue)
{
    if (cue == SoundCue::song) {
        handler(kMusicOpen);
        handler(kMusicPlay);
    } else if (cue == SoundCue::drain) {
        handler(kDrainSoundOpen);
        handler(kDrainSoundPlay);
    }
}
