// The song's mix bus, between the instruments and the mastering: the tone of the whole mix,
// its stereo width and the level it rides along the show.
#pragma once

#include "synth.h"

// A point of the level ride: from one point to the next the gain moves in a straight line in
// decibels; before the first and after the last it holds.
struct LevelPoint {
    double time;  // seconds
    double db;
};

// Brightens the mix (a lift above about 2 kHz), widens it (side from the mid above the bass,
// a few milliseconds late), then rides the level along `points`.
void mixBus(Stereo& signal, const LevelPoint* points, int count);

// The ride's gain in decibels at time t.
double rideAt(const LevelPoint* points, int count, double t);
