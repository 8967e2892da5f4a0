// The media layer's one rule, kept apart from whatever makes the sound (the SDL player, Windows'
// MCI, the capture tool's recorder) so that all of them behave alike:
//  - "open" of an alias that holds the same file does nothing; of an alias that holds another
//    file, closes it and opens the new one; of a file that is not there, leaves the alias as it
//    is (the music plays on when the drain sound is missing);
//  - "play" of an alias that is playing, or has played to its end, does nothing; after "stop"
//    it starts again from the beginning;
//  - "close" forgets the alias, "close all" every alias.
// The show sends its drain pair on every draining frame, so all but the first are nothing.
#pragma once

#include "platform/media_command.h"

enum class MediaStep {
    Nothing,       // already as asked
    Open,          // open the file under a new alias
    Reopen,        // close the alias, then open the new file under it
    Play,          // start from the beginning
    Stop,
    Close,
    CloseAll,
    Missing,       // an open of a file that is not there: the alias keeps what it holds
    UnknownAlias,  // play, stop or close of an alias that holds nothing
    NoFreeAlias,   // every alias slot is taken
};

struct MediaDecision {
    MediaStep step = MediaStep::Nothing;
    int slot = -1;                  // the alias's slot, for every step that has one
    bool again = false;             // Play: the alias has been started before (stopped since)
    const char* problem = nullptr;  // Missing: why the file cannot be read
};

// Why `file` cannot be read ("not found", "permission denied", ...), or null when it can.
using MediaFileCheck = const char* (*)(const char* file);

class MediaRule {
public:
    static constexpr int kSlots = 8;

    // Takes one command and says what the player must do. `check` is asked about an open's
    // file only when the open would change the alias (so not on every draining frame); null
    // takes every file as there.
    MediaDecision take(const MediaCommand& command, MediaFileCheck check);

    // The slot that holds `alias` (words are case-blind), or -1.
    int find(const char* alias) const;
    // The file the slot holds, "" for a free slot.
    const char* fileOf(int slot) const;

    void reset();

private:
    struct Slot {
        bool used = false;
        bool playing = false;  // asked to play, and not stopped since (it may have ended)
        bool started = false;  // asked to play at least once since its file was opened
        char alias[kMediaNameSize] = {};
        char file[kMediaNameSize] = {};
    };

    Slot slots_[kSlots];
};
