/*
 * Drives MediaAliasTable::forward with a recording sender and checks which command strings reach
 * it. A repeated open of the same file under an alias is dropped. An open of another file under an
 * alias in use is preceded by a close of that alias. Close and close all make the table forget
 * aliases, and strings it cannot read pass unchanged. The sender's log and answer are globals
 * shared by every test, so each test clears them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media_alias_table.h"

namespace {

// Every string the table passes on, in order; kept at namespace scope so recordCommand, a plain
// function, can reach it.
std::vector<std::string> sent;
int openResult = 0;  // what the interpreter answers to every "open"

int recordCommand(const char* command)
{
    sent.emplace_back(command);
    // rfind at position 0 is a prefix test, so only strings starting with lowercase "open" get
    // openResult; close, play and the rest answer 0.
    return std::string(command).rfind("open", 0) == 0 ? openResult : 0;
}

struct ForwardCase {
    const char* name;
    std::vector<std::string> commands;
    std::vector<std::string> expectSent;
};

class MediaAliasForward : public ::testing::TestWithParam<ForwardCase> {
protected:
    void SetUp() override
    {
        // The globals outlive each case, so without this reset one case's log and answer would
        // leak into the next.
        sent.clear();
        openResult = 0;
    }
};

TEST_P(MediaAliasForward, SendsWhatTheAliasRulesTake)
{
    const ForwardCase& c = GetParam();
    MediaAliasTable table;
    // A fresh table per case, so no alias is remembered across cases.
    for (const std::string& command : c.commands)
        table.forward(command.c_str(), recordCommand);
    EXPECT_EQ(sent, c.expectSent);
}

const char* const kOpenMusic = "open \"rubberduckie.mp3\" alias mympg";
const char* const kOpenDrain = "open \"tubdrain.mp3\" alias mympg";
const char* const kPlay = "play mympg";

// In each case the sent list is the input minus dropped repeat opens, with a close inserted before
// an open that changes an alias's file; plays are sent every time, as the_show's last two show.
INSTANTIATE_TEST_SUITE_P(
    Media, MediaAliasForward,
    ::testing::Values(
        // Start-up, then three draining frames: the drain sound replaces the music once.
        ForwardCase{"the_show",
                    {kOpenMusic, kPlay, kOpenDrain, kPlay, kOpenDrain, kPlay, kOpenDrain, kPlay},
                    {kOpenMusic, kPlay, "close mympg", kOpenDrain, kPlay, kPlay, kPlay}},
        ForwardCase{"alias_ignores_case",
                    {"open \"a.mp3\" alias Music", "open \"a.mp3\" alias MUSIC"},
                    {"open \"a.mp3\" alias Music"}},
        ForwardCase{"file_name_as_alias", {"open \"a.mp3\"", "open \"a.mp3\""}, {"open \"a.mp3\""}},
        ForwardCase{"close_forgets",
                    {"open \"a.mp3\" alias m", "close m", "open \"a.mp3\" alias m"},
                    {"open \"a.mp3\" alias m", "close m", "open \"a.mp3\" alias m"}},
        ForwardCase{"close_all_forgets_every_alias",
                    {"open \"a.mp3\" alias m", "open \"b.mp3\" alias n", "close all",
                     "open \"a.mp3\" alias m", "open \"b.mp3\" alias n"},
                    {"open \"a.mp3\" alias m", "open \"b.mp3\" alias n", "close all",
                     "open \"a.mp3\" alias m", "open \"b.mp3\" alias n"}},
        ForwardCase{"aliases_kept_apart",
                    {"open \"a.mp3\" alias m", "open \"b.mp3\" alias n", "open \"a.mp3\" alias m",
                     "open \"a.mp3\" alias n"},
                    {"open \"a.mp3\" alias m", "open \"b.mp3\" alias n", "close n",
                     "open \"a.mp3\" alias n"}},
        // Whatever the table does not understand is the interpreter's to judge.
        ForwardCase{"other_strings_as_they_are",
                    {"status mympg mode", "open", "stop mympg"},
                    {"status mympg mode", "open", "stop mympg"}}),
    [](const ::testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.name); });

TEST(MediaAliasTable, RefusedOpenIsNotRetriedButReported)
{
    sent.clear();
    // Any nonzero answer: the first open returns it unchanged, yet the table keeps the alias, so
    // the identical second open is dropped and answers 0.
    openResult = 277;
    MediaAliasTable table;
    EXPECT_EQ(table.forward(kOpenMusic, recordCommand), 277);
    EXPECT_EQ(table.forward(kOpenMusic, recordCommand), 0);
    EXPECT_EQ(sent, std::vector<std::string>{kOpenMusic});
    // The lookup ignores case, and an unknown alias yields an empty string.
    EXPECT_STREQ(table.fileOf("MYMPG"), "rubberduckie.mp3");
    EXPECT_STREQ(table.fileOf("other"), "");
}

TEST(MediaAliasTable, FullTablePassesNewAliasesThrough)
{
    sent.clear();
    openResult = 0;
    MediaAliasTable table;
    std::vector<std::string> expect;
    // Each alias is opened twice and only the first open is sent, which also shows every slot was
    // taken.
    for (int i = 0; i < MediaAliasTable::kSlots; ++i) {
        const std::string open = "open \"a.mp3\" alias m" + std::to_string(i);
        table.forward(open.c_str(), recordCommand);
        table.forward(open.c_str(), recordCommand);
        expect.push_back(open);
    }
    const std::string extra = "open \"a.mp3\" alias extra";
    // With every slot used the new alias is not stored, so both opens go through and fileOf knows
    // nothing of it.
    table.forward(extra.c_str(), recordCommand);
    table.forward(extra.c_str(), recordCommand);
    expect.push_back(extra);
    expect.push_back(extra);
    EXPECT_EQ(sent, expect);
    EXPECT_STREQ(table.fileOf("extra"), "");
}

}  // namespace
