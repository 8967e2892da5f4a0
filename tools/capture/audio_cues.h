// What the show asks the media layer to play, and when, recorded instead of played so the
// video can carry the same sound: the music from the start, the drain sound from its
// first request. Follows the demo's media layer: "open" of an alias that holds the same
// file does nothing, of an alias that holds another file closes it and opens the new one;
// "play" of an alias that is already playing (or has played to its end) does nothing, and a
// "play" after a "stop" starts the file again from its beginning. Words are case-blind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One stretch of a sound file on the show's time line.
struct AudioCue {
    std::string file;
    uint32_t startMs = 0;            // where it starts on the time line
    uint32_t endMs = UINT32_MAX;     // where it is stopped or closed; UINT32_MAX = never
};

class AudioCueRecorder {
public:
    // The time line position of the commands that follow.
    void setClock(uint32_t ms) { clockMs_ = ms; }
    void reset();

    // Takes one command string; 0 when understood, 1 otherwise (nothing changes then).
    int command(const char* text);

    const std::vector<AudioCue>& cues() const { return cues_; }

private:
    struct Alias {
        std::string name;
        std::string file;
        bool playing = false;
        size_t cue = 0;             // cues_ index while playing
    };
    Alias* find(const std::string& name);
    void halt(Alias& alias);

    uint32_t clockMs_ = 0;
    std::vector<Alias> aliases_;
    std::vector<AudioCue> cues_;
};

// The recorder the capture tool installs as the media command handler.
AudioCueRecorder& captureAudioCues();
int recordMediaCommand(const char* command);
