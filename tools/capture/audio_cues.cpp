#include "audio_cues.h"

#include <strings.h>


namespace {

// Splits a command into words; a word in double quotes may hold spaces.
std::vector<std::string> words(const char* text)
{
    std::vector<std::string> result;
    std::string current;
    bool quoted = false;
    bool inWord = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (*c == ' ' && !quoted) {
            if (inWord)
                result.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += *c;
            inWord = true;
        }
    }
    if (inWord)
        result.push_back(current);
    return result;
}

bool same(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

} // namespace

void AudioCueRecorder::reset()
{
    clockMs_ = 0;
    aliases_.clear();
    cues_.clear();
}

AudioCueRecorder::Alias* AudioCueRecorder::find(const std::string& name)
{
    for (Alias& alias : aliases_)
        if (alias.name == name)
            return &alias;
    return nullptr;
}

void AudioCueRecorder::halt(Alias& alias)
{
    if (!alias.playing)
        return;
    cues_[alias.cue].endMs = clockMs_;
    alias.playing = false;
}

int AudioCueRecorder::command(const char* text)
{
    std::vector<std::string> w = words(text);
    // "open FILE" alone names the device after the file.
    if (w.size() == 2 && same(w[0], "open"))
        w = {w[0], w[1], "alias", w[1]};
    if (w.size() == 4 && same(w[0], "open") && same(w[2], "alias")) {
        Alias* alias = find(w[3]);
        if (alias != nullptr && alias->file == w[1])
            return 0;
        if (alias == nullptr) {
            aliases_.push_back({w[3], w[1]});
            return 0;
        }
        halt(*alias);
        *alias = {w[3], w[1]};
        return 0;
    }
    if (w.size() != 2)
        return 1;
    Alias* alias = find(w[1]);
    if (alias == nullptr)
        return 1;
    if (same(w[0], "play")) {
        if (!alias->playing) {
            alias->playing = true;
            alias->cue = cues_.size();
            cues_.push_back({alias->file, clockMs_, UINT32_MAX});
        }
        return 0;
    }
    if (same(w[0], "stop")) {
        halt(*alias);
        return 0;
    }
    if (same(w[0], "close")) {
        halt(*alias);
        aliases_.erase(aliases_.begin() + (alias - aliases_.data()));
        return 0;
    }
    return 1;
}

AudioCueRecorder& captureAudioCues()
{
    static AudioCueRecorder recorder;
    return recorder;
}

int recordMediaCommand(const char* command)
{
    return captureAudioCues().command(command);
}
