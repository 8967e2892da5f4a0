// Reading the song's notation (see song.h): bars, notes, chords and style letters.
#pragma once

#include <string>
#include <vector>

constexpr int kStepsPerBar = 16;  // sixteenth notes

std::vector<std::string> splitWords(const std::string& text, const char* separators);
// The bars of a text split at '|'; a last bar left empty is no bar.
std::vector<std::string> splitBars(const char* text);

// "c5", "bb4", "f#5": MIDI note number, or -1.
int parseNote(const std::string& name);

struct Chord {
    int root = 0;  // pitch class
    std::vector<int> intervals;
};
// "F", "Bb", "C7", "Dm", "Gm7", "Fmaj7", "C6", "Csus4", "Bdim"; false for anything else.
bool parseChord(const std::string& name, Chord& chord);

// The pitch of class `pc` that lies in [low, low + 12).
int placeInRange(int pc, int low);

// One step of a line: a note starting, the note before going on, or silence.
struct Step {
    enum Kind { Rest, Hold, Start } kind = Rest;
    int pitch = 0;
};
// A line of eighths into sixteenth steps; false with a reason unless it fills `bars` bars.
bool parseLine(const char* text, int bars, std::vector<Step>& steps, std::string& error);

// The letters of a style string, spaces dropped.
std::string letters(const char* text);
