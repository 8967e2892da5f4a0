// The cue sheet a chunked render's join lays its sound from: written and read back unchanged,
// and every malformed sheet refused with the line that is wrong.
#include <gtest/gtest.h>

#include <string>

#include "cue_sheet.h"

namespace {

// Round trip through formatCueSheet and parseCueSheet: every field must come back unchanged,
// including the end UINT32_MAX and a file name with spaces.
TEST(CueSheet, ReadsBackWhatItWrites)
{
    CueSheet sheet;
    sheet.fps = 60;
    sheet.videoFrames = 14000;
    sheet.cues = {{"rubberduckie.mp3", 0, 143000}, {"my tub drain.mp3", 143000, UINT32_MAX}};
    CueSheet back;
    std::string error;
    ASSERT_TRUE(parseCueSheet(formatCueSheet(sheet), back, error)) << error;
    EXPECT_EQ(back.fps, 60);
    EXPECT_EQ(back.videoFrames, 14000u);
    ASSERT_EQ(back.cues.size(), 2u);
    EXPECT_EQ(back.cues[0].file, "rubberduckie.mp3");
    EXPECT_EQ(back.cues[0].endMs, 143000u);
    EXPECT_EQ(back.cues[1].file, "my tub drain.mp3") << "a file name may hold spaces";
    EXPECT_EQ(back.cues[1].startMs, 143000u);
    EXPECT_EQ(back.cues[1].endMs, UINT32_MAX) << "\"-\" is a sound that plays to the end";
}

TEST(CueSheet, RefusesMalformedSheetsNamingTheLine)
{
    struct Case {
        const char* text;
        const char* says;
    };
    // Each case pairs a text with a piece its error must hold, and lines count from 1 at the
    // kabrino-cues header. The cases cover a header version other than 1, fps 30 and a negative
    // frame count. They also cover cue lines with an end before the start, no file or a
    // non-number, a cue starting before the one above it, and an unknown keyword.
    const Case cases[] = {
        {"", "empty"},
        {"kabrino-cues 2\nfps 60\nvideo-frames 1\n", "line 1: not a cue sheet"},
        {"fps 60\nvideo-frames 1\n", "line 1: not a cue sheet"},
        {"kabrino-cues 1\nvideo-frames 1\n", "no fps"},
        {"kabrino-cues 1\nfps 60\n", "no video-frames"},
        {"kabrino-cues 1\nfps 30\nvideo-frames 1\n", "line 2: fps is 100, 60 or 50"},
        {"kabrino-cues 1\nfps 60\nvideo-frames -1\n", "line 3: video-frames"},
        {"kabrino-cues 1\nfps 60\nvideo-frames 9\ncue 10 5 a.mp3\n", "line 4: a cue"},
        {"kabrino-cues 1\nfps 60\nvideo-frames 9\ncue 10 -\n", "line 4: a cue"},
        {"kabrino-cues 1\nfps 60\nvideo-frames 9\ncue x - a.mp3\n", "line 4: a cue"},
        {"kabrino-cues 1\nfps 60\nvideo-frames 9\ncue 50 - a.mp3\ncue 10 - b.mp3\n", "line 5: cues out of order"},
        {"kabrino-cues 1\nfps 60\nvideo-frames 9\nsong a.mp3\n", "line 4: unknown entry 'song'"},
    };
    for (const Case& c : cases) {
        CueSheet sheet;
        std::string error;
        EXPECT_FALSE(parseCueSheet(c.text, sheet, error)) << c.text;
        // find is a substring match, so the message may say more than the piece given.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

} // namespace
