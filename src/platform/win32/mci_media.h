// The show's sound cues, played by the system's media control interface (WinMM's
// mciSendStringA), all from one thread of their own: MCI knows an alias only on the thread
// that opened it, and a command can keep MCI busy for a long time. Errors are not the show's
// concern: each sound that cannot be played is named once on standard error and the show goes
// on without it.
#pragma once

#include <cstdint>

#include "platform/win32/mci_commands.h"
#include "show/sound_cue.h"

// Hands the media thread a cue the sound channel let through (a change of sound, never a
// repeat) and returns at once; false when the queue is full.
bool postMciCue(SoundCue cue);

// MCI's status of the sound, asked on the media thread after the cues posted so far (in
// milliseconds); -1 on an error or after `waitMs` (tests).
long queryMciStatus(MciStatus what, uint32_t waitMs);

// Closes whatever the cues opened and ends the media thread (waits at most two seconds).
void closeMciMedia();
