#include "platform/win32/mci_media.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/media_notices.h"
#include "platform/win32/media_queue.h"

namespace {

// Touched by the media thread alone.
MediaNotices notices;
bool anythingSent = false;
bool aliasHoldsSound = false;  // an open succeeded and nothing closed it since

std::mutex answerMutex;
long lastAnswer = -1;

int sendToMci(const char* command, char* answer = nullptr, UINT answerSize = 0)
{
    anythingSent = true;
    return static_cast<int>(mciSendStringA(command, answer, answerSize, nullptr));
}

// Names the file a failed command was about, with MCI's own words, once per file.
void tellFailure(const char* file, int code)
{
    char reason[200] = {};
    if (!mciGetErrorStringA(static_cast<MCIERROR>(code), reason, sizeof reason))
        std::snprintf(reason, sizeof reason, "media error");
    char why[256];
    std::snprintf(why, sizeof why, "%s (MCI error %d)", reason, code);
    notices.tell(file, why);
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
    aliasHoldsSound = false;
    int code = sendToMci(commands.open);
    if (code == 0) {
        aliasHoldsSound = true;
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
        const bool known = sendToMci(mciStatusCommand(request.status), answer, sizeof answer) == 0 &&
                           answer[0] != '\0';
        const std::lock_guard<std::mutex> lock(answerMutex);
        lastAnswer = known ? std::strtol(answer, nullptr, 10) : -1;
        break;
    }
    case MediaRequest::Kind::closeAll:
        if (anythingSent)
            sendToMci(kMciCloseAll);
        anythingSent = false;
        aliasHoldsSound = false;
        break;
    }
}

MediaRequestQueue& queue()
{
    static MediaRequestQueue requests(serve);
    return requests;
}

}  // namespace

bool postMciCue(SoundCue cue)
{
    MediaRequest request;
    request.cue = cue;
    return queue().post(request);
}

long queryMciStatus(MciStatus what, uint32_t waitMs)
{
    MediaRequest request;
    request.kind = MediaRequest::Kind::status;
    request.status = what;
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
    queue().finish(2000);
}
