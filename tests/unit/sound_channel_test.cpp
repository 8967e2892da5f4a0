// The sound channel's rule: a new cue starts its file in place of what plays, a repeat or
// none changes nothing, a reset lets the next cue start afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound_channel.h"

namespace {

struct ChannelCase {
    const char* name;
    std::vector<SoundCue> cues;
    std::vector<std::string> started;  // the files the channel said to start, in order
};

TEST(SoundChannel, StartsEachNewSoundOnceAndNothingForRepeats)
{
    const ChannelCase cases[] = {
        {"the show: song, then the drain once", {SoundCue::song, SoundCue::drain}, {"rubberduckie.mp3", "tubdrain.mp3"}},
        {"repeats change nothing", {SoundCue::song, SoundCue::song, SoundCue::drain, SoundCue::drain},
         {"rubberduckie.mp3", "tubdrain.mp3"}},
        {"none changes nothing", {SoundCue::none, SoundCue::song, SoundCue::none}, {"rubberduckie.mp3"}},
        {"the drain alone", {SoundCue::drain}, {"tubdrain.mp3"}},
        {"back to the song after the drain", {SoundCue::song, SoundCue::drain, SoundCue::song},
         {"rubberduckie.mp3", "tubdrain.mp3", "rubberduckie.mp3"}},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoundChannel channel;
        std::vector<std::string> started;
        for (const SoundCue cue : c.cues)
            if (const char* file = channel.take(cue))
                started.emplace_back(file);
        EXPECT_EQ(started, c.started);
    }
}

TEST(SoundChannel, AResetLetsTheSameSoundStartAgain)
{
    SoundChannel channel;
    ASSERT_NE(channel.take(SoundCue::song), nullptr);
    EXPECT_EQ(channel.current(), SoundCue::song);
    channel.reset();
    EXPECT_EQ(channel.current(), SoundCue::none);
    EXPECT_STREQ(channel.take(SoundCue::song), "rubberduckie.mp3") << "a show started again hears its song";
}

}  // namespace
