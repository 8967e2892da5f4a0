#include "platform/win32/mci_media.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/media_command.h"
#include "platform/media_notices.h"
#include "platform/media_queue.h"
#include "platform/media_rule.h"

namespace {

// A query for the tests, told apart from the show's commands by its first character.
constexpr char kQueryMark = '?';

// Touched by the media thread alone.
MediaRule rule;
MediaNotices notices;
bool anythingSent = false;

std::mutex answerMutex;
char lastAnswer[256] = {};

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
    notices.tell(file[0] != '\0' ? file : "music", why);
}

void sendForAlias(const char* command, int slot)
{
    const int code = sendToMci(command);
    if (code != 0)
        tellFailure(rule.fileOf(slot), code);
}

void serve(const char* command)
{
    if (command[0] == kQueryMark) {
        char answer[sizeof lastAnswer] = {};
        if (sendToMci(command + 1, answer, sizeof answer) != 0)
            answer[0] = '\0';
        const std::lock_guard<std::mutex> lock(answerMutex);
        std::memcpy(lastAnswer, answer, sizeof lastAnswer);
        return;
    }
    MediaCommand parsed;
    if (!parseMediaCommand(command, parsed)) {
        // Not one of ours: MCI is the judge.
        const int code = sendToMci(command);
        if (code != 0)
            tellFailure("music", code);
        return;
    }
    const MediaDecision decision = rule.take(parsed, mediaFileProblem);
    char extra[kMediaNameSize + 32];
    switch (decision.step) {
    case MediaStep::Reopen:
        // MCI refuses a second open under an alias in use.
        std::snprintf(extra, sizeof extra, "close %s", parsed.alias);
        sendToMci(extra);
        sendForAlias(command, decision.slot);
        break;
    case MediaStep::Open:
        sendForAlias(command, decision.slot);
        break;
    case MediaStep::Play:
        // MCI would go on from where it stopped; the rule says from the beginning.
        if (decision.again) {
            std::snprintf(extra, sizeof extra, "seek %s to start", parsed.alias);
            sendToMci(extra);
        }
        sendForAlias(command, decision.slot);
        break;
    case MediaStep::Stop:
        sendForAlias(command, decision.slot);
        break;
    case MediaStep::Close:
        sendToMci(command);
        break;
    case MediaStep::CloseAll:
        if (anythingSent)
            sendToMci("close all");
        anythingSent = false;
        break;
    case MediaStep::Missing:
        notices.tell(parsed.file, decision.problem);
        break;
    case MediaStep::NoFreeAlias:
        notices.tell(parsed.file, "too many sounds at once");
        break;
    case MediaStep::UnknownAlias:
    case MediaStep::Nothing:
        break;
    }
}

MediaCommandQueue& queue()
{
    static MediaCommandQueue commands(serve);
    return commands;
}

}  // namespace

int mciMediaCommand(const char* command)
{
    return queue().post(command) ? 0 : 1;
}

bool waitForMciMedia(uint32_t waitMs)
{
    return queue().waitServed(waitMs);
}

bool queryMciMedia(const char* query, char* answer, uint32_t answerSize, uint32_t waitMs)
{
    char marked[MediaCommandQueue::kCommandSize];
    std::snprintf(marked, sizeof marked, "%c%s", kQueryMark, query);
    if (answerSize == 0 || !queue().post(marked) || !queue().waitServed(waitMs))
        return false;
    const std::lock_guard<std::mutex> lock(answerMutex);
    std::snprintf(answer, answerSize, "%s", lastAnswer);
    return true;
}

void closeMciMedia()
{
    queue().post("close all");
    queue().finish(2000);
}
