/*
 * Synthesises each kind of note into a dry buffer and a reverb send buffer. renderNote picks a
 * voice function by note.voice. Each voice builds its oscillators, filters and envelope, then
 * hands emit a lambda that makes one sample from the time since the note began. emit scales that
 * sample by gain and velocity, pans it and adds it to both buffers. The lambdas keep state such as
 * phase and filter memory between calls, so they depend on being called once per frame, in order.
 * The noisy voices seed their Noise from note.seed, so each hit differs yet renders the same on
 * every run.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs `sample(t)` for every frame of a note `length` seconds long and mixes it in.
template <class Sample>
void emit(const Note& note, double length, float gain, float sendLevel, Stereo& dry, Stereo& send,
          Sample sample)
{
    // The pan gains are worked out once and used for every frame of the note.
    float left = 0.0f, right = 0.0f;
    panGains(note.pan, left, right);
    const long first = std::lround(note.start * kSampleRate);
    const long count = std::lround(length * kSampleRate);
    const float level = gain * note.velocity;
    for (long i = 0; i < count; ++i) {
        const long frame = first + i;
        // Frames before the buffer start are skipped without calling sample, so stateful
        // oscillators start at the first frame that is kept. Rendering stops at the buffer end.
        if (frame < 0)
            continue;
        if (static_cast<size_t>(frame) >= dry.frames())
            break;
        const float value = sample(static_cast<double>(i) / kSampleRate) * level;
        dry.add(static_cast<size_t>(frame), value, left, right);
        send.add(static_cast<size_t>(frame), value * sendLevel, left, right);
    }
}

// Pitch and filter sweeps change slowly: they are worked out every few samples.
constexpr int kControlEvery = 16;

// True on every 16th frame, counting from the note start, including t = 0. Voices that set
// frequency under this check therefore have it set before the first advance.
bool controlStep(double t)
{
    return std::lround(t * kSampleRate) % kControlEvery == 0;
}

// Vibrato in semitones that fades in after `delay` seconds.
double vibrato(double t, double rate, double depth, double delay)
{
    if (t < delay)
        return 0.0;
    // The depth ramps in linearly over 0.3 s. With delay 0.25, at t = 0.4 the vibrato is at half
    // depth.
    const double fade = std::min(1.0, (t - delay) / 0.3);
    return depth * fade * std::sin(2.0 * kPi * rate * t);
}

void lead(const Note& n, Stereo& dry, Stereo& send)
{
    const Envelope env{0.006, 0.25, 0.6, 0.08};
    Phase phase;
    Filter filter(Filter::LowPass, 2000.0, 0.9);
    double frequency = 0.0;
    emit(n, env.length(n.held), 0.22f, 0.35f, dry, send, [&](double t) {
        if (controlStep(t)) {
            frequency = noteFrequency(n.pitch + vibrato(t, 5.5, 0.12, 0.25));
            // A bright attack: the cutoff falls from 4800 Hz toward 1800 Hz with a 0.12 s time
            // constant.
            filter.setCutoff(1800.0 + 3000.0 * std::exp(-t / 0.12));
        }
        phase.advance(frequency);
        const float raw = 0.65f * pulseOf(phase, 0.3) + 0.35f * sawOf(phase);
        return filter.process(raw) * static_cast<float>(env.at(t, n.held));
    });
}

void whistle(const Note& n, Stereo& dry, Stereo& send)
{
    const Envelope env{0.04, 0.3, 0.8, 0.12};
    Phase phase;
    Noise noise(n.seed);
    // The breath noise is band-passed an octave above the note.
    Filter breath(Filter::BandPass, noteFrequency(n.pitch) * 2.0, 2.0);
    double frequency = 0.0;
    emit(n, env.length(n.held), 0.26f, 0.5f, dry, send, [&](double t) {
        if (controlStep(t))
            frequency = noteFrequency(n.pitch + vibrato(t, 6.0, 0.2, 0.15));
        phase.advance(frequency);
        const float tone = sineOf(phase.value) + 0.12f * sineOf(phase.value * 2.0);
        const float air = breath.process(noise.bipolar()) * 0.15f;
        return (tone + air) * static_cast<float>(env.at(t, n.held));
    });
}

void bell(const Note& n, Stereo& dry, Stereo& send)
{
    const double f = noteFrequency(n.pitch);
    // FM bell with a 3.5 ratio. Its modulation index falls from 2.0 to 0.2, and it always rings
    // 2.2 s whatever the held time.
    emit(n, 2.2, 0.2f, 0.6f, dry, send, [&](double t) {
        const double index = 1.8 * std::exp(-t / 0.12) + 0.2;
        const double modulator = std::sin(2.0 * kPi * 3.5 * f * t) * index;
        const double tone = std::sin(2.0 * kPi * f * t + modulator);
        const double attack = std::min(1.0, t / 0.002);
        return static_cast<float>(tone * attack * std::exp(-t / 0.55));
    });
}

void keys(const Note& n, Stereo& dry, Stereo& send)
{
    const Envelope env{0.003, 0.25, 0.25, 0.07};
    const double f = noteFrequency(n.pitch);
    emit(n, env.length(n.held), 0.16f, 0.4f, dry, send, [&](double t) {
        // FM at a 1:1 ratio, with the index falling from 1.55 to 0.25 for a bright attack that
        // mellows.
        const double index = 1.3 * std::exp(-t / 0.15) + 0.25;
        const double tone = std::sin(2.0 * kPi * f * t + index * std::sin(2.0 * kPi * f * t));
        return static_cast<float>(tone * env.at(t, n.held));
    });
}

void pad(const Note& n, Stereo& dry, Stereo& send)
{
    const Envelope env{0.35, 1.0, 0.85, 0.5};
    Phase a, b;
    Filter filter(Filter::LowPass, 1300.0, 0.7);
    // Two saws detuned ±0.07 semitones beat against each other.
    const double upper = noteFrequency(n.pitch + 0.07), lower = noteFrequency(n.pitch - 0.07);
    emit(n, env.length(n.held), 0.1f, 0.7f, dry, send, [&](double t) {
        a.advance(upper);
        b.advance(lower);
        return filter.process(sawOf(a) + sawOf(b)) * static_cast<float>(env.at(t, n.held));
    });
}

void bass(const Note& n, Stereo& dry, Stereo& send)
{
    const Envelope env{0.004, 0.2, 0.55, 0.05};
    Phase phase;
    Filter filter(Filter::LowPass, 900.0, 1.1);
    const double frequency = noteFrequency(n.pitch);
    emit(n, env.length(n.held), 0.42f, 0.08f, dry, send, [&](double t) {
        phase.advance(frequency);
        if (controlStep(t))
            filter.setCutoff(350.0 + 1400.0 * std::exp(-t / 0.08));
        const float body = 0.7f * triangleOf(phase.value) + 0.3f * sawOf(phase);
        const float sub = sineOf(phase.value);
        return (filter.process(body) + 0.5f * sub) * static_cast<float>(env.at(t, n.held));
    });
}

void kick(const Note& n, Stereo& dry, Stereo& send)
{
    double phase = 0.0;
    emit(n, 0.35, 0.55f, 0.05f, dry, send, [&](double t) {
        // The pitch glides from 158 Hz down to 48 Hz. The note's pitch is not used.
        phase += (48.0 + 110.0 * std::exp(-t / 0.028)) / kSampleRate;
        const double click = t < 0.003 ? (1.0 - t / 0.003) * 0.3 : 0.0;
        return static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t / 0.16) + click);
    });
}

void snare(const Note& n, Stereo& dry, Stereo& send)
{
    Noise noise(n.seed);
    Filter band(Filter::BandPass, 1700.0, 0.8);
    emit(n, 0.4, 0.3f, 0.35f, dry, send, [&](double t) {
        const double tone = std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t / 0.04);
        const double rattle = band.process(noise.bipolar()) * 2.2 * std::exp(-t / 0.09);
        return static_cast<float>(0.5 * tone + rattle);
    });
}

void hat(const Note& n, double decay, float gain, Stereo& dry, Stereo& send)
{
    Noise noise(n.seed);
    Filter high(Filter::HighPass, 7500.0, 0.7);
    // Lasts seven decay times. The closed hat (0.025) runs 0.175 s and the open hat (0.12) runs
    // 0.84 s.
    emit(n, decay * 7.0, gain, 0.15f, dry, send, [&](double t) {
        return static_cast<float>(high.process(noise.bipolar()) * std::exp(-t / decay));
    });
}

void shaker(const Note& n, Stereo& dry, Stereo& send)
{
    Noise noise(n.seed);
    Filter high(Filter::HighPass, 5000.0, 0.7);
    emit(n, 0.12, 0.05f, 0.2f, dry, send, [&](double t) {
        const double shape = std::min(1.0, t / 0.012) * std::exp(-t / 0.03);
        return static_cast<float>(high.process(noise.bipolar()) * shape);
    });
}

void splash(const Note& n, Stereo& dry, Stereo& send)
{
    Noise noise(n.seed);
    Filter high(Filter::HighPass, 3500.0, 0.6);
    Filter low(Filter::LowPass, 11000.0, 0.6);
    emit(n, 3.0, 0.16f, 0.6f, dry, send, [&](double t) {
        const double shape = std::min(1.0, t / 0.004) * std::exp(-t / 0.6);
        return static_cast<float>(low.process(high.process(noise.bipolar())) * shape);
    });
}

void bubble(const Note& n, Stereo& dry, Stereo& send)
{
    // A bubble's pitch rises as it shrinks towards the surface.
    const double f = noteFrequency(n.pitch);
    double phase = 0.0;
    // Lower bubbles live longer. At f = 200 Hz, life is 0.07 + 0.05 = 0.12 s, and the note runs
    // 0.192 s while its frequency rises to 3.88 f.
    const double life = 0.07 + 0.5 / f * 20.0;
    emit(n, life * 1.6, 0.28f, 0.5f, dry, send, [&](double t) {
        phase += f * (1.0 + 1.8 * t / life) / kSampleRate;
        const double shape = std::min(1.0, t / 0.002) * std::exp(-t / (life * 0.35));
        return static_cast<float>(std::sin(2.0 * kPi * phase) * shape);
    });
}

void squeak(const Note& n, Stereo& dry, Stereo& send)
{
    // The duck: a nasal pulse that swoops up and settles.
    Phase phase;
    Filter nose(Filter::BandPass, 1800.0, 2.5);
    const double length = n.held;
    emit(n, length + 0.05, 0.3f, 0.4f, dry, send, [&](double t) {
        const double x = t / length;
        // The pitch peaks 7 semitones up at about x = 0.36, then eases to 2 semitones below the
        // note at the end.
        const double bend = 7.0 * std::sin(kPi * std::min(1.0, x * 1.4)) - 2.0 * x;
        phase.advance(noteFrequency(n.pitch + bend));
        // A 10 ms attack, then after the held length a 12 ms decay within the extra 50 ms.
        const double shape = std::min(1.0, t / 0.01) * (t < length ? 1.0 : std::exp(-(t - length) / 0.012));
        return nose.process(pulseOf(phase, 0.2)) * static_cast<float>(shape) * 1.6f;
    });
}

}  // namespace

void renderNote(const Note& note, Stereo& dry, Stereo& send)
{
    switch (note.voice) {
    case Voice::Lead: lead(note, dry, send); break;
    case Voice::Whistle: whistle(note, dry, send); break;
    case Voice::Bell: bell(note, dry, send); break;
    case Voice::Keys: keys(note, dry, send); break;
    case Voice::Pad: pad(note, dry, send); break;
    case Voice::Bass: bass(note, dry, send); break;
    case Voice::Kick: kick(note, dry, send); break;
    case Voice::Snare: snare(note, dry, send); break;
    // The closed and open hats share one voice, with different decay and gain.
    case Voice::Hat: hat(note, 0.025, 0.12f, dry, send); break;
    case Voice::OpenHat: hat(note, 0.12, 0.09f, dry, send); break;
    case Voice::Shaker: shaker(note, dry, send); break;
    case Voice::Splash: splash(note, dry, send); break;
    case Voice::Bubble: bubble(note, dry, send); break;
    case Voice::Squeak: squeak(note, dry, send); break;
    }
}
