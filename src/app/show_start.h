// The show's start-up, shared by the demo and the capture tool.
#pragma once

#include <cstdint>

#include "scene/show_state.h"
#include "show/media.h"

// A fresh state, the random generator seeded, the scene built, every photon spawned at the
// taps, the music asked for through `media` (null: the show runs silent) and the scene
// marked ready.
void startShow(ShowState& show, uint32_t seed, MediaCommandHandler media);
