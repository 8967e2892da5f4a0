// The media command interpreter: takes the command strings, decodes MP3 on its own thread
// and plays through SDL audio. A command never waits for the file or the sound device.
//
// "open" of an alias that already holds the same file does nothing; an alias that holds
// another file is closed and reopened with the new one. "play" of an alias that is playing,
// or has played to its end, does nothing; after "stop" it starts again from the beginning.
// A sound that cannot be heard (file missing or no MP3, no sound device) is named once on
// standard error, and the show goes on without it.
#pragma once

#include <cstdint>

#include "platform/media_command.h"

constexpr int kMediaOk = 0;
constexpr int kMediaBadCommand = 1;
constexpr int kMediaUnknownAlias = 2;
constexpr int kMediaFileNotFound = 3;
constexpr int kMediaNoFreeAlias = 4;
constexpr int kMediaUnplayable = 5;  // not an MP3, or no sound device

// The show's media handler on Linux.
int mediaPlayerCommand(const char* command);

// Stops all sound, forgets every alias and ends the thread (the next command starts it again).
void shutDownMediaPlayer();

enum class MediaState { Opened, Playing, Stopped, Ended, Failed };

struct MediaStatus {
    MediaState state = MediaState::Opened;
    char file[kMediaNameSize] = {};
    uint32_t opens = 0;          // files opened under this alias so far
    uint32_t starts = 0;         // playbacks started from the beginning
    uint64_t framesDecoded = 0;  // of the current playback
    long rate = 0;
    int channels = 0;
};

// What an alias holds now; false when no such alias is open.
bool mediaStatus(const char* alias, MediaStatus& status);
