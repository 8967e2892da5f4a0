// The signals that ask the program to end: SIGINT and SIGTERM (which SDL turns into a quit
// event) and SIGHUP (the terminal closed), which ends it the same way. A box the program waits
// in cannot see SDL's event, so each such signal also makes a pipe readable that the wait
// watches.
#pragma once

// Installed over SDL's own handlers (call after SDL_Init); SIGHUP only where it is not ignored.
void watchQuitSignals();
// Back to SDL's handlers and SIGHUP's default (call before SDL_Quit).
void unwatchQuitSignals();
// Readable once one of the signals has come (it stays readable); -1 when not watched.
int quitSignalFd();
