// The last step before encoding: loudness measured the way broadcast meters do (K-weighted,
// gated, ITU-R BS.1770), a gain to the target and a look-ahead limiter for the peaks.
#pragma once

#include "synth.h"

// Integrated loudness in LUFS; -70 or less for silence.
double integratedLoudness(const Stereo& signal);

// Highest absolute sample of either side, in dBFS.
double samplePeakDb(const Stereo& signal);

// Scales the signal to `targetLufs`, then holds every peak under `ceilingDb` with a limiter
// that looks 3 ms ahead and lets go over 80 ms, so nothing clips and no click is added.
void master(Stereo& signal, double targetLufs, double ceilingDb);
