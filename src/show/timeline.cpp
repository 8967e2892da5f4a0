#include "show/timeline.h"

uint32_t showTime = 0;
float waterLevel = 4.0f;
uint8_t tapsRunning = 1;

void advanceShow(float level, int32_t dtMs)
{
    // Placeholder until the timeline and shoreline land: time only.
    (void)level;
    showTime += static_cast<uint32_t>(dtMs);
}

void resetTimeline()
{
    showTime = 0;
    waterLevel = 4.0f;
    tapsRunning = 1;
}
