// The show's one sound channel, the rule every sound backend follows: a cue names the sound
// heard from now on, from its beginning, in place of whatever played; the same cue again
// changes nothing (a sound is never restarted by a repeat). Plain C++, no system calls: each
// backend asks it first, then does what it says its own way.
#pragma once

#include "show/sound_cue.h"

class SoundChannel {
public:
    // The file to start in place of whatever plays, or null when the cue changes nothing
    // (none, or the sound the channel already carries).
    const char* take(SoundCue cue);

    // What the channel carries now; none before the first cue and after a reset.
    SoundCue current() const { return current_; }

    // Nothing plays any more (the show ended or was put away): the next cue starts afresh.
    void reset() { current_ = SoundCue::none; }

private:
    SoundCue current_ = SoundCue::none;
};
