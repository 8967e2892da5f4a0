// The join of a chunked render: the segments of one run, each a video of consecutive frames
// starting on a key frame, copied one after another into one video, and the whole run's
// sound laid once over it from the cue sheet the state-only run wrote.
#pragma once

#include <string>
#include <vector>

#include "capture_options.h"

// DIR/segment-*.mp4 (or .mkv for an archive) in name order; their names sort as they play.
std::vector<std::string> findSegments(const std::string& directory, bool archive);

// The --join mode: returns the exit code (0 joined, 1 failure, 130 stopped by a signal).
int runJoin(const CaptureOptions& options);
