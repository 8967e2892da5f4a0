#include "platform/sdl/quit_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include <unistd.h>

#include "platform/posix/self_pipe.h"

namespace {

SelfPipe signalled;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;
bool hangUpWatched = false;
bool watched = false;

struct sigaction& previousFor(int signal)
{
    return signal == SIGINT ? previousInterrupt : previousTerminate;
}

void install(int signal, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void quitSignalled(int signal)
{
    const int savedErrno = errno;
    markSelfPipe(signalled);
    // Then whatever was there before: SDL's handler, which queues the quit event (and puts
    // itself back in place of this one, so this one is put back after it), or the default end.
    const struct sigaction& previous = previousFor(signal);
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL) {
        install(signal, SIG_DFL);
        raise(signal);
        errno = savedErrno;
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) != 0)
        previous.sa_sigaction(signal, nullptr, nullptr);
    else
        previous.sa_handler(signal);
    install(signal, quitSignalled);
    errno = savedErrno;
}

// The terminal went away: end as a SIGTERM does (the display mode and cursor come back).
void hungUp(int)
{
    const int savedErrno = errno;
    raise(SIGTERM);
    errno = savedErrno;
}

}  // namespace

void watchQuitSignals()
{
    if (watched)
        return;
    if (!openSelfPipe(signalled))
        return;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction& previous = previousFor(signal);
        sigaction(signal, nullptr, &previous);
        if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        install(signal, quitSignalled);
    }
    struct sigaction hangUp;
    sigaction(SIGHUP, nullptr, &hangUp);
    hangUpWatched = (hangUp.sa_flags & SA_SIGINFO) == 0 && hangUp.sa_handler == SIG_DFL;
    if (hangUpWatched)
        install(SIGHUP, hungUp);
    watched = true;
}

void unwatchQuitSignals()
{
    if (!watched)
        return;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction current;
        sigaction(signal, nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == quitSignalled)
            sigaction(signal, &previousFor(signal), nullptr);
    }
    if (hangUpWatched)
        install(SIGHUP, SIG_DFL);
    hangUpWatched = false;
    watched = false;
}

int quitSignalFd()
{
    return signalled.readFd;
}
