#include "platform/win32/mci_commands.h"

#include <cstdio>

#include "platform/media_notices.h"

namespace {

// The one alias the show's sounds take turns under.
constexpr const char* kAlias = "mympg";

// MCI's numbers that blame the device rather than the file (MCIERR_BASE 256 onwards).
constexpr int kDeviceErrors[] = {
    256 + 6,   // MCIERR_HARDWARE
    256 + 10,  // MCIERR_CANNOT_LOAD_DRIVER
    256 + 20,  // MCIERR_DEVICE_NOT_READY
    256 + 22,  // MCIERR_DRIVER
    256 + 50,  // MCIERR_DEVICE_NOT_INSTALLED
};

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

const char* mciFailureWhy(int code, bool haveWaveOutput)
{
    if (!haveWaveOutput)
        return kNoSoundDevice;
    for (const int deviceError : kDeviceErrors)
        if (code == deviceError)
            return kNoSoundDevice;
    return kNotPlayableMp3;
}
