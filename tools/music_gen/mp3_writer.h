// MP3 encoding with LAME: constant bit rate, joint stereo, with the encoder's info frame at
// the front so players know the exact length (no padding heard at either end), no ID3 tag.
#pragma once

#include <string>

#include "synth.h"

// Writes `path` (under a temporary name first, renamed when complete). False with a reason.
bool writeMp3(const Stereo& signal, int kbps, const std::string& path, std::string& error);
