// A helper program (ffmpeg) run as a child that never outlives the tool, started through the
// platform's child processes: in its own process group (a Ctrl-C reaches only the tool, which
// decides), killed with that group when the tool gives it up, and told by the kernel to die
// should the tool itself be killed.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// Starts `program` (looked up on PATH) with `arguments`; its standard input from `inputFd`
// (or /dev/null when negative), standard output to /dev/null, standard error to `logFd`.
// False with a reason when it cannot start (missing: "PROGRAM not found on PATH").
bool startChild(const std::string& program, const std::vector<std::string>& arguments, int inputFd,
                int logFd, pid_t& pid, std::string& error);

enum class ChildEnd { Succeeded, Failed, Stopped };

// Waits for the child to end. Failed: `how` says how it ended. Stopped: a stop signal came
// first; the child is still running (kill it with killChild).
ChildEnd waitForChild(pid_t pid, std::string& how);

// Kills the child's whole process group at once and waits for it to go.
void killChild(pid_t pid);
