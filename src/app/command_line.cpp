// The demo's command line: the usage, the version, the way the show is shown and the refusal
// of anything else.
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#ifndef KABRINO_VERSION
#error "the build defines KABRINO_VERSION from project()"
#endif

namespace {

// The text for --help; readCommandLine hands it back and answerCommandLine prints it to stdout.
constexpr const char* kUsage =
    "usage: kabrino [--fullscreen | --window [WxH]]\n"
    "       kabrino --help | --version\n"
    "A self-running real-time OpenGL demo: a bath tub, rubber ducks, music and a scroll text.\n"
    "Without options it asks \"Full Screen?\" and runs the show, about four minutes.\n"
    "Esc, F2, a left click or closing the window end it.\n"
    "Music: rubberduckie.mp3 and tubdrain.mp3 from the working directory, else the installed ones.\n"
    "\n"
    "      --fullscreen  no question: full screen at the desktop's own size, without a display\n"
    "                    mode change; the view widened or narrowed to the screen's shape\n"
    "      --window [WxH]\n"
    "                    no question: a window of W x H pixels (1024x768 when not given) that\n"
    "                    may be resized; the view follows its shape\n"
    "  -h, --help        print this text and exit\n"
    "      --version     print the version and exit\n";

// Followed by the rejected text in quotes, as in "--window takes ... as in 1280x720, not '800'".
constexpr const char* kSizeNeeded = "--window takes WIDTHxHEIGHT in pixels, each 1..16384, as in 1280x720";

// A side of a size: digits only, no leading zero, 1..kLargestWindowSide.
bool readSide(std::string_view text, int& side)
{
    // Five digits at most means the value cannot overflow an int, since 99999 is the largest
    // reachable. A leading zero refuses "0800", and "0" as well.
    if (text.empty() || text.size() > 5 || text[0] == '0')
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        // "1280" builds up as 1, 12, 128, 1280.
        value = value * 10 + (c - '0');
    }
    // "16385" passes the digit checks but is refused here. On every failure `side` keeps its old
    // value.
    if (value > kLargestWindowSide)
        return false;
    side = value;
    return true;
}

bool readSize(std::string_view text, int& width, int& height)
{
    // Splits at the first 'x'. "1280x720" gives "1280" and "720"; "1280X720" has no 'x' and fails;
    // "1x2x3" leaves "2x3" as the height, which readSide refuses.
    const size_t cross = text.find('x');
    return cross != std::string_view::npos && readSide(text.substr(0, cross), width) &&
           readSide(text.substr(cross + 1), height);
}

CommandLineAnswer refuse(const std::string& error)
{
    // Prefixed with the program's name. The display part stays at its defaults, since an error
    // never starts the show.
    return {CommandLineAnswer::Action::Error, "kabrino: " + error + " (see kabrino --help)\n", {}};
}

// The options after the first one decided it is no --help or --version.
CommandLineAnswer readDisplayOptions(int argc, const char* const* argv)
{
    using Kind = DisplayChoice::Kind;
    CommandLineAnswer answer;
    // Starts again at argv[1], because readCommandLine only ruled out help and version there.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Accepts "--window" alone or "--window=WxH"; "--windowed" matches neither and ends up as
        // an unknown option.
        const bool window = arg == "--window" || arg.starts_with("--window=");
        if (arg == "--fullscreen" || window) {
            const Kind kind = window ? Kind::window : Kind::fullScreen;
            // The kind starts as ask, so the first display option is taken; the same one again, or
            // the other one, is refused.
            if (answer.display.kind == kind)
                return refuse(std::string(window ? "--window" : "--fullscreen") + " given twice");
            if (answer.display.kind != Kind::ask)
                return refuse("--fullscreen and --window cannot be used together");
            answer.display.kind = kind;
            if (!window)
                continue;
            // The size is the option's own value, or the next argument unless that is an option.
            std::string_view size;
            bool sizeGiven = false;
            // Longer than "--window" can only mean the "--window=" form, so the value starts after
            // the '=': "--window=800x600" gives "800x600". "--window=" alone leaves an empty size,
            // which readSide refuses.
            if (arg.size() > 8) {
                size = arg.substr(9);
                sizeGiven = true;
            } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("-")) {
                size = argv[++i];
                sizeGiven = true;
            }
            if (sizeGiven && !readSize(size, answer.display.width, answer.display.height))
                return refuse(std::string(kSizeNeeded) + ", not '" + std::string(size) + "'");
        } else if (arg == "--help" || arg == "-h" || arg == "--version") {
            // Help or version after a display option is refused; they count only as the sole
            // argv[1].
            return refuse(std::string(arg) + " goes alone");
        } else if (arg.starts_with("--fullscreen=")) {
            return refuse("--fullscreen takes no value");
        } else if (arg.starts_with("-")) {
            return refuse("unknown option '" + std::string(arg) + "'");
        } else {
            return refuse("unexpected argument '" + std::string(arg) + "': the demo takes no files");
        }
    }
    return answer;
}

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
    // Only argv[1] is checked for help or version here; a later one is caught in
    // readDisplayOptions.
    const std::string_view arg = argv[1];
    const bool alone = argc == 2;
    if ((arg == "--help" || arg == "-h") && alone)
        return {Action::Help, kUsage, {}};
    if (arg == "--version" && alone)
        return {Action::Version, std::string("kabrino ") + kabrinoVersion() + "\n", {}};
    // For example, "kabrino --help --window" is refused rather than printing help.
    if (arg == "--help" || arg == "-h" || arg == "--version")
        return refuse(std::string(arg) + " takes nothing after it");
    return readDisplayOptions(argc, argv);
}

int answerCommandLine(int argc, const char* const* argv, DisplayChoice& display)
{
    const CommandLineAnswer answer = readCommandLine(argc, argv);
    switch (answer.action) {
    case CommandLineAnswer::Action::RunShow:
        display = answer.display;
        // -1 tells main to go on and open the platform and run the show.
        return -1;
    case CommandLineAnswer::Action::Help:
    case CommandLineAnswer::Action::Version:
        std::fputs(answer.text.c_str(), stdout);
        // A failed flush exits with 1, so help or version that could not be written is not
        // reported as success.
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLineAnswer::Action::Error:
        std::fputs(answer.text.c_str(), stderr);
        return 2;
    }
    // Reached only if the action held a value outside its four; it exits as an error.
    return 2;
}
