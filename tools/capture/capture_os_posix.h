// What only the POSIX build needs of the operating system: waits that a stop signal ends.
#pragma once

#include <poll.h>

// Makes the end of a child process wake waitForFdOrStop(). False when it cannot (then
// waitForFdOrStop must not be used for children).
bool watchChildProcesses();

// Sleeps until `fd` is ready for `events` (fd < 0: until a child process ends) or a stop
// signal has come; may also return early, so callers look again in a loop. False when the
// run is asked to stop. Works whichever thread the signal lands on.
bool waitForFdOrStop(int fd, short events);
