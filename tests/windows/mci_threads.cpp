// The show's media commands through the Windows media layer alone (no window, no GL), on the
// threads the demo sends them from: start-up opens and plays the song on the main thread; the
// drain's open and play come from another thread every 10 ms for two seconds, as the render
// thread sends them on every draining frame. Run from a folder with both MP3s, under a sound
// device. MCI's own status (asked on the media thread) must show the drain sound replacing the
// song and never starting over; the recording made meanwhile is the other half of the verdict.
// Exits 0 when MCI's status agrees, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/win32/mci_media.h"
#include "platform/sound_commands.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWaitMs = 60000;
constexpr int kDrainFrames = 200;
constexpr auto kFrame = std::chrono::milliseconds(10);
// The drain sound heard on after the last command.
constexpr auto kHold = std::chrono::milliseconds(3000);

struct Tally {
    int sent = 0;
    int failed = 0;
    double longestMs = 0;  // the caller never waits on MCI

    void add(Clock::time_point before, int code)
    {
        const std::chrono::duration<double, std::milli> took = Clock::now() - before;
        longestMs = took.count() > longestMs ? took.count() : longestMs;
        ++sent;
        failed += code != 0;
    }
    void print(const char* what) const
    {
        std::printf("%s sent %d failed %d longest_call_ms %.2f\n", what, sent, failed, longestMs);
    }
};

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
    Tally song;
    song.add(Clock::now(), mciMediaCommand(kMusicOpen));
    song.add(Clock::now(), mciMediaCommand(kMusicPlay));
    // Wine's player takes a moment to start; a minute means it never will.
    long songAt = 0;
    for (const auto started = Clock::now(); songAt <= 0 && Clock::now() - started < std::chrono::seconds(60);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        songAt = query("status mympg position");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const long songLength = query("status mympg length");
    songAt = query("status mympg position");
    std::printf("song length_ms %ld at_ms %ld\n", songLength, songAt);
    if (songLength <= 0 || songAt <= 0)
        return fail("the music does not play");

    Tally drainOpen;
    Tally drainPlay;
    std::thread frames([&] {
        for (int frame = 0; frame < kDrainFrames; ++frame) {
            const auto before = Clock::now();
            drainOpen.add(before, mciMediaCommand(kDrainSoundOpen));
            drainPlay.add(before, mciMediaCommand(kDrainSoundPlay));
            std::this_thread::sleep_for(kFrame);
        }
    });
    std::vector<long> positions;
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        positions.push_back(query("status mympg position"));
    }
    frames.join();
    std::this_thread::sleep_for(kHold);
    const long drainLength = query("status mympg length");
    const long drainAt = query("status mympg position");
    song.print("song_pair");
    drainOpen.print("drain_open");
    drainPlay.print("drain_play");
    std::printf("drain length_ms %ld at_ms %ld positions_ms", drainLength, drainAt);
    for (long position : positions)
        std::printf(" %ld", position);
    std::printf("\n");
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
