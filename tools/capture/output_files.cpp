/*
 * Makes output files appear whole or not at all. Data goes to a fresh temporary name beside the
 * target, and moveIntoPlace renames it over the target, removing the temporary if that fails.
 * prepareOutputDirectory and checkFileCanBeCreated create and delete a probe file, so a directory
 * that cannot take files is reported before any work starts.
 */
#include "output_files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "capture_os.h"

namespace {

std::string reason(const std::string& path)
{
    // Reads errno at once, so it must be called straight after the failing call, before anything
    // else can change errno.
    return path + ": " + std::strerror(errno);
}

std::string directoryOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

} // namespace

std::string temporaryPathBeside(const std::string& path)
{
    // The process id keeps concurrent runs apart, and the atomic counter keeps two names from one
    // process apart, e.g. out.mp4.tmp-4242-0 then out.mp4.tmp-4242-1.
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(captureProcessId()) + "-" + std::to_string(counter++);
}

bool checkFileCanBeCreated(const std::string& path, std::string& error)
{
    const std::string probe = temporaryPathBeside(path);
    std::FILE* file = createNewFile(probe);
    if (file == nullptr) {
        error = "cannot create files in " + directoryOf(path) + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

bool prepareOutputDirectory(const std::string& directory, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(directory, code);
    if (code || !std::filesystem::is_directory(directory, code)) {
        error = "cannot use " + directory + " as output directory: "
            + (code ? code.message() : std::string("not a directory"));
        return false;
    }
    return checkFileCanBeCreated((std::filesystem::path(directory) / "probe").string(), error);
}

bool moveIntoPlace(const std::string& from, const std::string& to, std::string& error)
{
    std::string why;
    if (!replaceFile(from, to, why)) {
        error = to + ": " + why;
        std::remove(from.c_str());
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
    const std::string temporary = temporaryPathBeside(path);
    std::FILE* file = createNewFile(temporary);
    if (file == nullptr) {
        error = reason(temporary);
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    // A full disk may only show when the buffer is flushed, at the close.
    if (!written || std::fclose(file) != 0) {
        error = reason(path);
        // After a failed write the file is still open and is closed here; when only the close
        // failed, the file is not closed a second time.
        if (!written)
            std::fclose(file);
        std::remove(temporary.c_str());
        return false;
    }
    return moveIntoPlace(temporary, path, error);
}
