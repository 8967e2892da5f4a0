/*
 * Turns each section of the written song into notes, and mixes notes into stereo. songNotes makes
 * one Arranger per section that has bars, ending it at the next section's start. The Arranger
 * checks the timing, parses the chords into half-bar slots and adds the written lines. Then, bar
 * by bar, it adds chords, bass and drums, each picked by one style letter, and last the effects.
 * Every random value comes from one Noise per section, seeded from the section's start, so the
 * output repeats exactly but shifts if the order of draws changes. renderNotes renders all notes
 * into a dry and a send bus and adds the room reverb.
 */
#include "arrange.h"

#include <algorithm>

#include "notation.h"

namespace {

class Arranger {
public:
    // Holds references to the section and the shared note list, so both must outlive the Arranger.
    Arranger(const Section& section, double end, std::vector<Note>& notes)
        : s_(section), notes_(notes), noise_(static_cast<uint32_t>(section.start * 1000.0) + 17u)
    {
        // One step is a sixteenth note: a quarter at kSongTempo, split in four.
        step_ = 60.0 / kSongTempo / 4.0;
        // Time left between the end of the last bar and the next cue. Example: if the bars take
        // 7.5 s and the cue is 8 s after the section starts, hold_ is 0.5.
        hold_ = (end - section.start) - section.bars * kStepsPerBar * step_;
    }

    bool run(std::string& error)
    {
        // Allows rounding noise. Any real overrun means the cue comes before the written bars end.
        if (hold_ < -1e-9) {
            error = "its bars run past its cue";
            return false;
        }
        // Chords are parsed first because addChords and addBass read halves_ by bar.
        if (!chords(error))
            return false;
        for (const Line& line : s_.lines)
            if (line.notes != nullptr && !addLine(line, error))
                return false;
        const std::string chordStyle = letters(s_.chordStyle);
        const std::string bassStyle = letters(s_.bassStyle);
        const std::string drumStyle = letters(s_.drumStyle);
        // Each style string needs exactly one letter per bar, because the loop below indexes them
        // by bar.
        for (const std::string* style : {&chordStyle, &bassStyle, &drumStyle}) {
            if (static_cast<int>(style->size()) != s_.bars) {
                error = "a style of " + std::to_string(style->size()) + " letters";
                return false;
            }
        }
        for (int bar = 0; bar < s_.bars; ++bar) {
            addChords(bar, chordStyle[static_cast<size_t>(bar)]);
            addBass(bar, bassStyle[static_cast<size_t>(bar)]);
            addDrums(bar, drumStyle[static_cast<size_t>(bar)]);
        }
        // Effects are optional. A null effects string adds nothing.
        return s_.effects == nullptr || addEffects(error);
    }

private:
    double timeOf(int step) const { return s_.start + step * step_; }

    // A note that sounds to the end of the section is held on to the next cue: the bars keep
    // the song's one tempo, and the time left before the cue is a held last chord.
    double toCue(int step, double held) const
    {
        const double end = s_.bars * kStepsPerBar * step_;
        // Times here are relative to the section start. With step_ 0.125 and bars ending at 8 s, a
        // note starting at 7.5 s and held 0.4 s ends at 7.9 s. That is at or past 7.75 s, so hold_
        // is added to it.
        return step * step_ + held >= end - 2.0 * step_ ? held + hold_ : held;
    }

    void add(Voice voice, double start, double held, double pitch, float velocity, float pan)
    {
        Note note;
        note.voice = voice;
        note.start = start;
        note.held = held;
        note.pitch = pitch;
        note.velocity = velocity;
        note.pan = pan;
        // Gives each note its own seed for the noisy voices. The |1 keeps it odd, so it is never
        // zero.
        note.seed = noise_.next() | 1u;
        notes_.push_back(note);
    }

    // A little life in the levels of repeated hits.
    float humanise(float velocity) { return velocity * static_cast<float>(noise_.range(0.88, 1.0)); }

    bool chords(std::string& error)
    {
        const std::vector<std::string> bars = splitBars(s_.chords);
        if (static_cast<int>(bars.size()) != s_.bars) {
            error = "chords for " + std::to_string(bars.size()) + " bars";
            return false;
        }
        // A bar with one chord name fills both halves with it, since names[0] and names.back() are
        // then the same name.
        for (const std::string& bar : bars) {
            const std::vector<std::string> names = splitWords(bar, " ");
            if (names.empty() || names.size() > 2) {
                error = "one or two chords a bar, not '" + bar + "'";
                return false;
            }
            Chord first, second;
            if (!parseChord(names[0], first) || !parseChord(names.back(), second)) {
                error = "no chord in '" + bar + "'";
                return false;
            }
            // halves_ gets two entries per bar, in order, which is the layout chordAt indexes as
            // bar*2+half.
            halves_.push_back(first);
            halves_.push_back(second);
        }
        return true;
    }

