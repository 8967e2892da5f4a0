// "rubberduckie": the show's song written down as sections of bars, each with its chords,
// its lines of notes and a letter per bar for how chords, bass, drums and effects play.
//
// Notation, bars separated by '|':
//   chords  one or two chord names a bar: "F", "Bb", "C7", "Dm", "Gm7", "Fmaj7", "Csus4"
//   lines   eight tokens a bar, one an eighth note: a note ("c5", "bb4", "f#5"), "-" holds the
//           note before (across bars too), "." rests; "c5/d5" splits an eighth into two
//           sixteenths
//   styles  one letter a bar (spaces ignored); what each letter plays is in arrange.cpp
//   effects eight tokens a bar: "o" a bubble, "O" a handful of bubbles, "q" the duck, "."
#pragma once

#include "instruments.h"
#include "mix_bus.h"

struct Line {
    Voice voice = Voice::Lead;
    const char* notes = nullptr;  // null: no line
    float velocity = 1.0f;
    float pan = 0.0f;
};

struct Section {
    const char* name;
    double start;  // seconds on the show's clock; the section ends where the next starts
    int bars;
    int transpose;  // semitones
    const char* chords;
    Line lines[3];
    const char* chordStyle;  // '-' none, 's' off-beat stabs, 'p' held pad, 'q' quiet pad,
                             // 'a' bell arpeggio, 'b' stabs over a pad
    const char* bassStyle;   // '-' none, 'b' bouncing, 'p' held root, 'q' quiet held root,
                             // 'w' walking quarters
    const char* drumStyle;   // '-' none, 'h' hats, 'l' light, 'f' full, 'r' roll, 'e' last hit
    const char* effects;     // null: none
};

// The sections in show order, and where the song ends (its last chord rings out there).
extern const Section kSongSections[];
extern const int kSongSectionCount;
// One tempo for the whole song, in quarter notes a minute. A section's bars end at or a little
// before its cue; the chord that reaches the end is held until the cue.
constexpr double kSongTempo = 116.25;
// How the mix rides the song: an intro that builds, verses under the full choruses, the
// finale on top, and a last chord that dies away before the drain.
extern const LevelPoint kSongRide[];
extern const int kSongRideCount;
// The drain sound takes over at 143 s; the last chord rings on a little past it.
constexpr double kSongSeconds = 147.0;
