/*
 * Turns the song's text notation into numbers: note names into MIDI pitches, chord names into a
 * root and intervals, and lines into sixteenth steps. splitWords is the tokenizer under the
 * others. parseLine leans on parseNote and expands each eighth into two Steps, so a line must come
 * to bars × kStepsPerBar steps.
 */
#include "notation.h"

#include <cctype>
#include <cstring>

namespace {

int pitchClass(char letter)
{
    // Indexed by the lowercase letter minus 'a'. Callers check the range a to g first.
    static const int classes[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return classes[letter - 'a'];
}

}  // namespace

std::vector<std::string> splitWords(const std::string& text, const char* separators)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::strchr(separators, c) != nullptr) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::vector<std::string> splitBars(const char* text)
{
    std::vector<std::string> bars;
    std::string bar;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '|') {
            bars.push_back(bar);
            bar.clear();
        } else {
            bar += *c;
        }
    }
    // A trailing bar with only spaces is dropped. A text with no '|' still gives one bar, even
    // when it is empty.
    if (bars.empty() || !splitWords(bar, " ").empty())
        bars.push_back(bar);
    return bars;
}

// "c5", "bb4", "f#5": MIDI note number, or -1.
int parseNote(const std::string& name)
{
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g')
        return -1;
    int pitch = pitchClass(name[0]);
    size_t at = 1;
    if (name[at] == 'b' || name[at] == '#') {
        pitch += name[at] == 'b' ? -1 : 1;
        ++at;
    }
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at])))
        return -1;
    // Octave digit d maps to 12 × (d + 1): "c5" gives 72, and "bb4" gives 11 − 1 + 60 = 70.
    return pitch + 12 * (name[at] - '0' + 1);
}

bool parseChord(const std::string& name, Chord& chord)
{
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        return false;
    chord.root = pitchClass(static_cast<char>(name[0] - 'A' + 'a'));
    size_t at = 1;
    if (at < name.size() && (name[at] == 'b' || name[at] == '#')) {
        // A flat adds 11 rather than subtracting 1, so the modulo below never sees a negative
        // root.
        chord.root += name[at] == 'b' ? 11 : 1;
        ++at;
    }
    chord.root %= 12;
    const std::string quality = name.substr(at);
    struct Kind {
        const char* name;
        std::vector<int> intervals;
    };
    static const Kind kinds[] = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},  {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}},
        {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},
    };
    for (const Kind& kind : kinds) {
        if (quality == kind.name) {
            chord.intervals = kind.intervals;
            return true;
        }
    }
    return false;
}

// The pitch of class `pc` that lies in [low, low + 12).
int placeInRange(int pc, int low)
{
    // The double modulo handles pc below low. For pc 2 and low 60, (2 − 60) % 12 is −10, which
    // becomes 2, giving 62.
    int pitch = low + ((pc - low) % 12 + 12) % 12;
    return pitch;
}

bool parseLine(const char* text, int bars, std::vector<Step>& steps, std::string& error)
{
    steps.clear();
    for (const std::string& token : splitWords(text, " |")) {
        const std::vector<std::string> halves = splitWords(token, "/");
        if (halves.empty() || halves.size() > 2) {
            error = "bad token '" + token + "'";
            return false;
        }
        for (size_t h = 0; h < 2; ++h) {
            // A whole eighth is a note (or rest) followed by its own hold.
            const std::string& word = halves.size() == 2 ? halves[h] : halves[0];
            Step step;
            // A single token gives two steps. "c5" gives Start then Hold, "." gives Rest twice and
            // "-" gives Hold twice. With "c5/d5" each half stands alone and gives one step.
            if (word == "-" || (halves.size() == 1 && h == 1 && word != ".")) {
                step.kind = Step::Hold;
            } else if (word == ".") {
                step.kind = Step::Rest;
            } else {
                step.kind = Step::Start;
                step.pitch = parseNote(word);
                if (step.pitch < 0) {
                    error = "'" + word + "' is no note";
                    return false;
                }
            }
            steps.push_back(step);
        }
    }
    // Each eighth is two steps, so the message counts eighths as steps / 2.
    if (static_cast<int>(steps.size()) != bars * kStepsPerBar) {
        error = "a line of " + std::to_string(steps.size() / 2) + " eighths in " + std::to_string(bars)
            + " bars";
        return false;
    }
    return true;
}

std::string letters(const char* text)
{
    std::string result;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ')
            result += *c;
    return result;
}
