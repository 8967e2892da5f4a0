// The show's sound cues through the Windows platform alone (no window, no GL), on the threads
// the demo cues them from: start-up cues the song on the main thread; the drain is cued from
// another thread every 10 ms for two seconds, as if the render thread repeated it on every
// draining frame. Run from a folder with both MP3s, under a sound device. MCI's own status
// (asked on the media thread) must show the drain sound replacing the song once and never
// starting over; the recording made meanwhile is the other half of the verdict. With
// --drain-missing (run where tubdrain.mp3 is not), the song must play on, never restarted.
// Exits 0 when MCI's status agrees, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/platform_backend.h"
#include "platform/win32/mci_media.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWaitMs = 60000;
constexpr int kDrainFrames = 200;
constexpr auto kFrame = std::chrono::milliseconds(10);
// The drain sound heard on after the last cue.
constexpr auto kHold = std::chrono::milliseconds(3000);

// The caller never waits on MCI: the longest a cue took to return.
struct Tally {
    int sent = 0;
    double longestMs = 0;

    void cue(Platform& platform, SoundCue cue)
    {
        const auto before = Clock::now();
        platform.playSound(cue);
        const std::chrono::duration<double, std::milli> took = Clock::now() - before;
        longestMs = took.count() > longestMs ? took.count() : longestMs;
        ++sent;
    }
    void print(const char* what) const
    {
        std::printf("%s sent %d longest_call_ms %.2f\n", what, sent, longestMs);
    }
};

int fail(const char* why)
{
    std::printf("FAIL: %s\n", why);
    closeMciMedia();
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool drainMissing = argc > 1 && std::strcmp(argv[1], "--drain-missing") == 0;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::unique_ptr<Platform> platform = createPlatform();
    Tally song;
    song.cue(*platform, SoundCue::song);
    // Wine's player takes a moment to start; a minute means it never will.
    long songAt = 0;
    for (const auto started = Clock::now(); songAt <= 0 && Clock::now() - started < std::chrono::seconds(60);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        songAt = queryMciStatus(MciStatus::position, kWaitMs);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const long songLength = queryMciStatus(MciStatus::length, kWaitMs);
    songAt = queryMciStatus(MciStatus::position, kWaitMs);
    std::printf("song length_ms %ld at_ms %ld\n", songLength, songAt);
    if (songLength <= 0 || songAt <= 0)
        return fail("the music does not play");

    Tally drain;
    std::thread frames([&] {
        for (int frame = 0; frame < kDrainFrames; ++frame) {
            drain.cue(*platform, SoundCue::drain);
            std::this_thread::sleep_for(kFrame);
        }
    });
    std::vector<long> positions;
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        positions.push_back(queryMciStatus(MciStatus::position, kWaitMs));
    }
    frames.join();
    std::this_thread::sleep_for(kHold);
    const long drainLength = queryMciStatus(MciStatus::length, kWaitMs);
    const long drainAt = queryMciStatus(MciStatus::position, kWaitMs);
    song.print("song_cue");
    drain.print("drain_cue");
    std::printf("drain length_ms %ld at_ms %ld positions_ms", drainLength, drainAt);
    for (long position : positions)
        std::printf(" %ld", position);
    std::printf("\n");
    if (drainMissing) {
        // No fall back at all: the song was neither closed nor started over.
        if (drainLength != songLength)
            return fail("the song did not play on without the drain sound");
        for (size_t i = 1; i < positions.size(); ++i)
            if (positions[i] < positions[i - 1])
                return fail("the song stopped or started over");
        if (drainAt <= positions.back())
            return fail("the song does not play on");
        closeMciMedia();
        return 0;
    }
    if (drainLength <= 0 || drainLength == songLength)
        return fail("the drain sound did not replace the music");
    // The position falls back once, where the drain sound replaces the song; after that it only
    // grows: a restart would set it back again.
    int fallsBack = 0;
    for (size_t i = 1; i < positions.size(); ++i)
        fallsBack += positions[i] < positions[i - 1];
    if (fallsBack > 1)
        return fail("the drain sound was started over");
    if (drainAt < 4000)
        return fail("the drain sound does not play on");
    closeMciMedia();
    return 0;
}
