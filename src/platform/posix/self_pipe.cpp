/*
 * Opens a non-blocking pipe once, writes one byte to wake a poller, and drains every byte after
 * the wake.
 */
#include "platform/posix/self_pipe.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool openSelfPipe(SelfPipe& pipe)
{
    if (pipe.readFd >= 0)
        return true;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    pipe.readFd = ends[0];
    pipe.writeFd = ends[1];
    return true;
}

void markSelfPipe(const SelfPipe& pipe)
{
    if (pipe.writeFd < 0)
        return;
    // write can change errno, and the interrupted code may still read it.
    const int savedErrno = errno;
    const char mark = 'q';
    [[maybe_unused]] const ssize_t ignored = write(pipe.writeFd, &mark, 1);
    errno = savedErrno;
}

void drainSelfPipe(const SelfPipe& pipe)
{
    if (pipe.readFd < 0)
        return;
    char bytes[64];
    while (read(pipe.readFd, bytes, sizeof bytes) > 0) {
    }
}
