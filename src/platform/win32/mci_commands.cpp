#include "platform/win32/mci_commands.h"

#include <cstdio>

namespace {

// The one alias the show's sounds take turns under.
constexpr const char* kAlias = "mympg";

}  // namespace

bool mciCueCommands(SoundCue cue, bool aliasHoldsSound, MciCueCommands& commands)
{
    const char* file = soundCueFile(cue);
    if (file == nullptr)
        return false;
    commands = MciCueCommands{};
    if (aliasHoldsSound)
        std::snprintf(commands.close, sizeof commands.close, "close %s", kAlias);
    std::snprintf(commands.open, sizeof commands.open, "open \"%s\" alias %s", file, kAlias);
    std::snprintf(commands.play, sizeof commands.play, "play %s", kAlias);
    return true;
}

const char* mciStatusCommand(MciStatus what)
{
    return what == MciStatus::length ? "status mympg length" : "status mympg position";
}
