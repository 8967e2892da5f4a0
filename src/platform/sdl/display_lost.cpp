#include "platform/sdl/display_lost.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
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

// Whether the local X server still takes connections: a socket and a connect, both safe in a
// signal handler.
bool serverGone()
{
    if (displaySocket[0] == '\0')
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, displaySocket, sizeof address.sun_path);
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    ::close(fd);
    return refused;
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
