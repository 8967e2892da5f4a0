// The demo's command line: help and version answer alone; no arguments start the show after
// the question, --fullscreen and --window [WxH] without it; everything else is refused with one
// line naming what was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using Action = CommandLineAnswer::Action;

// Puts the program name in front, as argv[0] would be, and passes the vector's storage as argv
// with its count.
CommandLineAnswer read(std::vector<const char*> args)
{
    args.insert(args.begin(), "kabrino");
    return readCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoArgumentsStartTheShow)
{
    EXPECT_EQ(read({}).action, Action::RunShow);
    // With no options the display choice is left to ask.
    EXPECT_EQ(read({}).display.kind, DisplayChoice::Kind::ask);
    const char* nameOnly[] = {"kabrino"};
    EXPECT_EQ(readCommandLine(1, nameOnly).action, Action::RunShow);
}

TEST(CommandLine, DisplayOptionsChooseHowTheShowIsShown)
{
    using Kind = DisplayChoice::Kind;
    struct Case {
        std::vector<const char*> args;
        Kind kind;
        int width;
        int height;
    };
    // Without a size, both modes use 1024 by 768. The size may follow as the next argument or
    // after "=". The bounds 1 and 16384 are both accepted.
    const Case cases[] = {
        {{"--fullscreen"}, Kind::fullScreen, 1024, 768},
        {{"--window"}, Kind::window, 1024, 768},
        {{"--window", "1280x720"}, Kind::window, 1280, 720},
        {{"--window=1920x1080"}, Kind::window, 1920, 1080},
        {{"--window", "1x1"}, Kind::window, 1, 1},
        {{"--window", "16384x16384"}, Kind::window, 16384, 16384},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = read(c.args);
        // The last argument identifies the case in failure messages.
        ASSERT_EQ(answer.action, Action::RunShow) << c.args.back() << ": " << answer.text;
        EXPECT_EQ(answer.display.kind, c.kind) << c.args.back();
        EXPECT_EQ(answer.display.width, c.width) << c.args.back();
        EXPECT_EQ(answer.display.height, c.height) << c.args.back();
    }
}

TEST(CommandLine, HelpAndVersionAnswer)
{
    struct Case {
        std::vector<const char*> args;
        Action action;
        const char* says;  // text the answer must hold
    };
    // The expected version answer is the program name, the version and a newline.
    const std::string version = std::string("kabrino ") + kabrinoVersion() + "\n";
    const Case cases[] = {
        {{"--help"}, Action::Help, "usage: kabrino [--fullscreen | --window [WxH]]"},
        {{"--help"}, Action::Help, "kabrino --help | --version"},
        {{"-h"}, Action::Help, "--version"},
        {{"--version"}, Action::Version, version.c_str()},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = read(c.args);
        EXPECT_EQ(answer.action, c.action) << c.args[0];
        EXPECT_NE(answer.text.find(c.says), std::string::npos) << c.args[0] << " -> " << answer.text;
    }
    // Exact equality rules out any extra lines around the version.
    EXPECT_EQ(read({"--version"}).text, version) << "one line, the name and the version";
}

TEST(CommandLine, VersionIsTheProjects)
{
    const std::string v = kabrinoVersion();
    ASSERT_FALSE(v.empty());
    // Dotted numbers, as project() takes them.
    EXPECT_EQ(v.find_first_not_of("0123456789."), std::string::npos) << v;
    EXPECT_NE(v.find('.'), std::string::npos) << v;
}

TEST(CommandLine, AnythingElseIsRefusedWithOneLine)
{
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Sizes are parsed strictly: a lowercase x between two numbers, each 1 to 16384, with no sign,
    // spaces, leading zero or third part. Oversized numbers are refused rather than wrapping. A
    // size after --fullscreen counts as a stray argument, and help and version tolerate nothing
    // else on the line.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-v"}, "unknown option '-v'"},
        {{"--help=1"}, "unknown option '--help=1'"},
        {{"-"}, "unknown option '-'"},
        {{"show.mp3"}, "unexpected argument 'show.mp3'"},
        {{""}, "unexpected argument ''"},
        {{"--version", "--help"}, "--version takes nothing after it"},
        {{"--help", "x"}, "--help takes nothing after it"},
        {{"-h", "-h"}, "-h takes nothing after it"},
        {{"--fullscreen", "--window"}, "--fullscreen and --window cannot be used together"},
        {{"--window", "800x600", "--fullscreen"}, "--fullscreen and --window cannot be used together"},
        {{"--window", "--window"}, "--window given twice"},
        {{"--fullscreen", "--fullscreen"}, "--fullscreen given twice"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--fullscreen", "--help"}, "--help goes alone"},
        {{"--window", "800x600", "show.mp3"}, "unexpected argument 'show.mp3'"},
        {{"--fullscreen", "1280x720"}, "unexpected argument '1280x720'"},
        {{"--window", "1280"}, "--window takes WIDTHxHEIGHT in pixels, each 1..16384, as in 1280x720, not '1280'"},
        {{"--window", "1280x"}, "not '1280x'"},
        {{"--window", "x720"}, "not 'x720'"},
        {{"--window", "0x720"}, "not '0x720'"},
        {{"--window", "1280x0"}, "not '1280x0'"},
        {{"--window", "01280x720"}, "not '01280x720'"},
        {{"--window", "1280X720"}, "not '1280X720'"},
        {{"--window", "1280x720x2"}, "not '1280x720x2'"},
        {{"--window", "16385x720"}, "not '16385x720'"},
        {{"--window", "99999999999x720"}, "not '99999999999x720'"},
        {{"--window", "+1280x720"}, "not '+1280x720'"},
        {{"--window", "1280 x 720"}, "not '1280 x 720'"},
        {{"--window="}, "not ''"},
        {{"--window", ""}, "not ''"},
        {{"--windowed"}, "unknown option '--windowed'"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = read(c.args);
        EXPECT_EQ(answer.action, Action::Error) << c.args[0];
        // rfind with position 0 is a starts-with test for the "kabrino: " prefix.
        EXPECT_EQ(answer.text.rfind("kabrino: ", 0), 0u) << answer.text;
        EXPECT_NE(answer.text.find(c.says), std::string::npos) << answer.text;
        EXPECT_NE(answer.text.find("see kabrino --help"), std::string::npos) << answer.text;
        // The only newline must be the last character, so the refusal is exactly one line.
        EXPECT_EQ(answer.text.find('\n'), answer.text.size() - 1) << "one line: " << answer.text;
    }
}

}  // namespace
