/*
 * Chooses which path to open for a media file named without a folder, preferring the working
 * directory and falling back on the installed folder found beside the program.
 */
#include "platform/sdl/installed_music.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include <SDL.h>

namespace {

bool entryExists(const char* path)
{
    struct stat info;
    // lstat, not stat: a dangling link in the working directory still counts as present.
    return lstat(path, &info) == 0;
}

bool copyName(const char* file, char* out, size_t outSize)
{
    const size_t length = std::strlen(file);
    // A 10-character name needs outSize 11 for its terminator; a smaller nonzero buffer is left
    // holding an empty string.
    if (length + 1 > outSize) {
        if (outSize > 0)
            out[0] = '\0';
        return false;
    }
    std::memcpy(out, file, length + 1);
    return true;
}

} // namespace

bool resolveMediaFile(const char* file, const char* installedFolder, char* out, size_t outSize)
{
    if (std::strchr(file, '/') != nullptr || installedFolder[0] == '\0' || entryExists(file))
        return copyName(file, out, outSize);
    const std::string installed = std::string(installedFolder) + "/" + file;
    if (!entryExists(installed.c_str()))
        return copyName(file, out, outSize);
    if (!copyName(installed.c_str(), out, outSize)) {
        copyName(file, out, outSize);
        return false;
    }
    return true;
}

const char* installedMusicFolder()
{
    static const std::string folder = [] {
        char* base = SDL_GetBasePath();  // the program's folder, with a trailing slash
        if (base == nullptr)
            return std::string();
        std::string path = std::string(base) + "../share/games/kabrino";
        SDL_free(base);
        return path;
    }();
    return folder.c_str();
}