    // The chord of the given half bar.
    const Chord& chordAt(int bar, int half) const { return halves_[static_cast<size_t>(bar * 2 + half)]; }

    bool addLine(const Line& line, std::string& error)
    {
        std::vector<Step> steps;
        if (!parseLine(line.notes, s_.bars, steps, error))
            return false;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind != Step::Start)
                continue;
            // A note lasts from its Start step through every Hold step after it. For example, 3
            // steps at step_ 0.125 give 0.375 − min(0.04, 0.0375) = 0.3375 s.
            size_t length = 1;
            while (i + length < steps.size() && steps[i + length].kind == Step::Hold)
                ++length;
            // Notes a little shorter than their steps, so repeated notes are heard as two.
            const double held = toCue(static_cast<int>(i), length * step_ - std::min(0.04, step_ * 0.3));
            // Steps on a multiple of eight get full velocity, the rest 0.9.
            const float accent = (i % 8 == 0) ? 1.0f : 0.9f;
            add(line.voice, timeOf(static_cast<int>(i)), held, steps[i].pitch + s_.transpose,
                line.velocity * accent, line.pan);
        }
        return true;
    }

    void chordTones(const Chord& chord, int low, float velocity, Voice voice, double start, double held,
                    bool spread)
    {
        int index = 0;
        for (int interval : chord.intervals) {
            const int pitch = placeInRange(chord.root + interval, low) + s_.transpose;
            // Alternates left and right by tone index: wide (±0.7) for pads, slightly off-centre
            // for keys.
            const float pan = spread ? (index % 2 == 0 ? -0.7f : 0.7f) : (index % 2 == 0 ? -0.1f : 0.6f);
            add(voice, start, held, pitch, velocity, pan);
            ++index;
        }
    }

    void addChords(int bar, char style)
    {
        const int first = bar * kStepsPerBar;
        // Eight steps, half a bar. The pad styles are p, b, a and q.
        const double half = 8 * step_;
        const bool pad = style == 'p' || style == 'b' || style == 'a' || style == 'q';
        if (pad) {
            const float velocity = style == 'p' ? 0.9f : style == 'q' ? 0.35f : 0.55f;
            for (int h = 0; h < 2; ++h) {
                const Chord& chord = chordAt(bar, h);
                // A chord held over both halves is one long note.
                if (h == 1 && chord.root == chordAt(bar, 0).root && chord.intervals == chordAt(bar, 0).intervals)
                    break;
                // When both halves hold the same chord, the first half plays for the whole bar and
                // the second half is skipped by the break above.
                const bool whole = h == 0 && chord.root == chordAt(bar, 1).root
                    && chord.intervals == chordAt(bar, 1).intervals;
                chordTones(chord, 53, velocity, Voice::Pad, timeOf(first + h * 8),
                           toCue(first + h * 8, whole ? 2 * half : half), true);
            }
        }
        if (style == 's' || style == 'b') {
            // Off-beat eighths 1, 3, 5 and 7, that is steps 2, 6, 10 and 14. Eighth/4 picks the
            // half, and eighths 3 and 7 are accented.
            for (int eighth = 1; eighth < 8; eighth += 2) {
                const Chord& chord = chordAt(bar, eighth / 4);
                chordTones(chord, 57, humanise(eighth == 3 || eighth == 7 ? 1.0f : 0.85f), Voice::Keys,
                           timeOf(first + eighth * 2), step_ * 1.1, false);
            }
        }
        if (style == 'a') {
            for (int sixteenth = 0; sixteenth < kStepsPerBar; ++sixteenth) {
                const Chord& chord = chordAt(bar, sixteenth / 8);
                const size_t tones = chord.intervals.size();
                // Walks up and down the chord tones. With 3 tones the period is 4 and the tone
                // index runs 0, 1, 2, 1. A one-tone chord gets period 1, so it always plays tone
                // 0.
                const int up = sixteenth % static_cast<int>(tones * 2 - 2 == 0 ? 1 : tones * 2 - 2);
                const size_t which = static_cast<size_t>(up < static_cast<int>(tones) ? up : 2 * (static_cast<int>(tones) - 1) - up);
                const int pitch = placeInRange(chord.root + chord.intervals[which], 72) + s_.transpose;
                add(Voice::Bell, timeOf(first + sixteenth), step_, pitch,
                    humanise(sixteenth % 4 == 0 ? 0.42f : 0.3f), sixteenth % 2 == 0 ? -0.8f : 0.8f);
            }
        }
    }

    void addBass(int bar, char style)
    {
        const int first = bar * kStepsPerBar;
        // Bass notes are placed relative to 40. tone() clamps the index to the chord's last
        // interval, so short chords repeat their top tone.
        auto root = [&](int half) { return placeInRange(chordAt(bar, half).root, 40) + s_.transpose; };
        auto tone = [&](int half, size_t index) {
            const Chord& chord = chordAt(bar, half);
            return root(half) + chord.intervals[std::min(index, chord.intervals.size() - 1)];
        };
        if (style == 'p' || style == 'q') {
            // Only the roots are compared, so a change of chord quality over the same root keeps
            // one bass note.
            const bool same = chordAt(bar, 0).root == chordAt(bar, 1).root;
            const float velocity = style == 'p' ? 0.8f : 0.3f;
            add(Voice::Bass, timeOf(first), toCue(first, (same ? 16 : 8) * step_ - 0.03), root(0), velocity, 0.0f);
            if (!same)
                add(Voice::Bass, timeOf(first + 8), toCue(first + 8, 8 * step_ - 0.03), root(1), velocity, 0.0f);
        } else if (style == 'b') {
            // Eighths: root, -, fifth, octave, root, -, fifth, third.
            struct Hit {
                int eighth;
                int length;  // eighths
                int what;    // 0 root, 1 fifth, 2 octave, 3 third
            };
            // Each hit lasts its length in eighths, at 80% of its steps, so notes are detached.
            static const Hit hits[] = {{0, 2, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 0}, {6, 1, 1}, {7, 1, 3}};
            for (const Hit& hit : hits) {
                const int half = hit.eighth / 4;
                const int pitch = hit.what == 0 ? root(half)
                    : hit.what == 1             ? root(half) + 7
                    : hit.what == 2             ? root(half) + 12
                                                : tone(half, 1);
                add(Voice::Bass, timeOf(first + hit.eighth * 2), hit.length * 2 * step_ * 0.8, pitch,
                    humanise(hit.what == 0 ? 1.0f : 0.8f), 0.0f);
            }
        } else if (style == 'w') {
            for (int quarter = 0; quarter < 4; ++quarter) {
                const int half = quarter / 2;
                // Walking line: quarters 0, 1 and 2 take interval indices 0, 1 and 2, and quarter
                // 3 takes the root plus 9 semitones.
                const size_t index = static_cast<size_t>(quarter % 2 == 0 ? (quarter == 0 ? 0 : 2) : 1);
                const int pitch = quarter == 3 ? root(half) + 9 : tone(half, index);
                add(Voice::Bass, timeOf(first + quarter * 4), 4 * step_ * 0.85, pitch, humanise(0.9f), 0.0f);
            }
        }
    }

    void hit(Voice voice, int step, float velocity, float pan)
    {
        // Drums ignore pitch, so every hit uses 60 and lasts one step.
        add(voice, timeOf(step), step_, 60.0, humanise(velocity), pan);
    }

    void addDrums(int bar, char style)
    {
        const int first = bar * kStepsPerBar;
        switch (style) {
        case 'h':
            // Hats on every even step, louder on steps 2, 6, 10 and 14.
            for (int s = 0; s < kStepsPerBar; s += 2)
                hit(Voice::Hat, first + s, s % 4 == 2 ? 0.8f : 0.55f, 0.55f);
            break;
        case 'l':
            hit(Voice::Kick, first, 0.9f, 0.0f);
            hit(Voice::Kick, first + 8, 0.8f, 0.0f);
            for (int s = 0; s < kStepsPerBar; s += 2)
                hit(Voice::Hat, first + s, s % 4 == 2 ? 0.85f : 0.6f, 0.55f);
            for (int s = 1; s < kStepsPerBar; s += 2)
                hit(Voice::Shaker, first + s, 0.5f, -0.65f);
            break;
        case 'f':
        case 'F':
            if (style == 'F')
                hit(Voice::Splash, first, 1.0f, -0.2f);
            hit(Voice::Kick, first, 1.0f, 0.0f);
            hit(Voice::Kick, first + 8, 0.9f, 0.0f);
            hit(Voice::Kick, first + 10, 0.55f, 0.0f);
            hit(Voice::Snare, first + 4, 0.85f, 0.05f);
            hit(Voice::Snare, first + 12, 0.9f, 0.05f);
            for (int s = 0; s < kStepsPerBar; s += 2) {
                if (s == 14)
                    hit(Voice::OpenHat, first + s, 0.8f, 0.55f);
                else
                    hit(Voice::Hat, first + s, s % 4 == 2 ? 0.9f : 0.65f, 0.55f);
            }
            for (int s = 1; s < kStepsPerBar; s += 2)
                hit(Voice::Shaker, first + s, 0.7f, -0.65f);
            break;
        case 'r':
            hit(Voice::Kick, first, 0.9f, 0.0f);
            for (int s = 0; s < 8; s += 2)
                hit(Voice::Hat, first + s, 0.7f, 0.55f);
            // Snare roll into the next bar. Velocity rises from 0.45 at step 8 to 0.94 at step 15.
            for (int s : {8, 10, 12, 13, 14, 15})
                hit(Voice::Snare, first + s, 0.45f + 0.07f * static_cast<float>(s - 8), 0.05f);
            break;
        case 'e':
            hit(Voice::Kick, first, 1.0f, 0.0f);
            hit(Voice::Splash, first, 1.0f, -0.2f);
            break;
        // Any other letter, such as a rest, adds no drums for that bar.
        default:
            break;
        }
    }

    bool addEffects(std::string& error)
    {
        // One token per eighth, with spaces and bar lines as separators. Token i starts at step
        // 2i.
        const std::vector<std::string> tokens = splitWords(s_.effects, " |");
        if (static_cast<int>(tokens.size()) != s_.bars * 8) {
            error = "effects for " + std::to_string(tokens.size()) + " eighths";
            return false;
        }
        for (size_t i = 0; i < tokens.size(); ++i) {
            const double start = timeOf(static_cast<int>(i) * 2);
            if (tokens[i] == "o") {
                add(Voice::Bubble, start, 0.1, noise_.range(76.0, 88.0), 0.8f,
                    static_cast<float>(noise_.range(-0.6, 0.6)));
            } else if (tokens[i] == "O") {
                // A burst of six bubbles, each 35 to 80 ms after the one before.
                double at = start;
                for (int b = 0; b < 6; ++b) {
                    add(Voice::Bubble, at, 0.1, noise_.range(70.0, 92.0), static_cast<float>(noise_.range(0.5, 0.9)),
                        static_cast<float>(noise_.range(-0.7, 0.7)));
                    at += noise_.range(0.035, 0.08);
                }
            } else if (tokens[i] == "q") {
                add(Voice::Squeak, start, 0.2, 74.0, 0.9f, 0.4f);
            } else if (tokens[i] != ".") {
                error = "'" + tokens[i] + "' is no effect";
                return false;
            }
        }
        return true;
    }

    const Section& s_;
    std::vector<Note>& notes_;
    Noise noise_;
    double step_ = 0.0;
    double hold_ = 0.0;  // seconds from the end of the last bar to the next cue
    std::vector<Chord> halves_;
};

}  // namespace

// The last section only gives the end time of the one before it, since it is never arranged
// itself. Sections with no bars are skipped. An error stops the whole song and names the section.
bool songNotes(const Section* sections, int count, std::vector<Note>& notes, std::string& error)
{
    notes.clear();
    for (int i = 0; i + 1 < count; ++i) {
        const Section& section = sections[i];
        if (section.bars <= 0)
            continue;
        Arranger arranger(section, sections[i + 1].start, notes);
        if (!arranger.run(error)) {
            error = std::string("section \"") + section.name + "\": " + error;
            return false;
        }
    }
    return true;
}

Stereo renderNotes(const std::vector<Note>& notes, double seconds)
{
    // Notes past the end are cut off by emit in renderNote.
    const size_t frames = static_cast<size_t>(seconds * kSampleRate);
    Stereo dry(frames);
    Stereo send(frames);
    for (const Note& note : notes)
        renderNote(note, dry, send);
    // The reverb runs over the send bus along with the dry mix, and the dry buffer is returned.
    Reverb room(0.55, 0.5);
    room.process(send, dry, 1.0f);
    return dry;
}
