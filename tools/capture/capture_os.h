// The few operating-system calls the capture tool needs, one file per system
// (capture_os_posix.cpp, capture_os_win32.cpp); the build picks one.
#pragma once

#include <cstdio>
#include <string>

// This process's id, to keep temporary names of parallel runs apart.
unsigned long captureProcessId();

// Creates `path` for binary writing; fails (null, errno set) when it exists already. The
// file is not inherited by child processes.
std::FILE* createNewFile(const std::string& path);

// Renames `from` to `to`, replacing a file already there. False with a reason.
bool replaceFile(const std::string& from, const std::string& to, std::string& reason);

// True when standard error is a terminal (the progress line redraws itself there).
bool standardErrorIsTerminal();

// A reader that goes away (ffmpeg, a closed pipe) gives an error to report, not a signal.
void ignoreBrokenPipe();

// From now on SIGINT, SIGTERM and SIGHUP (on Windows Ctrl-C and Ctrl-Break) do not end the
// process: they ask the run to stop, so it can clean up and say what it left.
void catchStopSignals();

// The signal that asked the run to stop ("SIGINT", ...), or null while none has.
const char* stopSignalName();
