// The media layer's one rule, which the SDL player, Windows' MCI and the capture tool's recorder
// all follow: what each command of a sequence amounts to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/media_rule.h"

namespace {

// Files named "gone*" are not there.
const char* goneIsMissing(const char* file)
{
    // Any name starting with "gone" is "not found" and every other name is playable, so rule tests
    // can make a file missing without a disk. For example, "gone.mp3" gives "not found" and
    // "tubdrain.mp3" gives nullptr.
    return std::strncmp(file, "gone", 4) == 0 ? "not found" : nullptr;
}

// commands[i] is expected to amount to steps[i]; name becomes the test's name.
struct RuleCase {
    const char* name;
    std::vector<std::string> commands;
    std::vector<MediaStep> steps;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class MediaRuleSteps : public ::testing::TestWithParam<RuleCase> {};

// One MediaRule takes the whole sequence, so each step depends on every command before it.
TEST_P(MediaRuleSteps, EachCommandAmountsToItsStep)
{
    const RuleCase& c = GetParam();
    // The two lists must have the same length, or the pairing by index means nothing.
    ASSERT_EQ(c.commands.size(), c.steps.size());
    MediaRule rule;
    for (size_t i = 0; i < c.commands.size(); ++i) {
        MediaCommand command;
        // A command that does not parse ends the case, naming the text.
        ASSERT_TRUE(parseMediaCommand(c.commands[i].c_str(), command)) << c.commands[i];
        EXPECT_EQ(rule.take(command, goneIsMissing).step, c.steps[i])
            << "command " << i << ": " << c.commands[i];
    }
}

// The show's pair: the music and then the drain sound, both under alias mympg.
const char* const kOpenMusic = "open \"rubberduckie.mp3\" alias mympg";
const char* const kOpenDrain = "open \"tubdrain.mp3\" alias mympg";
const char* const kPlay = "play mympg";

using S = MediaStep;

// Names come from each case's name, so they use underscores. For example, in the_show the first
// drain open replaces the music (Reopen) and its play starts it, while later identical pairs
// amount to Nothing. In music_missing, play has no alias to act on until the drain opens.
INSTANTIATE_TEST_SUITE_P(
    Media, MediaRuleSteps,
    ::testing::Values(
        // Start-up, then three draining frames: the drain sound replaces the music once.
        RuleCase{"the_show",
                 {kOpenMusic, kPlay, kOpenDrain, kPlay, kOpenDrain, kPlay, kOpenDrain, kPlay},
                 {S::Open, S::Play, S::Reopen, S::Play, S::Nothing, S::Nothing, S::Nothing,
                  S::Nothing}},
        // No drain sound: the music plays on, and the drain's open is never taken.
        RuleCase{"drain_sound_missing",
                 {kOpenMusic, kPlay, "open \"gone.mp3\" alias mympg", kPlay,
                  "open \"gone.mp3\" alias mympg", kPlay},
                 {S::Open, S::Play, S::Missing, S::Nothing, S::Missing, S::Nothing}},
        // No music: nothing until the drain sound.
        RuleCase{"music_missing",
                 {"open \"gone.mp3\" alias mympg", kPlay, kOpenDrain, kPlay, kOpenDrain, kPlay},
                 {S::Missing, S::UnknownAlias, S::Open, S::Play, S::Nothing, S::Nothing}},
        RuleCase{"alias_ignores_case",
                 {"open \"a.mp3\" alias Music", "open \"a.mp3\" alias MUSIC", "play MuSiC"},
                 {S::Open, S::Nothing, S::Play}},
        RuleCase{"file_name_as_alias",
                 {"open \"a.mp3\"", "open \"a.mp3\"", "play a.mp3"},
                 {S::Open, S::Nothing, S::Play}},
        RuleCase{"stop_then_play_starts_again",
                 {"open \"a.mp3\" alias m", "stop m", "play m", "stop m", "stop m", "play m",
                  "play m"},
                 {S::Open, S::Nothing, S::Play, S::Stop, S::Nothing, S::Play, S::Nothing}},
        RuleCase{"close_forgets",
                 {"open \"a.mp3\" alias m", "play m", "close m", "play m", "close m",
                  "open \"a.mp3\" alias m", "play m"},
                 {S::Open, S::Play, S::Close, S::UnknownAlias, S::UnknownAlias, S::Open,
                  S::Play}},
        RuleCase{"close_all_forgets_every_alias",
                 {"open \"a.mp3\" alias m", "open \"b.mp3\" alias n", "close all",
                  "open \"a.mp3\" alias m", "open \"b.mp3\" alias n"},
                 {S::Open, S::Open, S::CloseAll, S::Open, S::Open}},
        RuleCase{"aliases_kept_apart",
                 {"open \"a.mp3\" alias m", "open \"b.mp3\" alias n", "play m",
                  "open \"a.mp3\" alias m", "open \"a.mp3\" alias n", "play n", "play m"},
                 {S::Open, S::Open, S::Play, S::Nothing, S::Reopen, S::Play, S::Nothing}},
        // A new file under an alias needs a new "play": the old one's does not carry over.
        RuleCase{"reopen_waits_for_its_play",
                 {"open \"a.mp3\" alias m", "play m", "open \"b.mp3\" alias m", "stop m",
                  "play m"},
                 {S::Open, S::Play, S::Reopen, S::Nothing, S::Play}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// A nullptr check is passed, and these opens still succeed. The alias is matched without regard to
// case, a reopen keeps the same slot, a failed open keeps the old file, and an unknown alias gives
// -1.
TEST(MediaRule, TellsWhereEachAliasLivesAndWhatItHolds)
{
    MediaRule rule;
    MediaCommand command;
    ASSERT_TRUE(parseMediaCommand(kOpenMusic, command));
    const MediaDecision opened = rule.take(command, nullptr);
    ASSERT_GE(opened.slot, 0);
    EXPECT_EQ(rule.find("MYMPG"), opened.slot);
    EXPECT_STREQ(rule.fileOf(opened.slot), "rubberduckie.mp3");

    ASSERT_TRUE(parseMediaCommand(kOpenDrain, command));
    const MediaDecision reopened = rule.take(command, nullptr);
    EXPECT_EQ(reopened.slot, opened.slot);
    EXPECT_STREQ(rule.fileOf(opened.slot), "tubdrain.mp3");

    ASSERT_TRUE(parseMediaCommand("open \"gone.mp3\" alias mympg", command));
    const MediaDecision missing = rule.take(command, goneIsMissing);
    EXPECT_STREQ(missing.problem, "not found");
    EXPECT_STREQ(rule.fileOf(opened.slot), "tubdrain.mp3");
    EXPECT_EQ(rule.find("other"), -1);
}

// The again flag is false on the first play and true on the play that follows a stop.
TEST(MediaRule, PlayAfterStopSaysItStartsAgain)
{
    MediaRule rule;
    MediaCommand command;
    std::vector<bool> again;
    for (const char* text : {"open \"a.mp3\" alias m", "play m", "stop m", "play m"}) {
        ASSERT_TRUE(parseMediaCommand(text, command));
        const MediaDecision decision = rule.take(command, nullptr);
        if (decision.step == MediaStep::Play)
            again.push_back(decision.again);
    }
    EXPECT_EQ(again, (std::vector<bool>{false, true}));
}

TEST(MediaRule, AFullTableRefusesNewAliasesAndTheFileCheckIsOnlyAskedWhenItMatters)
{
    // Static, so the lambda can use it without capturing anything and still convert to a
    // MediaFileCheck. It is reset to zero because a static keeps its value across repeated runs of
    // the test.
    static int checks;
    checks = 0;
    const MediaFileCheck counting = [](const char*) -> const char* {
        ++checks;
        return nullptr;
    };
    MediaRule rule;
    MediaCommand command;
    // Each alias is opened twice: the first open is Open and asks the check, the repeat is
    // Nothing. So checks ends at kSlots, not 2 × kSlots.
    for (int i = 0; i < MediaRule::kSlots; ++i) {
        const std::string open = "open \"a.mp3\" alias m" + std::to_string(i);
        ASSERT_TRUE(parseMediaCommand(open.c_str(), command));
        EXPECT_EQ(rule.take(command, counting).step, MediaStep::Open);
        EXPECT_EQ(rule.take(command, counting).step, MediaStep::Nothing);
    }
    EXPECT_EQ(checks, MediaRule::kSlots);
    ASSERT_TRUE(parseMediaCommand("open \"a.mp3\" alias extra", command));
    // The table is full, so the new alias is refused and is not recorded.
    EXPECT_EQ(rule.take(command, counting).step, MediaStep::NoFreeAlias);
    EXPECT_EQ(rule.find("extra"), -1);
    // Closing m3 frees one slot, which the same open then takes.
    ASSERT_TRUE(parseMediaCommand("close m3", command));
    EXPECT_EQ(rule.take(command, counting).step, MediaStep::Close);
    ASSERT_TRUE(parseMediaCommand("open \"a.mp3\" alias extra", command));
    EXPECT_EQ(rule.take(command, counting).step, MediaStep::Open);
}

}  // namespace
