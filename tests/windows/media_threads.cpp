// The Windows media layer alone, no window and no GL: the start-up opens and plays the music on
// the main thread, then another thread sends the drain's pair every 10 ms for two seconds, as
// the render thread does on every draining frame. Run in a folder with rubberduckie.mp3 and
// tubdrain.mp3, under a sound device; prints what MCI reports and exits 0 when the drain sound
// replaced the music and was never started over, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/win32/mci_media.h"
#include "show/media.h"

namespace {

constexpr uint32_t kWaitMs = 60000;

long query(const char* what)
{
    char answer[256] = {};
    if (!queryMciMedia(what, answer, sizeof answer, kWaitMs) || answer[0] == '\0')
        return -1;
    return std::strtol(answer, nullptr, 10);
}

int fail(const char* why)
{
    std::printf("FAIL: %s\n", why);
    closeMciMedia();
    return 1;
}

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    mciMediaCommand(kMusicOpen);
    mciMediaCommand(kMusicPlay);
    // Wine's player takes a moment to start; a minute means it never will.
    const auto started = std::chrono::steady_clock::now();
    long songAt = 0;
    while (songAt <= 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        songAt = query("status mympg position");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long songLength = query("status mympg length");
    songAt = query("status mympg position");
    std::printf("song: length %ld ms, at %ld ms\n", songLength, songAt);
    if (songLength <= 0 || songAt <= 0)
        return fail("the music does not play");

    double longestCallMs = 0;
    std::thread render([&longestCallMs] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            const auto before = std::chrono::steady_clock::now();
            mciMediaCommand(kDrainSoundOpen);
            mciMediaCommand(kDrainSoundPlay);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
            if (took.count() > longestCallMs)
                longestCallMs = took.count();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::vector<long> positions;
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        positions.push_back(query("status mympg position"));
    }
    render.join();
    const long drainLength = query("status mympg length");
    const long drainAt = query("status mympg position");
    std::printf("drain: length %ld ms, at %ld ms; longest pair of calls %.2f ms; positions", drainLength,
                drainAt, longestCallMs);
    for (long position : positions)
        std::printf(" %ld", position);
    std::printf("\n");
    if (drainLength <= 0 || drainLength == songLength)
        return fail("the drain sound did not replace the music");
    // Once the drain sound runs, its position only grows: a restart would set it back.
    size_t first = 0;
    while (first < positions.size() && (positions[first] <= 0 || positions[first] > drainLength))
        ++first;
    for (size_t i = first + 1; i < positions.size(); ++i)
        if (positions[i] < positions[i - 1])
            return fail("the drain sound was started over");
    if (drainAt < 2000)
        return fail("the drain sound is not playing on");
    closeMciMedia();
    std::printf("ok\n");
    return 0;
}
