/*
 * Prints throttled progress lines to standard error. start records the total, the start time and
 * whether stderr is a terminal. update prints at most every 250 ms on a terminal, or every 5 s
 * otherwise. finish prints a last line and deactivates the meter, so later calls do nothing until
 * start is called again.
 */
#include "progress_meter.h"

#include <cstdio>
#include <string>

#include "capture_os.h"

namespace {

std::string clockText(double seconds)
{
    // Rounds to whole seconds: 3725.4 s becomes 3725 and prints as 1:02:05, while 59.5 s becomes
    // 60 and prints as 1:00.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

void ProgressMeter::start(uint32_t total)
{
    total_ = total;
    terminal_ = standardErrorIsTerminal();
    started_ = Clock::now();
    lastPrint_ = started_;
    active_ = true;
}

void ProgressMeter::update(uint32_t done, uint32_t showTimeMs)
{
    if (!active_)
        return;
    const auto now = Clock::now();
    const auto interval = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
    if (now - lastPrint_ < interval)
        return;
    lastPrint_ = now;
    print(done, showTimeMs, false);
}

void ProgressMeter::finish(uint32_t done, uint32_t showTimeMs)
{
    if (!active_)
        return;
    print(done, showTimeMs, true);
    active_ = false;
}

void ProgressMeter::print(uint32_t done, uint32_t showTimeMs, bool last)
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - started_).count();
    const double fps = elapsed > 0.0 ? done / elapsed : 0.0;
    std::string line;
    if (total_ > 0) {
        constexpr int kWidth = 30;
        // Widened to 64 bits so that done * 30 cannot overflow; 50 of 200 frames fills 1500 / 200
        // = 7 cells.
        const int filled = static_cast<int>(static_cast<uint64_t>(done) * kWidth / total_);
        line = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
    }
    char numbers[160];
    if (total_ > 0) {
        const double left = fps > 0.0 ? (total_ - done) / fps : 0.0;
        // On the last line, with every frame done, the estimate is forced to 0:00; while no rate
        // has been measured it shows ?.
        std::snprintf(numbers, sizeof numbers, "%u/%u frames  %.1f fps  %s left", done, total_, fps,
                      last && done >= total_ ? "0:00" : (fps > 0.0 ? clockText(left).c_str() : "?"));
    } else {
        std::snprintf(numbers, sizeof numbers, "%u frames  %.1f fps  show time %s", done, fps,
                      clockText(showTimeMs / 1000.0).c_str());
    }
    line += numbers;
    // \r returns to the start of the line, and \033[K clears whatever a longer previous line left
    // behind.
    if (terminal_)
        std::fprintf(stderr, "\r%s\033[K%s", line.c_str(), last ? "\n" : "");
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
