#include "show/scroller.h"

const char* scrollText = " ";
const char* scrollCursor = nullptr;
int32_t scrollX = 10 << 16;
int32_t scrollPause = 0;
int32_t bathVariant = 0;

void updateScroller(int32_t dtMs)
{
    // Placeholder until the scroller lands.
    (void)dtMs;
}

void resetScroller()
{
    scrollCursor = scrollText;
    scrollX = 10 << 16;
    scrollPause = 0;
    bathVariant = 0;
}
