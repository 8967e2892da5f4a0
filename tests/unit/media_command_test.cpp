/*
 * Checks parseMediaCommand, which splits one command string into a verb, a file and an alias. Open
 * takes a quoted or plain file name and an optional alias that defaults to the file name. Play,
 * stop and close take exactly one alias. Verbs and the alias keyword match in any case, and extra
 * spaces are skipped. Empty text, unknown verbs, trailing words, empty or unterminated quotes,
 * other open options and 300-character names are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/media_command.h"

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    MediaVerb verb;
    const char* file;
    const char* alias;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class MediaCommandParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MediaCommandParse, Parses)
{
    const ParseCase& c = GetParam();
    MediaCommand command;
    ASSERT_EQ(parseMediaCommand(c.text, command), c.ok) << c.text;
    // On refusal the fields of command go unchecked, so the verb and strings written in refused
    // cases are never compared.
    if (!c.ok)
        return;
    EXPECT_EQ(command.verb, c.verb);
    EXPECT_STREQ(command.file, c.file);
    EXPECT_STREQ(command.alias, c.alias);
}

// Kept at namespace scope so the c_str() pointers stored in the cases stay valid for the whole
// run; the name serves as the file in kLongOpen and as the alias in kLongAlias, and both are
// expected to be refused.
const std::string kLongName(300, 'x');
const std::string kLongOpen = "open \"" + kLongName + "\" alias m";
const std::string kLongAlias = "play " + kLongName;

INSTANTIATE_TEST_SUITE_P(
    Media, MediaCommandParse,
    ::testing::Values(
        ParseCase{"open \"rubberduckie.mp3\" alias mympg", true, MediaVerb::Open,
                  "rubberduckie.mp3", "mympg"},
        ParseCase{"open \"tubdrain.mp3\" alias mympg", true, MediaVerb::Open, "tubdrain.mp3",
                  "mympg"},
        ParseCase{"OPEN \"my music/a b.mp3\"  ALIAS  x ", true, MediaVerb::Open,
                  "my music/a b.mp3", "x"},
        ParseCase{"open plain.mp3 alias p", true, MediaVerb::Open, "plain.mp3", "p"},
        ParseCase{"open \"only.mp3\"", true, MediaVerb::Open, "only.mp3", "only.mp3"},
        ParseCase{"play mympg", true, MediaVerb::Play, "", "mympg"},
        ParseCase{"Stop mympg", true, MediaVerb::Stop, "", "mympg"},
        ParseCase{"close mympg", true, MediaVerb::Close, "", "mympg"},
        ParseCase{"", false, MediaVerb::Play, "", ""},
        ParseCase{"   ", false, MediaVerb::Play, "", ""},
        ParseCase{"play", false, MediaVerb::Play, "", ""},
        ParseCase{"play mympg wait", false, MediaVerb::Play, "", ""},
        ParseCase{"pause mympg", false, MediaVerb::Play, "", ""},
        ParseCase{"open \"unterminated.mp3 alias m", false, MediaVerb::Open, "", ""},
        ParseCase{"open \"\" alias m", false, MediaVerb::Open, "", ""},
        ParseCase{"open \"a.mp3\"x alias m", false, MediaVerb::Open, "", ""},
        ParseCase{"open \"a.mp3\" type mpegvideo", false, MediaVerb::Open, "", ""},
        ParseCase{"open \"a.mp3\" alias", false, MediaVerb::Open, "", ""},
        ParseCase{kLongOpen.c_str(), false, MediaVerb::Open, "", ""},
        ParseCase{kLongAlias.c_str(), false, MediaVerb::Play, "", ""}));

// A null pointer counts as a failed parse.
TEST(MediaCommand, NullIsRejected)
{
    MediaCommand command;
    EXPECT_FALSE(parseMediaCommand(nullptr, command));
}

}  // namespace
