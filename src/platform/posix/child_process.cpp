#include "platform/posix/child_process.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

[[noreturn]] void failChild(int reportFd)
{
    const int code = errno;
    [[maybe_unused]] const ssize_t ignored = write(reportFd, &code, sizeof code);
    _exit(127);
}

// Between fork and exec only async-signal-safe calls: the parent may run other threads.
[[noreturn]] void becomeChild(const ChildLaunch& launch, pid_t parent, int reportFd)
{
    if (launch.ownGroup)
        setpgid(0, 0);
    // Dies with the thread that started it; that may be gone already.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    struct sigaction defaults {};
    sigemptyset(&defaults.sa_mask);
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGIO})
        sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const int input = launch.input >= 0 ? launch.input : open("/dev/null", O_RDONLY);
    const int output = launch.output >= 0 ? launch.output : open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        (launch.errors >= 0 && dup2(launch.errors, STDERR_FILENO) < 0))
        failChild(reportFd);
    execve(launch.file, launch.arguments, launch.environment != nullptr ? launch.environment : environ);
    failChild(reportFd);
}

}  // namespace

pid_t startChildProcess(const ChildLaunch& launch)
{
    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        const int code = errno;
        close(report[0]);
        close(report[1]);
        errno = code;
        return -1;
    }
    if (child == 0)
        becomeChild(launch, parent, report[1]);
    // Also here, so the group exists before anything is sent to it.
    if (launch.ownGroup)
        setpgid(child, child);
    close(report[1]);
    int code = 0;
    ssize_t got;
    while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        errno = code;
        return -1;
    }
    return child;
}

void killChildProcess(pid_t pid, bool ownGroup)
{
    if (pid <= 0)
        return;
    if (ownGroup)
        kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}
