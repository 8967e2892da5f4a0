#include "platform/web/page_audio.h"

#include <emscripten/emscripten.h>

#include "platform/media_command.h"
#include "platform/media_rule.h"

namespace {

MediaRule rule;

// MCI's numbers for the failures the page can tell at once.
constexpr int kUnreadableCommand = 274;
constexpr int kUnknownAlias = 263;

// clang-format off
// A file that cannot be loaded or decoded says so once in the console; the show goes on.
EM_JS(void, pageAudioOpen, (const char* alias, const char* file), {
    kabrinoPage.audioOpen(UTF8ToString(alias), UTF8ToString(file));
});
EM_JS(void, pageAudioPlay, (const char* alias, int again), {
    kabrinoPage.audioPlay(UTF8ToString(alias), again !== 0);
});
EM_JS(void, pageAudioStop, (const char* alias), {
    kabrinoPage.audioStop(UTF8ToString(alias));
});
EM_JS(void, pageAudioClose, (const char* alias), {
    kabrinoPage.audioClose(UTF8ToString(alias));
});
EM_JS(void, pageAudioCloseAll, (), {
    kabrinoPage.audioCloseAll();
});
// clang-format on

}  // namespace

int pageMediaCommand(const char* text)
{
    MediaCommand command;
    if (!parseMediaCommand(text, command))
        return kUnreadableCommand;
    // The page cannot look at a file before loading it: the element tells when it fails.
    const MediaDecision decision = rule.take(command, nullptr);
    const char* alias = decision.slot >= 0 ? command.alias : "";
    switch (decision.step) {
    case MediaStep::Open:
        pageAudioOpen(alias, command.file);
        break;
    case MediaStep::Reopen:
        pageAudioClose(alias);
        pageAudioOpen(alias, command.file);
        break;
    case MediaStep::Play:
        pageAudioPlay(alias, decision.again ? 1 : 0);
        break;
    case MediaStep::Stop:
        pageAudioStop(alias);
        break;
    case MediaStep::Close:
        pageAudioClose(alias);
        break;
    case MediaStep::CloseAll:
        pageAudioCloseAll();
        break;
    case MediaStep::UnknownAlias:
    case MediaStep::NoFreeAlias:
        return kUnknownAlias;
    case MediaStep::Nothing:
    case MediaStep::Missing:
        break;
    }
    return 0;
}

void closePageAudio()
{
    pageAudioCloseAll();
    rule.reset();
}
