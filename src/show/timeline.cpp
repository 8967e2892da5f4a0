#include "show/timeline.h"

#include "show/media.h"
#include "water/shoreline.h"

uint32_t showTime = 0;
float waterLevel = 4.0f;
uint8_t tapsRunning = 1;

namespace {
constexpr uint32_t kFillEndMs = 143000;
constexpr uint32_t kDrainEndMs = 208000;
constexpr float kLowLevel = 1.65f;
constexpr float kRise = 2.5499997f;       // 4.2 - 1.65 in float
constexpr float kFillRate = 6.993007e-06f;  // 1 / 143000
constexpr float kDrainRate = 1.5384616e-05f; // 1 / 65000
} // namespace

void advanceShow(float level, int32_t dtMs)
{
    const uint32_t t = showTime;
    if (t < kFillEndMs) {
        waterLevel = static_cast<float>(static_cast<double>(t) * kRise * kFillRate + kLowLevel);
    } else if (t < kDrainEndMs) {
        // Asked again on every draining frame; the media layer ignores repeats.
        sendMediaCommand("open \"tubdrain.mp3\" alias mympg");
        sendMediaCommand("play mympg");
        tapsRunning = 0;
        waterLevel = static_cast<float>(static_cast<double>(kDrainEndMs - t) * kRise * kDrainRate +
                                        kLowLevel);
    }
    showTime = t + static_cast<uint32_t>(dtMs);

    // The map trails the drawn water by one frame: it is built at the level the frame began with.
    rebuildCollisionMap(level);
}

void resetTimeline()
{
    showTime = 0;
    waterLevel = 4.0f;
    tapsRunning = 1;
}
