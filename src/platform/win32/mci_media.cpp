#include "platform/win32/mci_media.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <mutex>

#include "platform/media_alias_table.h"
#include "platform/media_command.h"

namespace {

std::mutex mutex;
MediaAliasTable aliases;
bool anythingSent = false;
bool silenceTold = false;

int sendToMci(const char* command)
{
    anythingSent = true;
    return static_cast<int>(mciSendStringA(command, nullptr, 0, nullptr));
}

void tellSilence(const char* command, int code)
{
    MediaCommand parsed;
    const char* file = "music";
    if (parseMediaCommand(command, parsed))
        file = parsed.verb == MediaVerb::Open ? parsed.file : aliases.fileOf(parsed.alias);
    char reason[256] = {};
    if (!mciGetErrorStringA(static_cast<MCIERROR>(code), reason, sizeof reason))
        std::snprintf(reason, sizeof reason, "media error %d", code);
    std::fprintf(stderr, "kabrino: %s: %s (MCI error %d); the show runs silent\n",
                 file[0] != '\0' ? file : "music", reason, code);
    std::fflush(stderr);
}

}  // namespace

int mciMediaCommand(const char* command)
{
    // Start-up plays from the main thread, the timeline from the render thread.
    const std::lock_guard<std::mutex> lock(mutex);
    const int code = aliases.forward(command, sendToMci);
    if (code != 0 && !silenceTold) {
        silenceTold = true;
        tellSilence(command, code);
    }
    return code;
}

void closeMciMedia()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (anythingSent)
        aliases.forward("close all", sendToMci);
    anythingSent = false;
}
