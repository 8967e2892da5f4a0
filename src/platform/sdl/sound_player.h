// The show's sound on Linux: one MP3 at a time, decoded on a thread of its own and played
// through SDL audio. Nothing here waits for a file or the sound device.
//
// A new sound starts from its beginning in place of whatever plays. A sound that cannot be
// heard (file missing or no MP3, no sound device) is named once on standard error and the
// show goes on without it; a file that is not there at all leaves what plays playing.
#pragma once

#include <cstdint>

#include "platform/media_notices.h"
#include "show/sound_cue.h"

// The show's cue: the sound channel's rule first, then the cue's file, from the working
// directory or the installed music folder.
void playShowSound(SoundCue cue);

// Starts `path` from its beginning in place of whatever plays.
void playSoundFile(const char* path);

// Stops all sound, forgets it and ends the thread (the next sound starts it again).
void shutDownSoundPlayer();

enum class SoundState : uint8_t { Idle, Playing, Ended, Failed };

struct SoundStatus {
    SoundState state = SoundState::Idle;
    char file[kMediaNameSize] = {};  // the sound asked for last
    uint32_t starts = 0;             // sounds started since the player started
    uint64_t framesDecoded = 0;      // of the current sound
    long rate = 0;
    int channels = 0;
};

// What the player is doing now.
SoundStatus soundStatus();
