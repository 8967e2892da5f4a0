#include "test_show.h"

#include "show/media.h"

void startTestShow(ShowState& show, uint32_t seed)
{
    const MediaCommandHandler previous = setMediaCommandHandler(nullptr);
    startShow(show, seed);
    setMediaCommandHandler(previous);
}

void stepScroller(ShowState& show, int32_t dtMs)
{
    applyScrollEvents(show, updateScroller(show.scroller, show.water.HeightField, dtMs));
}
