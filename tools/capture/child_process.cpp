#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "capture_os_posix.h"

extern char** environ;

namespace {

// The first executable regular file called `program` in PATH's folders, or "".
std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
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

// Between fork and exec only async-signal-safe calls: the tool has other threads.
[[noreturn]] void becomeChild(const char* file, char* const* argv, int inputFd, int logFd,
                              pid_t parent, int reportFd)
{
    ::setpgid(0, 0);
    // Killed with the tool, even by SIGKILL; the tool may be gone already.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
    struct sigaction defaults {};
    sigemptyset(&defaults.sa_mask);
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    const int input = inputFd >= 0 ? inputFd : ::open("/dev/null", O_RDONLY);
    const int output = ::open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0
        || ::dup2(logFd, 2) < 0) {
        const int code = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &code, sizeof code);
        ::_exit(127);
    }
    ::execve(file, argv, environ);
    const int code = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &code, sizeof code);
    ::_exit(127);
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
    if (!watchChildProcesses()) {
        error = "cannot watch child processes: " + std::string(std::strerror(errno));
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot start " + program + ": " + std::strerror(errno);
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        error = "cannot start " + program + ": " + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0)
        becomeChild(file.c_str(), argv.data(), inputFd, logFd, parent, report[1]);
    // Also here, so the group exists before anything is sent to it.
    ::setpgid(child, child);
    ::close(report[1]);
    int code = 0;
    ssize_t got;
    while ((got = ::read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        int status;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        error = "cannot start " + program + ": " + std::strerror(code);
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
    how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                            : "killed by signal " + std::to_string(WTERMSIG(status));
    return ChildEnd::Failed;
}

void killChild(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
