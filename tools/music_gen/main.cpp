// kabrino_music_gen DIR: composes and renders the show's two sound files into DIR,
// rubberduckie.mp3 (the song) and tubdrain.mp3 (the drain). Same source, same bytes.
// With --sections it also lists the song's sections and their tempi.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arrange.h"
#include "drain.h"
#include "master.h"
#include "mp3_writer.h"
#include "song.h"

namespace {

constexpr int kBitRate = 160;
constexpr double kSongLoudness = -16.0;   // LUFS, integrated
constexpr double kDrainLoudness = -19.5;  // under the song: its slurp peaks no louder than the song
// Sample peak before encoding; the encoder's own overshoot stays under -1 dB true peak.
constexpr double kCeilingDb = -2.5;

bool finish(Stereo& signal, double loudness, const std::string& path, std::string& error)
{
    master(signal, loudness, kCeilingDb);
    if (!writeMp3(signal, kBitRate, path, error))
        return false;
    std::printf("%s: %.2f s, %.1f LUFS, sample peak %.2f dBFS\n", path.c_str(),
                static_cast<double>(signal.frames()) / kSampleRate, integratedLoudness(signal),
                samplePeakDb(signal));
    return true;
}

void listSections()
{
    for (int i = 0; i + 1 < kSongSectionCount; ++i) {
        const Section& s = kSongSections[i];
        const double end = kSongSections[i + 1].start;
        const double bars = s.bars * 4 * 60.0 / kSongTempo;
        std::printf("%-12s %6.2f - %6.2f s  %2d bars  %.2f bpm  held %.2f s at the cue  transpose %+d\n", s.name,
                    s.start, end, s.bars, kSongTempo, end - s.start - bars, s.transpose);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir;
    bool sections = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sections") == 0)
            sections = true;
        else if (dir.empty() && argv[i][0] != '-')
            dir = argv[i];
        else
            dir.clear(), i = argc;
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: kabrino_music_gen [--sections] DIR\n");
        return 2;
    }
    if (sections)
        listSections();

    const auto began = std::chrono::steady_clock::now();
    std::string error;
    std::vector<Note> notes;
    if (!songNotes(kSongSections, kSongSectionCount, notes, error)) {
        std::fprintf(stderr, "kabrino_music_gen: the song does not add up: %s\n", error.c_str());
        return 1;
    }
    Stereo song = renderNotes(notes, kSongSeconds);
    mixBus(song, kSongRide, kSongRideCount);
    if (!finish(song, kSongLoudness, dir + "/rubberduckie.mp3", error)) {
        std::fprintf(stderr, "kabrino_music_gen: %s\n", error.c_str());
        return 1;
    }
    Stereo drain = renderDrain();
    if (!finish(drain, kDrainLoudness, dir + "/tubdrain.mp3", error)) {
        std::fprintf(stderr, "kabrino_music_gen: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%zu notes, made in %.1f s\n", notes.size(), seconds);
    return 0;
}
