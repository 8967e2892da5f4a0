// Turns the written song into notes and renders them.
#pragma once

#include <string>
#include <vector>

#include "instruments.h"
#include "song.h"

// Every note of the song, or false with a reason when the song's text does not add up
// (a line whose length is not its section's bars, a name that is no note or chord).
bool songNotes(const Section* sections, int count, std::vector<Note>& notes, std::string& error);

// Renders notes through the instruments and the room's reverb into `seconds` of stereo.
Stereo renderNotes(const std::vector<Note>& notes, double seconds);
