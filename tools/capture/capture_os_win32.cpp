/*
 * Windows versions of the capture tool's system calls. A stop signal only sets a flag that the run
 * checks between frames; no wait is woken by it.
 */
#include "capture_os.h"

#include <windows.h>

#include <csignal>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <string>

namespace {

volatile std::sig_atomic_t stopSignalCaught = 0;

void onStopSignal(int signal)
{
    stopSignalCaught = signal;
}

} // namespace

unsigned long captureProcessId()
{
    return GetCurrentProcessId();
}

std::FILE* createNewFile(const std::string& path)
{
    // _O_EXCL fails when the file exists, _O_BINARY turns off newline translation, and
    // _O_NOINHERIT keeps the handle out of child processes.
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
        _unlink(path.c_str());
    }
    return file;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason)
{
    // std::rename fails on Windows when `to` exists.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0)
        return true;
    const DWORD code = GetLastError();
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, sizeof text, nullptr);
    reason = text;
    // System messages end in a full stop and a line break, and those are trimmed, so "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    // When the system has no text for the code, the number alone is reported, for example "error
    // 5".
    if (reason.empty())
        reason = "error " + std::to_string(code);
    return false;
}

bool standardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

void ignoreBrokenPipe()
{
    // Windows raises no signal on a broken pipe: the write fails.
}

void catchStopSignals()
{
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGBREAK, onStopSignal);
}

const char* stopSignalName()
{
    switch (stopSignalCaught) {
    case 0:
        return nullptr;
    case SIGINT:
        return "Ctrl-C";
    case SIGBREAK:
        return "Ctrl-Break";
    default:
        // Only SIGINT, SIGTERM and SIGBREAK are given this handler, so any other nonzero value
        // here is SIGTERM.
        return "SIGTERM";
    }
}
