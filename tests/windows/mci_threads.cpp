// The show's media commands through the Windows media layer alone (no window, no GL), on the
// threads the demo sends them from: start-up opens and plays the song on the main thread;
// the drain's open and play come from another thread every 10 ms for two seconds, as the
// render thread sends them on every draining frame. Run from a folder with both MP3s, while
// the sound is recorded: the song from its start, then the drain sound from its start, once.
// Prints the first failing code of each command and exits 0; the recording is the verdict.
#include <windows.h>

#include <cstdio>
#include <thread>

#include "platform/win32/mci_media.h"
#include "show/media.h"

namespace {

constexpr DWORD kSongMs = 1500;
constexpr int kDrainFrames = 200;
constexpr DWORD kFrameMs = 10;
// The drain sound heard on after the last command.
constexpr DWORD kHoldMs = 3000;

struct Tally {
    int sent = 0;
    int failed = 0;
    int firstCode = 0;

    void add(int code)
    {
        ++sent;
        if (code != 0 && failed++ == 0)
            firstCode = code;
    }
    void print(const char* what) const
    {
        std::printf("%s sent %d failed %d first_code %d\n", what, sent, failed, firstCode);
    }
};

}  // namespace

int main()
{
    Tally songOpen;
    Tally songPlay;
    songOpen.add(mciMediaCommand(kMusicOpen));
    songPlay.add(mciMediaCommand(kMusicPlay));
    Sleep(kSongMs);

    Tally drainOpen;
    Tally drainPlay;
    std::thread frames([&] {
        for (int frame = 0; frame < kDrainFrames; ++frame) {
            drainOpen.add(mciMediaCommand(kDrainSoundOpen));
            drainPlay.add(mciMediaCommand(kDrainSoundPlay));
            Sleep(kFrameMs);
        }
    });
    frames.join();
    Sleep(kHoldMs);
    closeMciMedia();

    songOpen.print("song_open");
    songPlay.print("song_play");
    drainOpen.print("drain_open");
    drainPlay.print("drain_play");
    return 0;
}
