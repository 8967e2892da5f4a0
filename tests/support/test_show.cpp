#include "test_show.h"

#include "show/media.h"

ShowState& testShow()
{
    // Static storage: the state is too big for a test's stack.
    static ShowState state;
    return state;
}

void startTestShow(uint32_t seed)
{
    const MediaCommandHandler previous = setMediaCommandHandler(nullptr);
    startShow(testShow(), seed);
    setMediaCommandHandler(previous);
}

void stepScroller(int32_t dtMs)
{
    ShowState& s = testShow();
    if (updateScroller(s.scroller, s.water.HeightField, dtMs).ended)
        s.showEnded = true;
}
