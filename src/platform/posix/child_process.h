// A child process that never outlives the thread that started it: the kernel kills it should
// that thread, or the whole program, end first, even by SIGKILL. The demo's message boxes and
// the capture tool's encoder are both started through it. Safe to call while other threads
// run: between fork and exec the child makes only async-signal-safe calls.
#pragma once

#include <sys/types.h>

struct ChildLaunch {
    const char* file = nullptr;           // the program's path (no PATH look-up)
    char* const* arguments = nullptr;     // argv, ending in null
    char* const* environment = nullptr;   // null: this program's own
    // Its standard streams: each a descriptor above 2, or -1 for /dev/null (input, output)
    // and for this program's own standard error (errors).
    int input = -1;
    int output = -1;
    int errors = -1;
    // In a process group of its own, so a Ctrl-C on the terminal reaches only this program,
    // which decides; killChildGroup then ends it with everything it started.
    bool ownGroup = false;
};

// Starts it with the default signal handlers and no signal blocked. Its process id, or -1
// with errno saying why it could not start (the program missing or not executable included).
pid_t startChildProcess(const ChildLaunch& launch);

// Kills the child (and its group, when it has one of its own) at once and waits for it to go.
void killChildProcess(pid_t pid, bool ownGroup);
