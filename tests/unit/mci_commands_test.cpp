// The exact strings the Windows media thread sends to MCI for each cue: the song opens and
// plays under the one alias; the drain closes what the alias holds first (MCI refuses a
// second open under an alias in use), and only then.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/mci_commands.h"

namespace {

struct CueCase {
    SoundCue cue;
    bool aliasHoldsSound;
    const char* close;
    const char* open;
    const char* play;
};

TEST(MciCommands, EachCueStartsItsFileUnderTheOneAlias)
{
    const CueCase cases[] = {
        {SoundCue::song, false, "", "open \"rubberduckie.mp3\" alias mympg", "play mympg"},
        {SoundCue::drain, true, "close mympg", "open \"tubdrain.mp3\" alias mympg", "play mympg"},
        // The song never opened (no sound device): nothing to close.
        {SoundCue::drain, false, "", "open \"tubdrain.mp3\" alias mympg", "play mympg"},
        {SoundCue::song, true, "close mympg", "open \"rubberduckie.mp3\" alias mympg", "play mympg"},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(std::string(soundCueName(c.cue)) + (c.aliasHoldsSound ? " after a sound" : " first"));
        MciCueCommands commands;
        ASSERT_TRUE(mciCueCommands(c.cue, c.aliasHoldsSound, commands));
        EXPECT_STREQ(commands.close, c.close);
        EXPECT_STREQ(commands.open, c.open);
        EXPECT_STREQ(commands.play, c.play);
    }
    MciCueCommands untouched;
    EXPECT_FALSE(mciCueCommands(SoundCue::none, true, untouched));
}

}  // namespace
