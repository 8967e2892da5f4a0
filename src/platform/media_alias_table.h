// Puts the media layer's alias rules in front of a system interpreter whose own rules differ
// (Windows MCI refuses a second "open" under an alias in use, so the drain sound would never
// replace the music): an "open" of the file the alias already holds is not sent again, one
// of another file closes the alias first. Every string that is sent goes as it came.
#pragma once

#include "platform/media_command.h"

class MediaAliasTable {
public:
    using Sender = int (*)(const char* command);

    // Sends what `command` takes through `send`: the result of the last string sent, or 0
    // when nothing needed sending. An "open" counts as holding its file even when the
    // interpreter refused it, so a failing open is not retried on every frame.
    int forward(const char* command, Sender send);

    // The file last opened under `alias`, or "" when it holds none.
    const char* fileOf(const char* alias) const;

    static constexpr int kSlots = 8;

private:
    struct Slot {
        bool used = false;
        char alias[kMediaNameSize] = {};
        char file[kMediaNameSize] = {};
    };

    Slot* find(const char* alias);
    const Slot* find(const char* alias) const;
    Slot* freeSlot();

    Slot slots_[kSlots];
};
