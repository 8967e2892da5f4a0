// The demo's command line: help and version answer alone, everything else is refused with one
// line naming what was given; no arguments start the show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using Action = CommandLineAnswer::Action;

CommandLineAnswer read(std::vector<const char*> args)
{
    args.insert(args.begin(), "kabrino");
    return readCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoArgumentsStartTheShow)
{
    EXPECT_EQ(read({}).action, Action::RunShow);
    const char* nameOnly[] = {"kabrino"};
    EXPECT_EQ(readCommandLine(1, nameOnly).action, Action::RunShow);
}

TEST(CommandLine, HelpAndVersionAnswer)
{
    struct Case {
        std::vector<const char*> args;
        Action action;
        const char* says;  // text the answer must hold
    };
    const std::string version = std::string("kabrino ") + kabrinoVersion() + "\n";
    const Case cases[] = {
        {{"--help"}, Action::Help, "usage: kabrino [--help | --version]"},
        {{"-h"}, Action::Help, "--version"},
        {{"--version"}, Action::Version, version.c_str()},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = read(c.args);
        EXPECT_EQ(answer.action, c.action) << c.args[0];
        EXPECT_NE(answer.text.find(c.says), std::string::npos) << c.args[0] << " -> " << answer.text;
    }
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
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = read(c.args);
        EXPECT_EQ(answer.action, Action::Error) << c.args[0];
        EXPECT_EQ(answer.text.rfind("kabrino: ", 0), 0u) << answer.text;
        EXPECT_NE(answer.text.find(c.says), std::string::npos) << answer.text;
        EXPECT_NE(answer.text.find("see kabrino --help"), std::string::npos) << answer.text;
        EXPECT_EQ(answer.text.find('\n'), answer.text.size() - 1) << "one line: " << answer.text;
    }
}

}  // namespace
