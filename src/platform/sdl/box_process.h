// Message boxes in a process of their own. SDL's X11 box forks a child to draw it, which is
// unsafe from a program already running threads (the child may inherit a lock some other
// thread held). So each box is drawn by a fresh process spawned from the program's own file,
// marked by an environment variable: it reads the box's text, caption and buttons from its
// standard input (a pipe), shows the box, and writes its answer to its standard output (a
// pipe). It never outlives the program: it dies with the thread that spawned it, and it ends
// as soon as the program closes its request pipe.
#pragma once

#include <sys/types.h>

#include "platform/platform.h"

// In a process spawned to show a box: shows it, hands back the answer and ends the process.
// Returns at once in any other process.
void runBoxProcessIfAsked();

struct BoxProcess {
    pid_t pid = -1;    // -1: none
    int request = -1;  // write end of its standard input; closing it closes the box
    int reply = -1;    // read end of its standard output
};

// Starts a box process, which waits for its request. Its lifetime is bound to the calling
// thread: spawn only from a thread that lives as long as the box may be needed.
BoxProcess startBoxProcess();

// Hands the box its text, caption and buttons; false when it is gone.
bool sendBoxRequest(const BoxProcess& box, const char* text, const char* caption, BoxButtons buttons);

// What the box process said: first kBoxShowing once it starts to draw the box, then the
// answer (a BoxAnswer's number; none when no box could be shown).
constexpr int kBoxShowing = -1;
// Reads the next thing the box said into `said`; false once it has ended (or was closed).
bool readBoxReply(const BoxProcess& box, int& said);

// Closes what is left of the request pipe (-1 when closed already) and the reply pipe, and
// waits for the process to end (it does so once its request pipe is closed).
void endBoxProcess(BoxProcess& box);
