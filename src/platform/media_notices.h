// Why a sound is not heard, said once on standard error; the show goes on without it.
#pragma once

#include <cstddef>

// The longest file name a notice or a sound keeps, with its terminating NUL.
constexpr size_t kMediaNameSize = 256;

// Why a sound is not heard, in the same words on every system.
inline constexpr char kNoSoundDevice[] = "no sound device";
inline constexpr char kSoundDeviceLost[] = "the sound device went away";
inline constexpr char kFileNotFound[] = "not found";
inline constexpr char kNotPlayableMp3[] = "not a playable MP3";

// Why `path` cannot be played from disk ("not found", "not a file", "permission denied", or the
// system's own words), or null when it is a regular file that opens for reading. Pipes and
// devices are refused: reading one could block for ever.
const char* mediaFileProblem(const char* path);

class MediaNotices {
public:
    // "kabrino: FILE: WHY, the show runs without it", once per file; an empty file name
    // stands for the sound device: "kabrino: WHY, the show runs silent", once. A system's own
    // `detail` (its error number), when given, follows in brackets.
    void tell(const char* file, const char* why, const char* detail = nullptr);
    void reset() { count_ = 0; }

private:
    static constexpr int kRemembered = 8;
    char told_[kRemembered][kMediaNameSize] = {};
    int count_ = 0;
};
