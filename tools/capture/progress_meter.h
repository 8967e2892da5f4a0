// A progress line on standard error: frames done, frames per second, time left.
// Redrawn in place on a terminal; otherwise a plain line every few seconds.
#pragma once

#include <chrono>
#include <cstdint>

class ProgressMeter {
public:
    // total = 0 when the length is unknown (running until the end code).
    void start(uint32_t total);
    void update(uint32_t done, uint32_t showTimeMs);
    void finish(uint32_t done, uint32_t showTimeMs);

private:
    void print(uint32_t done, uint32_t showTimeMs, bool last);

    using Clock = std::chrono::steady_clock;
    Clock::time_point started_;
    Clock::time_point lastPrint_;
    uint32_t total_ = 0;
    bool terminal_ = false;
    bool active_ = false;
};
