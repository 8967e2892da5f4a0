// "tubdrain": the plug is pulled, the water swirls and gurgles away for a little over a
// minute, the last of it goes with a slurp, and a few drops fall in the empty tub.
#pragma once

#include "synth.h"

// When the slurp ends: the bath in the show is empty 65 s after the drain starts.
constexpr double kDrainSlurpEnd = 65.0;
constexpr double kDrainSeconds = 96.0;

Stereo renderDrain();
