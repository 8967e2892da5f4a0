/*
 * POSIX versions of the capture tool's system calls, plus a wait that a stop signal or the end of
 * a child process breaks. Both signal handlers write a wake byte into one self-pipe.
 * waitForFdOrStop polls the pipe's read end beside the caller's descriptor, so the wait returns
 * whichever thread it runs on. The stop handler also records the signal, which stopSignalName and
 * waitForFdOrStop read.
 */
#include "capture_os.h"
#include "capture_os_posix.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/self_pipe.h"

namespace {

// Zero until a stop signal arrives, then the number of the last one caught; sig_atomic_t so the
// handler may write it.
volatile std::sig_atomic_t stopSignalCaught = 0;
// Marked by the signal handlers, so a wait in poll() wakes up whichever thread the signal was
// delivered to.
SelfPipe wakes;

void onStopSignal(int signal)
{
    stopSignalCaught = signal;
    markSelfPipe(wakes);
}

void onChildSignal(int)
{
    markSelfPipe(wakes);
}

} // namespace

unsigned long captureProcessId()
{
    return static_cast<unsigned long>(getpid());
}

std::FILE* createNewFile(const std::string& path)
{
    // O_EXCL makes creation fail when the path exists, so an existing file is never written over;
    // O_CLOEXEC keeps the descriptor out of any program the tool execs.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // close and unlink may overwrite errno, and the caller should see the fdopen failure.
        const int saved = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = saved;
    }
    return file;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

void ignoreBrokenPipe()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void catchStopSignals()
{
    openSelfPipe(wakes);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onStopSignal;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool watchChildProcesses()
{
    if (!openSelfPipe(wakes))
        return false;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // With SA_NOCLDSTOP, a child that is only stopped or continued raises no SIGCHLD, so only a
    // child's ending wakes the wait.
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    action.sa_handler = onChildSignal;
    return sigaction(SIGCHLD, &action, nullptr) == 0;
}

const char* stopSignalName()
{
    switch (stopSignalCaught) {
    case 0:
        return nullptr;
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

bool waitForFdOrStop(int fd, short events)
{
    // A stop that came before the call returns at once without polling.
    if (stopSignalCaught != 0)
        return false;
    pollfd fds[2] = {{wakes.readFd, POLLIN, 0}, {fd, events, 0}};
    // A wake byte left from before only costs the caller one more look round its loop.
    while (::poll(fds, fd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR) {
    }
    if (fds[0].revents != 0)
        drainSelfPipe(wakes);
    return stopSignalCaught == 0;
}
