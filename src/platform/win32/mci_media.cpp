/*
 * Runs every MCI command on the queue's single media thread. Cues, status questions and the final
 * close are each posted as a MediaRequest, and serve handles them in order. Only the media thread
 * touches notices, anythingSent and aliasHoldsSound. The only value that passes back to the caller
 * is the status answer: it is guarded by answerMutex and read by queryMciStatus once waitServed
 * reports that everything posted has been served. queue() creates the queue when it is first used.
 */
#include "platform/win32/mci_media.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/media_notices.h"
#include "platform/win32/media_queue.h"

namespace {

// Touched by the media thread alone.
MediaNotices notices;
// Lets closeAll skip "close all" when nothing was ever sent to MCI.
bool anythingSent = false;
bool aliasHoldsSound = false;  // an open succeeded and nothing closed it since

std::mutex answerMutex;
// -1 means no answer; each status request rewrites it.
long lastAnswer = -1;

int sendToMci(const char* command, char* answer = nullptr, UINT answerSize = 0)
{
    anythingSent = true;
    return static_cast<int>(mciSendStringA(command, answer, answerSize, nullptr));
}

// Says what a failed command means in the words every system uses, with MCI's number after
// them: once for the device, or once per file.
void tellFailure(const char* file, int code)
{
    // waveOutGetNumDevs counts the system's wave output devices; with none, every failure is put
    // down to a missing device.
    const char* why = mciFailureWhy(code, waveOutGetNumDevs() > 0);
    char detail[32];
    std::snprintf(detail, sizeof detail, "MCI error %d", code);
    // A device failure is told with an empty file name, a file failure with the file's name.
    notices.tell(std::strcmp(why, kNoSoundDevice) == 0 ? "" : file, why, detail);
}

void startCue(SoundCue cue)
{
    MciCueCommands commands;
    if (!mciCueCommands(cue, aliasHoldsSound, commands))
        return;
    const char* file = soundCueFile(cue);
    // Asked before the close: a sound that cannot be played leaves what plays.
    if (const char* problem = mediaFileProblem(file)) {
        notices.tell(file, problem);
        return;
    }
    if (commands.close[0] != '\0')
        sendToMci(commands.close);
    // Cleared before the open, so a failed open leaves the alias empty and the next cue sends no
    // close.
    aliasHoldsSound = false;
    int code = sendToMci(commands.open);
    if (code == 0) {
        aliasHoldsSound = true;
        // Play is sent only after a successful open, so the code told below comes from whichever
        // of the two failed.
        code = sendToMci(commands.play);
    }
    if (code != 0)
        tellFailure(file, code);
}

void serve(const MediaRequest& request)
{
    switch (request.kind) {
    case MediaRequest::Kind::cue:
        startCue(request.cue);
        break;
    case MediaRequest::Kind::status: {
        char answer[64] = {};
        // An empty answer is treated as unknown, the same as a failed command; otherwise its
        // leading digits are parsed as milliseconds.
        const bool known = sendToMci(mciStatusCommand(request.status), answer, sizeof answer) == 0 &&
                           answer[0] != '\0';
        // Written under the lock because the asking thread reads it after waitServed returns.
        const std::lock_guard<std::mutex> lock(answerMutex);
        lastAnswer = known ? std::strtol(answer, nullptr, 10) : -1;
        break;
    }
    case MediaRequest::Kind::closeAll:
        if (anythingSent)
            sendToMci(kMciCloseAll);
        // Both flags are cleared, so a cue after the close starts without a close of its own.
        anythingSent = false;
        aliasHoldsSound = false;
        break;
    }
}

MediaRequestQueue& queue()
{
    // A function-local static: the queue exists from the first call, and its thread from the first
    // post.
    static MediaRequestQueue requests(serve);
    return requests;
}

}  // namespace

bool postMciCue(SoundCue cue)
{
    MediaRequest request;
    request.cue = cue;
    // The kind defaults to cue.
    return queue().post(request);
}

long queryMciStatus(MciStatus what, uint32_t waitMs)
{
    MediaRequest request;
    request.kind = MediaRequest::Kind::status;
    request.status = what;
    // Returns -1 when the queue is full or the answer is late; a late answer still overwrites
    // lastAnswer when it arrives.
    if (!queue().post(request) || !queue().waitServed(waitMs))
        return -1;
    const std::lock_guard<std::mutex> lock(answerMutex);
    return lastAnswer;
}

void closeMciMedia()
{
    MediaRequest request;
    request.kind = MediaRequest::Kind::closeAll;
    queue().post(request);
    // The close is queued ahead of the stop, so finish serves it first; if that takes more than
    // two seconds, the thread is left running.
    queue().finish(2000);
}
