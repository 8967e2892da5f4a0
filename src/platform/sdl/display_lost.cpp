#include "platform/sdl/display_lost.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The local display's socket, found once while it is safe to look ("" for a remote one).
char displaySocket[sizeof(sockaddr_un::sun_path)] = "";
char displayName[64] = "";
struct sigaction earlierSegv;

void say(const char* text)
{
    // Only what is safe wherever the lost connection is met: write(2) and _exit.
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

[[noreturn]] void endForGoneDisplay()
{
    say("kabrino: the display ");
    say(displayName);
    say(" went away (its X server ended or the connection broke); the demo ends\n");
    _exit(1);
}

// Xlib ends the process when this returns, so it never does. SDL loads the same libX11, so
// this reaches SDL's connection too. Nothing is left to restore on a display that is gone.
int displayGone(Display*)
{
    endForGoneDisplay();
}

// One try at the local X server: 1 when it answers a connection setup, 0 when it is gone
// (nothing listens, or it hangs up), -1 when it neither answers nor hangs up within a second.
// Only socket calls, poll and read, all safe in a signal handler.
int serverAnswers()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, displaySocket, sizeof address.sun_path);
    int answer = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // A server that is shutting down still accepts for a moment, but answers no setup:
        // little-endian, protocol 11.0, no authorisation. Any answer, a refusal included,
        // is a live server.
        const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // send, not write: a server that hung up must not raise SIGPIPE here.
        if (::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof setup)) {
            pollfd reply{fd, POLLIN, 0};
            const int ready = ::poll(&reply, 1, 1000);
            unsigned char status = 0;
            if (ready == 0)
                answer = -1;
            else if (ready > 0)
                answer = ::read(fd, &status, 1) == 1 ? 1 : 0;
            else
                answer = -1;
        }
    }
    ::close(fd);
    return answer;
}

// Whether the local X server is gone, given a few seconds to say it is not.
bool serverGone()
{
    if (displaySocket[0] == '\0')
        return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int answer = serverAnswers();
        if (answer >= 0)
            return answer == 0;
    }
    return true;
}

// Mesa's GLX, met with a connection that broke under it (while the render thread makes its
// context), can fault before Xlib notices. Only when the server is really gone is that the
// display going away; any other fault goes on to the handler that was there before.
void faulted(int)
{
    if (serverGone())
        endForGoneDisplay();
    sigaction(SIGSEGV, &earlierSegv, nullptr);
}

void noteDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr)
        return;
    std::snprintf(displayName, sizeof displayName, "%s", name);
    // ":N" or ":N.S", or "unix:N": a server on this machine, behind /tmp/.X11-unix/XN.
    const char* colon = std::strchr(name, ':');
    if (colon == nullptr || !(colon == name || std::strncmp(name, "unix:", 5) == 0))
        return;
    char* end = nullptr;
    const long number = std::strtol(colon + 1, &end, 10);
    if (end == colon + 1 || number < 0)
        return;
    std::snprintf(displaySocket, sizeof displaySocket, "/tmp/.X11-unix/X%ld", number);
}

} // namespace

void endWhenDisplayGoes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    noteDisplay();
    XSetIOErrorHandler(displayGone);
    struct sigaction action{};
    action.sa_handler = faulted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    sigaction(SIGSEGV, &action, &earlierSegv);
}
