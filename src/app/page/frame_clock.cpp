/*
 * Paces and caps the browser's frame calls into the show's frame times.
 */
#include "app/page/frame_clock.h"

#include "show/frame_step.h"

int32_t pageFrameTime(uint32_t now, uint32_t& last)
{
    // Subtracting unsigned and then casting survives the clock's wrap: last 4294967291 and now 5
    // give 10.
    const auto elapsed = static_cast<int32_t>(now - last);
    if (elapsed < kFrameMs)
        return 0;
    last = now;
    return elapsed > kPageMaxFrameMs ? kPageMaxFrameMs : elapsed;
}
