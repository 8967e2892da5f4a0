// The instruments: each renders one note into a dry stereo buffer and a reverb send.
#pragma once

#include <cstdint>

#include "synth.h"

enum class Voice {
    Lead,     // bright pulse: the tune
    Whistle,  // soft sine with vibrato: counter lines and the bridge
    Bell,     // FM bell: intro motif, arpeggios, drops of water
    Keys,     // FM electric piano: the off-beat chord stabs
    Pad,      // two detuned saws, slow: held chords
    Bass,     // plucked triangle with a sub
    Kick,
    Snare,
    Hat,
    OpenHat,
    Shaker,
    Splash,   // a soft wash of noise: the cymbal of the bath
    Bubble,   // a sine that rises quickly, like an air bubble in water
    Squeak,   // the rubber duck
};

struct Note {
    Voice voice = Voice::Lead;
    double start = 0.0;  // seconds
    double held = 0.1;   // seconds until the key is let go
    double pitch = 60.0; // MIDI note number, fractions allowed
    float velocity = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
    uint32_t seed = 1;   // for the voices that use noise
};

// Adds the note into `dry` and, at the voice's own send level, into `send`.
void renderNote(const Note& note, Stereo& dry, Stereo& send);
