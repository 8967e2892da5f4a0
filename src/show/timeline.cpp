/*
 * Turns show time into a water level: a straight rise from 1.65 over the fill, a straight fall
 * over the drain, then the level stays where it was.
 */
#include "show/timeline.h"

namespace {
constexpr uint32_t kFillEndMs = 143000;
constexpr uint32_t kDrainEndMs = 208000;
constexpr float kLowLevel = 1.65f;
constexpr float kRise = 2.5499997f;       // 4.2 - 1.65 in float
constexpr float kFillRate = 6.993007e-06f;  // 1 / 143000
constexpr float kDrainRate = 1.5384616e-05f; // 1 / 65000
} // namespace

SoundCue advanceShow(TimelineState& timeline, int32_t dtMs)
{
    const uint32_t t = timeline.showTime;
    SoundCue cue = SoundCue::none;
    if (t < kFillEndMs) {
        // Halfway, at t = 71500, the level is 71500 * 2.55 / 143000 + 1.65, about 2.93.
        timeline.waterLevel = static_cast<float>(static_cast<double>(t) * kRise * kFillRate + kLowLevel);
    } else if (t < kDrainEndMs) {
        // The frame that stops the taps is the one the drain is heard from.
        if (timeline.tapsRunning != 0)
            cue = SoundCue::drain;
        timeline.tapsRunning = 0;
        // At t = 143000 this is about 4.2 again, so the fall starts where the rise ended.
        timeline.waterLevel = static_cast<float>(static_cast<double>(kDrainEndMs - t) * kRise * kDrainRate +
                                        kLowLevel);
    }
    timeline.showTime = t + static_cast<uint32_t>(dtMs);
    return cue;
}
