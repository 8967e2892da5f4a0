// The built-in text at 10 ms frames, the scroller alone: when its codes take effect.
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "show/scroller.h"
#include "water/grid.h"

namespace {

bool windowHasInk(const ShowState& show)
{
    for (int r = 43; r < 85; ++r)
        for (int c = 10; c < 278; ++c)
            if (show.water.HeightField[gridIndex(c, r)] != 0.0f)
                return true;
    return false;
}

struct Timeline {
    double bath0 = -1;        // the cursor has passed the "b0" code
    double firstLetter = -1;  // first ink drawn into the window
    std::vector<double> pauses;
    std::vector<double> bathSwitches;  // show.bathVariant changes
    double end = -1;
};

// Times in seconds of text movement: an event of the drop loop counts at the end of its
// frame, a stamp at the time of the text position it draws.
Timeline runBuiltinText(ShowState& show)
{
    Timeline t;
    int32_t variant = show.bathVariant;
    for (int frame = 1; frame <= 40000 && !show.showEnded; ++frame) {
        const double before = (frame - 1) * 0.01;
        const double after = frame * 0.01;
        const int32_t pauseBefore = show.scroller.scrollPause;
        stepScroller(show, 10);
        if (t.firstLetter < 0) {
            if (windowHasInk(show))
                t.firstLetter = before;
            show.water = WaterState{};
        }
        if (t.bath0 < 0 && show.scroller.scrollCursor - show.scroller.scrollText > 1)
            t.bath0 = after;
        if (show.scroller.scrollPause > pauseBefore)
            t.pauses.push_back(after);
        if (show.bathVariant != variant) {
            t.bathSwitches.push_back(after);
            variant = show.bathVariant;
        }
        if (show.showEnded)
            t.end = after;
    }
    return t;
}

void expectAbout(double measured, double expected, const char* what)
{
    std::printf("%-28s %8.2f s (about %g s)\n", what, measured, expected);
    EXPECT_NEAR(measured, expected, 0.02 * expected) << what;
}

class ScrollerTiming : public ShowTest {};

TEST_F(ScrollerTiming, BuiltinTextMeetsTheShowsSchedule)
{
    const Timeline t = runBuiltinText(show);
    expectAbout(t.bath0, 0.1, "b0 code");
    expectAbout(t.firstLetter, 2.1, "first letter at right edge");
    ASSERT_EQ(t.pauses.size(), 3u);
    expectAbout(t.pauses[0], 8.6, "first pause");
    expectAbout(t.pauses[1], 107.0, "second pause");
    expectAbout(t.pauses[2], 114.0, "third pause");
    ASSERT_EQ(t.bathSwitches.size(), 1u);
    expectAbout(t.bathSwitches[0], 93.0, "switch to bath 1");
    EXPECT_EQ(show.bathVariant, 1);
    expectAbout(t.end, 232.0, "end code");
}

}  // namespace
