#include "platform/web/page_audio.h"

#include <emscripten/emscripten.h>

#include "platform/sound_channel.h"

namespace {

SoundChannel channel;

// clang-format off
// The page cannot look at a file before loading it: a file that fails says so in the console.
EM_JS(void, pagePlaySound, (const char* file), {
    kabrinoPage.playSound(UTF8ToString(file));
});
EM_JS(void, pageHoldSound, (), {
    kabrinoPage.holdSound();
});
EM_JS(void, pageReleaseSound, (), {
    kabrinoPage.releaseSound();
});
EM_JS(void, pageStopSounds, (), {
    kabrinoPage.stopSounds();
});
// clang-format on

}  // namespace

void playPageSound(SoundCue cue)
{
    if (const char* file = channel.take(cue))
        pagePlaySound(file);
}

void holdPageAudio()
{
    pageHoldSound();
}

void releasePageAudio()
{
    pageReleaseSound();
}

void closePageAudio()
{
    pageStopSounds();
    channel.reset();
}
