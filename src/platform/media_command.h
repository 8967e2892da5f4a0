// The media command strings: "open \"file\" alias name", "play name", "stop name",
// "close name". Words are case-insensitive; a file name with spaces stands in quotes.
#pragma once

#include <cstddef>

enum class MediaVerb { Open, Play, Stop, Close };

constexpr size_t kMediaNameSize = 256;

struct MediaCommand {
    MediaVerb verb = MediaVerb::Play;
    char file[kMediaNameSize] = {};   // open only
    char alias[kMediaNameSize] = {};  // open without an alias uses the file name
};

// False for anything else, including names too long or extra words.
bool parseMediaCommand(const char* text, MediaCommand& command);
