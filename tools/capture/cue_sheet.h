// The cue sheet: what a chunked render's join needs to lay the sound once over the whole
// video: its frame rate, how many frames it holds and the sound cues of the whole run (file
// names as the show asks for them, looked up in the music folder at the join). Plain text:
//   kabrino-cues 1
//   fps 60
//   video-frames 14000
//   cue 0 143000 rubberduckie.mp3      (start ms, end ms or "-" for never, file)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_cues.h"

struct CueSheet {
    int fps = 100;
    uint32_t videoFrames = 0;
    std::vector<AudioCue> cues;
};

std::string formatCueSheet(const CueSheet& sheet);

// False with a reason naming the line when the text is not a cue sheet.
bool parseCueSheet(const std::string& text, CueSheet& sheet, std::string& error);

bool writeCueSheet(const std::string& path, const CueSheet& sheet, std::string& error);
bool readCueSheet(const std::string& path, CueSheet& sheet, std::string& error);
