/*
 * Checks whether a sound file can be read from disk, and prints each sound problem to standard
 * error once. mediaFileProblem stats the path before opening it, and MediaNotices keeps the names
 * it has already reported.
 */
#include "platform/media_notices.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* mediaFileProblem(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return kFileNotFound;
        return errno == EACCES ? "permission denied" : std::strerror(errno);
    }
    if (!S_ISREG(info.st_mode))
        return "not a file";
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return errno == EACCES ? "permission denied" : std::strerror(errno);
    std::fclose(file);
    return nullptr;
}

void MediaNotices::tell(const char* file, const char* why, const char* detail)
{
    // At most eight names are remembered; once all are taken, any further new file is reported
    // again on every call.
    for (int i = 0; i < count_; ++i)
        if (std::strcmp(told_[i], file) == 0)
            return;
    if (count_ < kRemembered) {
        std::snprintf(told_[count_], sizeof told_[count_], "%s", file);
        ++count_;
    }
    // A detail too long for 64 bytes is cut short by snprintf.
    char bracketed[64] = "";
    if (detail != nullptr && *detail != '\0')
        std::snprintf(bracketed, sizeof bracketed, " (%s)", detail);
    if (*file == '\0')
        std::fprintf(stderr, "kabrino: %s, the show runs silent%s\n", why, bracketed);
    else
        std::fprintf(stderr, "kabrino: %s: %s, the show runs without it%s\n", file, why, bracketed);
    std::fflush(stderr);
}
