#include "show/scroller.h"

int32_t bathVariant = 0;

void updateScroller(int32_t dtMs)
{
    // Placeholder until the scroller lands.
    (void)dtMs;
}

void resetScroller()
{
    bathVariant = 0;
}
