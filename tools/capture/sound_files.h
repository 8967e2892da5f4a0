// Whether a sound file can go into the video: the test the demo's player makes before it
// plays one (a regular file that opens and whose first frames decode as MP3), so the video
// carries what the demo would play and ffmpeg is never handed a pipe, a folder or junk.
#pragma once

#include <string>

// Null when `path` can be played; else why not: "not found", "not a file",
// "permission denied", "not a playable MP3" or the system's own words.
const char* soundFileProblem(const std::string& path);
