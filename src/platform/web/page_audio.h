// The show's sound in a page: one channel, each new sound a file beside the page, started from
// its beginning in place of whatever plays.
#pragma once

#include "show/sound_cue.h"

// Starts the cue's sound when the channel says it is new; none and repeats change nothing.
void playPageSound(SoundCue cue);

// The show stands still and goes on: what plays is paused, then played on from where it was.
void holdPageAudio();
void releasePageAudio();

// Everything stopped and the channel emptied: the show is over.
void closePageAudio();
