#include "platform/sdl/box_process.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/child_process.h"

extern char** environ;

namespace {

// Holds the process id of the program a box process serves.
constexpr const char* kBoxVariable = "KABRINO_MESSAGE_BOX";
constexpr int kRequestFd = STDIN_FILENO;
constexpr int kReplyFd = STDOUT_FILENO;

bool readAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool readText(int fd, std::string& text)
{
    uint32_t size = 0;
    if (!readAll(fd, &size, sizeof size) || size > (1u << 24))
        return false;
    text.resize(size);
    return size == 0 || readAll(fd, &text[0], size);
}

bool writeText(int fd, const char* text)
{
    const uint32_t size = static_cast<uint32_t>(std::strlen(text));
    return writeAll(fd, &size, sizeof size) && writeAll(fd, text, size);
}

// --- the box process ---

pid_t boxPid = 0;

// SIGIO on the request pipe: once the program has closed its end, the box goes.
void exitWhenRequestCloses(int)
{
    pollfd request{kRequestFd, POLLIN, 0};
    if (poll(&request, 1, 0) > 0 && (request.revents & (POLLHUP | POLLERR)) != 0)
        _exit(1);
}

// In the child SDL forks to draw the box (this process has one thread, so this is safe there):
// it dies with this process.
void drawerStarted()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxPid)
        _exit(1);
}

[[noreturn]] void runBoxProcess(pid_t program)
{
    // The spawning thread's end ends this process; so does an end that came before this line.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != program)
        _exit(1);
    boxPid = getpid();

    struct sigaction closed;
    std::memset(&closed, 0, sizeof closed);
    closed.sa_handler = exitWhenRequestCloses;
    closed.sa_flags = SA_RESTART;
    sigemptyset(&closed.sa_mask);
    sigaction(SIGIO, &closed, nullptr);
    fcntl(kRequestFd, F_SETOWN, boxPid);
    fcntl(kRequestFd, F_SETFL, fcntl(kRequestFd, F_GETFL) | O_ASYNC);
    exitWhenRequestCloses(SIGIO);  // closed before the signal was armed

    int32_t kind = 0;
    std::string caption;
    std::string text;
    if (!readAll(kRequestFd, &kind, sizeof kind) || !readText(kRequestFd, caption) ||
        !readText(kRequestFd, text))
        _exit(1);

    SDL_MessageBoxButtonData yesNo[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(BoxAnswer::yes), "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(BoxAnswer::no), "No"},
    };
    SDL_MessageBoxButtonData ok[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         static_cast<int>(BoxAnswer::ok), "OK"},
    };
    const bool yesOrNo = kind == static_cast<int32_t>(BoxButtons::yesNo);
    SDL_MessageBoxData box;
    SDL_zero(box);
    box.flags = (yesOrNo ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR) |
                SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.buttons = yesOrNo ? yesNo : ok;
    box.numbuttons = yesOrNo ? 2 : 1;

    pthread_atfork(nullptr, nullptr, drawerStarted);
    const int32_t showing = kBoxShowing;
    writeAll(kReplyFd, &showing, sizeof showing);
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer < 0)
        answer = 0;
    const int32_t reply = answer;
    writeAll(kReplyFd, &reply, sizeof reply);
    _exit(0);
}

// Moves a descriptor to 3 or above, so the child's dup2 onto 0 and 1 cannot clash.
int aboveStandardStreams(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

}  // namespace

void runBoxProcessIfAsked()
{
    const char* program = std::getenv(kBoxVariable);
    if (program != nullptr)
        runBoxProcess(static_cast<pid_t>(std::atol(program)));
}

BoxProcess startBoxProcess()
{
    BoxProcess box;
    int request[2];
    int reply[2];
    if (pipe2(request, O_CLOEXEC) != 0)
        return box;
    if (pipe2(reply, O_CLOEXEC) != 0) {
        ::close(request[0]);
        ::close(request[1]);
        return box;
    }
    for (int* fd : {&request[0], &request[1], &reply[0], &reply[1]})
        *fd = aboveStandardStreams(*fd);

    // The program's own environment, with the mark.
    const std::string mark = std::string(kBoxVariable) + "=" + std::to_string(getpid());
    const size_t nameLength = std::strlen(kBoxVariable);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, kBoxVariable, nameLength) != 0 || (*entry)[nameLength] != '=')
            environment.push_back(*entry);
    }
    environment.push_back(const_cast<char*>(mark.c_str()));
    environment.push_back(nullptr);
    char* arguments[] = {program_invocation_name, nullptr};

    ChildLaunch launch;
    launch.file = "/proc/self/exe";
    launch.arguments = arguments;
    launch.environment = environment.data();
    launch.input = request[0];
    launch.output = reply[1];
    const pid_t pid = startChildProcess(launch);
    ::close(request[0]);
    ::close(reply[1]);
    if (pid < 0) {
        ::close(request[1]);
        ::close(reply[0]);
        return box;
    }
    box.pid = pid;
    box.request = request[1];
    box.reply = reply[0];
    return box;
}

bool sendBoxRequest(const BoxProcess& box, const char* text, const char* caption, BoxButtons buttons)
{
    if (box.request < 0)
        return false;
    // A box process that is gone must not end the program with SIGPIPE: the signal is held
    // back on this thread while it writes, and one it caused is taken off again.
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const auto kind = static_cast<int32_t>(buttons);
    const bool sent = writeAll(box.request, &kind, sizeof kind) && writeText(box.request, caption) &&
                      writeText(box.request, text);
    if (!sent && errno == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return sent;
}

bool readBoxReply(const BoxProcess& box, int& said)
{
    int32_t reply = 0;
    if (box.reply < 0 || !readAll(box.reply, &reply, sizeof reply))
        return false;
    said = reply;
    return true;
}

void endBoxProcess(BoxProcess& box)
{
    if (box.request >= 0)
        ::close(box.request);
    if (box.reply >= 0)
        ::close(box.reply);
    box.request = -1;
    box.reply = -1;
    if (box.pid <= 0)
        return;
    // Whatever it was doing, it has nothing more to tell; its drawing child goes with it.
    killChildProcess(box.pid, false);
    box.pid = -1;
}
