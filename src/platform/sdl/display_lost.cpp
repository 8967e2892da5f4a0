#include "platform/sdl/display_lost.h"

#include <cstring>

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

void say(const char* text)
{
    // Only what is safe wherever the lost connection is met: write(2) and _exit.
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Xlib ends the process when this returns, so it never does. SDL loads the same libX11, so
// this reaches SDL's connection too. Nothing is left to restore on a display that is gone.
int displayGone(Display* display)
{
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    say("kabrino: the display ");
    say(name != nullptr ? name : "");
    say(" went away (its X server ended or the connection broke); the demo ends\n");
    _exit(1);
}

} // namespace

void endWhenDisplayGoes()
{
    XSetIOErrorHandler(displayGone);
}
