// A pipe that a signal handler writes a byte into, so that a thread waiting in poll() wakes up
// whichever thread the signal landed on. The demo's quit signals and the capture tool's stop
// signals both wake their waits through one.
#pragma once

struct SelfPipe {
    int readFd = -1;   // polled for POLLIN; -1 until opened
    int writeFd = -1;
};

// Opens it (non-blocking, not inherited by child processes) unless it is open already; false
// when the system gives no pipe.
bool openSelfPipe(SelfPipe& pipe);

// Makes it readable. Safe in a signal handler: keeps errno, and a full pipe is readable already.
void markSelfPipe(const SelfPipe& pipe);

// Takes every byte out, so the next wait sleeps until the next mark.
void drainSelfPipe(const SelfPipe& pipe);
