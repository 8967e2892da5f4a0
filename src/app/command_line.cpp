// The demo's command line: the usage, the version and the refusal of anything else.
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#ifndef KABRINO_VERSION
#error "the build defines KABRINO_VERSION from project()"
#endif

namespace {

constexpr const char* kUsage =
    "usage: kabrino [--help | --version]\n"
    "A self-running real-time OpenGL demo: a bath tub, rubber ducks, music and a scroll text.\n"
    "Without options it asks \"Full Screen?\" and runs the show, about four minutes.\n"
    "Esc, F2, a left click or closing the window end it.\n"
    "Music: rubberduckie.mp3 and tubdrain.mp3 from the working directory, else the installed ones.\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "      --version  print the version and exit\n";

}  // namespace

const char* kabrinoVersion()
{
    return KABRINO_VERSION;
}

CommandLineAnswer readCommandLine(int argc, const char* const* argv)
{
    using Action = CommandLineAnswer::Action;
    // The first argument decides; help and version take nothing after them.
    if (argc < 2)
        return {};
    const std::string_view arg = argv[1];
    const bool alone = argc == 2;
    if ((arg == "--help" || arg == "-h") && alone)
        return {Action::Help, kUsage};
    if (arg == "--version" && alone)
        return {Action::Version, std::string("kabrino ") + kabrinoVersion() + "\n"};
    std::string error;
    if (arg == "--help" || arg == "-h" || arg == "--version")
        error = "kabrino: " + std::string(arg) + " takes nothing after it";
    else if (arg.starts_with("-"))
        error = "kabrino: unknown option '" + std::string(arg) + "'";
    else
        error = "kabrino: unexpected argument '" + std::string(arg) + "': the demo takes no files";
    return {Action::Error, error + " (see kabrino --help)\n"};
}

int answerCommandLine(int argc, const char* const* argv)
{
    const CommandLineAnswer answer = readCommandLine(argc, argv);
    switch (answer.action) {
    case CommandLineAnswer::Action::RunShow:
        return -1;
    case CommandLineAnswer::Action::Help:
    case CommandLineAnswer::Action::Version:
        std::fputs(answer.text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLineAnswer::Action::Error:
        std::fputs(answer.text.c_str(), stderr);
        return 2;
    }
    return 2;
}
