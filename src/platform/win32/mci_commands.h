// The show's sound as MCI command strings: one alias holds the sound that plays, and a cue
// starts its file from the beginning in place of what the alias holds. Plain C++ (no
// <windows.h>), so the strings are checked on every system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "show/sound_cue.h"

constexpr size_t kMciCommandSize = 320;

// What the tests ask MCI about the sound under the alias (milliseconds).
enum class MciStatus : uint8_t { position, length };

struct MciCueCommands {
    char close[kMciCommandSize] = {};  // "" when the alias holds nothing
    char open[kMciCommandSize] = {};
    char play[kMciCommandSize] = {};
};

// The commands that start the cue's file: MCI refuses a second open under an alias in use, so
// what it holds is closed first. False for none (nothing to start).
bool mciCueCommands(SoundCue cue, bool aliasHoldsSound, MciCueCommands& commands);

// "status ALIAS position" or "status ALIAS length".
const char* mciStatusCommand(MciStatus what);

// Every device the media thread opened; sent once at the end.
constexpr const char* kMciCloseAll = "close all";

// What a failed open or play of a file that is there means, in the words every system uses:
// no sound device when the system has no wave output (MCI's own number for that is often
// just "internal error") or MCI blames the device or its driver; otherwise the file is not a
// playable MP3.
const char* mciFailureWhy(int code, bool haveWaveOutput);
