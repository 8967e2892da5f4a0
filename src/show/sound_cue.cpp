/*
 * Maps each sound cue to its file and log name through one table indexed by the enum's value.
 */
#include "show/sound_cue.h"

namespace {

struct CueText {
    const char* file;
    const char* name;
};

// In the enum's order.
constexpr CueText kCueTexts[] = {
    {nullptr, "none"},
    {"rubberduckie.mp3", "song"},
    {"tubdrain.mp3", "drain"},
};

const CueText& textOf(SoundCue cue)
{
    const auto index = static_cast<unsigned>(cue);
    // A value past the table's end falls back to the none entry: a null file and the name "none".
    return kCueTexts[index < sizeof kCueTexts / sizeof kCueTexts[0] ? index : 0];
}

}  // namespace

const char* soundCueFile(SoundCue cue)
{
    return textOf(cue).file;
}

const char* soundCueName(SoundCue cue)
{
    return textOf(cue).name;
}
