// The demo's command line: --help and --version are answered before any window, display or
// sound device is opened; --fullscreen or --window [WxH] choose how the show is shown; anything
// else given is refused.
#pragma once

#include <string>

#include "app/display_choice.h"

// The project's version, as CMakeLists.txt's project() sets it.
const char* kabrinoVersion();

struct CommandLineAnswer {
    enum class Action { RunShow, Help, Version, Error };
    Action action = Action::RunShow;
    std::string text;  // the help or version text for stdout, or the error line for stderr
    DisplayChoice display;  // RunShow only
};

// Reads argv[1..argc-1] of the demo.
CommandLineAnswer readCommandLine(int argc, const char* const* argv);

// Prints the answer; returns the exit code when the program should end now (0 for help and
// version, 2 for an error), or -1 when the show should start as `display` says.
int answerCommandLine(int argc, const char* const* argv, DisplayChoice& display);
