// The show's start-up, shared by the demo and the capture tool.
#pragma once

#include <cstdint>

#include "scene/show_state.h"

// A fresh state, the random generator seeded, the scene built, every photon spawned at the
// taps, the music asked for (through whatever media handler is installed) and the scene
// marked ready.
void startShow(ShowState& show, uint32_t seed);
