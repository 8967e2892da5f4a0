// The show's sound cues as media command strings, for the players that still take strings.
#pragma once

#include "show/sound_cue.h"

using MediaCommandHandler = int (*)(const char* command);

constexpr const char* kMusicOpen = "open \"rubberduckie.mp3\" alias mympg";
constexpr const char* kMusicPlay = "play mympg";
constexpr const char* kDrainSoundOpen = "open \"tubdrain.mp3\" alias mympg";
constexpr const char* kDrainSoundPlay = "play mympg";

// Sends the cue's open and play to `handler` (nothing for none).
void sendSoundCue(MediaCommandHandler handler, SoundCue cue);
