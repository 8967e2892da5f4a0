/*
 * Runs the --join mode. It reads DIR/cues.txt, gathers DIR's segment files sorted by name and
 * picks the music folder. VideoEncoder then copies the segments into one video and lays the cues
 * over it. Failures print a message and return 1; a stop signal during the join returns 130.
 */
#include "segment_join.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "capture_os.h"
#include "cue_sheet.h"
#include "music_folder.h"
#include "video_encoder.h"

std::vector<std::string> findSegments(const std::string& directory, bool archive)
{
    namespace fs = std::filesystem;
    const std::string extension = archive ? ".mkv" : ".mp4";
    std::vector<std::string> segments;
    std::error_code failed;
    // When the directory cannot be read, the error-code form of the iterator yields no entries, so
    // that case ends as "no segment" below.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("segment-") && entry.path().extension() == extension
            && entry.is_regular_file(failed))
            segments.push_back(fs::absolute(entry.path()).string());
    }
    // All paths share the same directory prefix, so sorting the absolute paths sorts them by file
    // name.
    std::sort(segments.begin(), segments.end());
    return segments;
}

int runJoin(const CaptureOptions& options)
{
    catchStopSignals();
    CueSheet sheet;
    std::string error;
    const std::string cuesPath = options.joinDir + "/cues.txt";
    if (!readCueSheet(cuesPath, sheet, error)) {
        std::fprintf(stderr, "kabrino-capture: %s (write it with --cues)\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> segments = findSegments(options.joinDir, options.archive);
    if (segments.empty()) {
        std::fprintf(stderr, "kabrino-capture: no segment-*%s in %s\n", options.archive ? ".mkv" : ".mp4",
                     options.joinDir.c_str());
        return 1;
    }
    const std::string music = chooseMusicFolder(options.musicDir, builtMusicFolder());
    VideoEncoder video;
    if (!video.joinSegments(options.videoPath, segments, sheet.videoFrames, sheet.fps, options.archive,
                            cuesInFolder(sheet.cues, music), error)) {
        // A failure caused by a stop signal is reported as an interruption rather than with the
        // encoder's message.
        if (stopSignalName() != nullptr) {
            std::fprintf(stderr, "kabrino-capture: interrupted by %s; no video written\n", stopSignalName());
            return 130;
        }
        std::fprintf(stderr, "kabrino-capture: %s\n", error.c_str());
        return 1;
    }
    // Sounds left out for a reason other than a missing file are reported, but the join still
    // succeeds.
    for (const std::string& notice : video.soundsLeftOut())
        std::fprintf(stderr, "kabrino-capture: %s, the video has no sound from it\n", notice.c_str());
    std::printf("kabrino-capture: joined %zu segments into %s: %u frames at %d fps, %zu sounds\n",
                segments.size(), options.videoPath.c_str(), sheet.videoFrames, sheet.fps,
                video.soundsMixed().size());
    return 0;
}
