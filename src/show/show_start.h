// The show's start-up, shared by every program that runs it.
#pragma once

#include <cstdint>

#include "show/show_state.h"
#include "show/sound_cue.h"

// A fresh state, the random generator seeded, the scene built, every photon spawned at the
// taps and the show marked started. Returns the cue the show starts with: the song.
SoundCue startShow(ShowState& show, uint32_t seed);
