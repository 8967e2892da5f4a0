// The web page's frame clock: frames of at least 10 ms, a paused tab's gap cut to 100 ms, and
// the 32-bit millisecond clock's wrap.
#include <gtest/gtest.h>

#include <ostream>

#include "app/page/frame_clock.h"

namespace {

struct ClockCase {
    const char* name;
    uint32_t last;
    uint32_t now;
    int32_t frameMs;    // what the frame is given; 0: no frame yet
    uint32_t lastAfter;
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class PageFrameClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PageFrameClock, GivesTheFrameItsTime)
{
    const ClockCase& c = GetParam();
    uint32_t last = c.last;
    EXPECT_EQ(pageFrameTime(c.now, last), c.frameMs);
    EXPECT_EQ(last, c.lastAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Page, PageFrameClock,
    ::testing::Values(ClockCase{"a 60 Hz display", 1000, 1017, 17, 1017},
                      ClockCase{"too soon on a 144 Hz display", 1000, 1007, 0, 1000},
                      ClockCase{"just 10 ms", 1000, 1010, 10, 1010},
                      ClockCase{"the longest step counted whole", 1000, 1100, 100, 1100},
                      ClockCase{"a hidden tab's minute cut short", 1000, 61000, 100, 61000},
                      ClockCase{"across the clock's wrap", 0xFFFFFFF8u, 8, 16, 8},
                      ClockCase{"a clock that went back", 5000, 4990, 0, 5000}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
