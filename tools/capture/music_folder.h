// Where the video's sounds come from: the folder named with --music; otherwise the working
// directory when it holds either sound file of its own, as a regular file (as the demo reads
// it); otherwise the music the build composed.
#pragma once

#include <string>
#include <vector>

#include "audio_cues.h"

// The folder of the music the build makes (build/music).
const char* builtMusicFolder();

// "" stands for the working directory.
std::string chooseMusicFolder(const std::string& asked, const std::string& built);

// The cues with their files looked up in `folder`.
std::vector<AudioCue> cuesInFolder(const std::vector<AudioCue>& cues, const std::string& folder);
