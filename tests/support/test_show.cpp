/*
 * Free forms of ShowTest's helpers, which start the show or step its scroller alone.
 */
#include "test_show.h"

void startTestShow(ShowState& show, uint32_t seed)
{
    startShow(show, seed);
}

void stepScroller(ShowState& show, int32_t dtMs)
{
    applyScrollEvents(show, updateScroller(show.scroller, show.water.HeightField, dtMs));
}
