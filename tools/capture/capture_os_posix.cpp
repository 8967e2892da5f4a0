#include "capture_os.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

unsigned long captureProcessId()
{
    return static_cast<unsigned long>(getpid());
}

std::FILE* createNewFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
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
