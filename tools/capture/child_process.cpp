/*
 * The POSIX side of running a helper program. startChild finds the program on PATH, makes child
 * endings wake the capture tool's stop-aware wait, and launches it in its own process group with
 * the given input and error descriptors. waitForChild checks for the exit without blocking and
 * sleeps in waitForFdOrStop between checks, so a stop signal ends the wait while the child still
 * runs; killChild then removes it.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "capture_os_posix.h"
#include "platform/posix/child_process.h"

namespace {

// The first executable regular file called `program` in PATH's folders, or "".
std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to /usr/bin:/bin. An empty entry means the working directory, and
    // the <= test in the loop reaches the empty entry after a trailing colon, as in "/bin:".
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        struct stat info;
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

} // namespace

bool startChild(const std::string& program, const std::vector<std::string>& arguments, int inputFd,
                int logFd, pid_t& pid, std::string& error)
{
    pid = -1;
    const std::string file = findOnPath(program);
    if (file.empty()) {
        error = program + " not found on PATH";
        return false;
    }
    // The child watch is set up before the launch, so a child that ends at once still wakes
    // waitForChild.
    if (!watchChildProcesses()) {
        error = "cannot watch child processes: " + std::string(std::strerror(errno));
        return false;
    }
    std::vector<char*> argv;
    // argv[0] is the name as given, not the path found; these pointers stay valid only while
    // program and arguments live.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ChildLaunch launch;
    launch.file = file.c_str();
    launch.arguments = argv.data();
    launch.input = inputFd;
    launch.errors = logFd;
    launch.ownGroup = true;
    const pid_t child = startChildProcess(launch);
    if (child < 0) {
        error = "cannot start " + program + ": " + std::strerror(errno);
        return false;
    }
    pid = child;
    return true;
}

ChildEnd waitForChild(pid_t pid, std::string& how)
{
    int status = 0;
    for (;;) {
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid)
            break;
        // A result of 0 from WNOHANG means the child is still running; a call interrupted by a
        // signal is tried again.
        if (result < 0 && errno != EINTR) {
            how = std::string("lost track of it: ") + std::strerror(errno);
            return ChildEnd::Failed;
        }
        if (!waitForFdOrStop(-1, 0)) {
            how = "stopped";
            return ChildEnd::Stopped;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ChildEnd::Succeeded;
    // For example, "exit status 1", or "killed by signal 9" for a child ended by a signal.
    how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                            : "killed by signal " + std::to_string(WTERMSIG(status));
    return ChildEnd::Failed;
}

void killChild(pid_t pid)
{
    killChildProcess(pid, true);
}
