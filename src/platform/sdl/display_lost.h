// An X server that goes away under the running demo (ended, crashed, its ssh tunnel closed):
// Xlib would print its own words and call exit() from whichever thread met the lost
// connection, running the program's teardown under a render thread that is still drawing.
// Mesa's GLX may even fault on the broken connection before Xlib sees it. Instead the program
// says so in one line of its own and ends at once with exit code 1.
#pragma once

// Once, before SDL opens the display; later calls do nothing.
void endWhenDisplayGoes();
