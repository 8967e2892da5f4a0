// The show's media commands, played by the system's media control interface (WinMM's
// mciSendStringA) under the media layer's rule, all from one thread of their own: MCI knows an
// alias only on the thread that opened it, and a command can keep MCI busy for a long time.
// Errors are not the show's concern: each sound that cannot be played is named once on standard
// error and the show goes on without it.
#pragma once

#include <cstdint>

// The show's media handler on Windows: queues the command and returns at once
// (0, or 1 when the queue is full).
int mciMediaCommand(const char* command);

// Waits until the commands sent so far have reached MCI; false after `waitMs` (tests).
bool waitForMciMedia(uint32_t waitMs);

// Asks MCI on the media thread (for example "status mympg position") after the commands sent so
// far; the answer's text, or "" on an error. Blocks the caller up to `waitMs` (tests).
bool queryMciMedia(const char* query, char* answer, uint32_t answerSize, uint32_t waitMs);

// Closes whatever the commands opened and ends the media thread (waits at most two seconds).
void closeMciMedia();
