// What the show wants heard, in its own words: the song from the start, the drain sound in
// its place once the bath drains. Each cue is given once, in the frame that wants it; every
// system's sound backend turns it into its own calls.
#pragma once

#include <cstdint>

enum class SoundCue : uint8_t {
    none,   // nothing changes
    song,   // the song, from its beginning
    drain,  // the drain sound, from its beginning, in place of whatever plays
};

// The file a cue plays ("rubberduckie.mp3", "tubdrain.mp3"), found in the music folder;
// null for none.
const char* soundCueFile(SoundCue cue);

// "song", "drain" or "none", for messages and logs.
const char* soundCueName(SoundCue cue);
