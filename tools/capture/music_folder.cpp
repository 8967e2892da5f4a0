#include "music_folder.h"

#include <filesystem>

const char* builtMusicFolder()
{
    return KABRINO_MUSIC_DIR;
}

std::string chooseMusicFolder(const std::string& asked, const std::string& built)
{
    if (!asked.empty())
        return asked;
    for (const char* name : {"rubberduckie.mp3", "tubdrain.mp3"}) {
        // Only a regular file is music: a pipe or a device of that name could block the reader.
        std::error_code code;
        if (std::filesystem::is_regular_file(name, code))
            return "";
    }
    return built;
}

std::vector<AudioCue> cuesInFolder(const std::vector<AudioCue>& cues, const std::string& folder)
{
    std::vector<AudioCue> found = cues;
    if (folder.empty())
        return found;
    for (AudioCue& cue : found)
        cue.file = folder + (folder.back() == '/' ? "" : "/") + cue.file;
    return found;
}
