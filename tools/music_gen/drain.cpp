#include "drain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "instruments.h"

namespace {

constexpr double kSlurpStart = kDrainSlurpEnd - 2.4;

double smoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// How hard the water runs out at time t: builds up after the plug, strongest just before the
// end, gone with the slurp.
double flow(double t)
{
    return smoothStep(0.0, 2.5, t) * (0.55 + 0.45 * smoothStep(10.0, 60.0, t)) *
           (1.0 - smoothStep(kSlurpStart + 1.6, kDrainSlurpEnd, t));
}

// The swirling water: noise through a low-pass whose corner wanders, and from the middle on
// the hiss of the vortex over the plug hole.
void waterBed(Stereo& dry, Stereo& send)
{
    Noise noise(4242);
    Filter swirl[2] = {Filter(Filter::LowPass, 500.0, 1.4), Filter(Filter::LowPass, 500.0, 1.4)};
    Filter vortex[2] = {Filter(Filter::BandPass, 1400.0, 3.0), Filter(Filter::BandPass, 1400.0, 3.0)};
    const size_t end = std::min(dry.frames(), static_cast<size_t>((kDrainSlurpEnd + 8.0) * kSampleRate));
    for (size_t i = 0; i < end; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 32 == 0) {
            for (int side = 0; side < 2; ++side) {
                const double wander = std::sin(2.0 * kPi * (0.23 + 0.05 * side) * t)
                    + 0.6 * std::sin(2.0 * kPi * (0.61 - 0.07 * side) * t + 1.3)
                    + 0.3 * std::sin(2.0 * kPi * 1.7 * t + side);
                swirl[side].setCutoff(420.0 + 160.0 * wander);
                vortex[side].setCutoff(1200.0 + 500.0 * smoothStep(20.0, 62.0, t) + 120.0 * wander);
            }
        }
        // After the slurp only a trickle is left, fading.
        const double trickle = 0.08 * (1.0 - smoothStep(kDrainSlurpEnd, kDrainSlurpEnd + 8.0, t))
            * smoothStep(kDrainSlurpEnd - 0.5, kDrainSlurpEnd + 0.3, t);
        const double level = 0.5 * flow(t) + trickle;
        const double hiss = 0.18 * smoothStep(25.0, 60.0, t) * flow(t);
        for (int side = 0; side < 2; ++side) {
            const float n = noise.bipolar();
            const float value = static_cast<float>(swirl[side].process(n) * level + vortex[side].process(n) * hiss);
            (side == 0 ? dry.left : dry.right)[i] += value;
            (side == 0 ? send.left : send.right)[i] += value * 0.3f;
        }
    }
}

void bubbleAt(std::vector<Note>& notes, Noise& noise, double start, double pitch, float velocity)
{
    Note note;
    note.voice = Voice::Bubble;
    note.start = start;
    note.pitch = pitch;
    note.velocity = velocity;
    note.pan = static_cast<float>(noise.range(-0.6, 0.6));
    notes.push_back(note);
}

// Gurgles: runs of big, low bubbles, coming closer together as the water goes; small bright
// bubbles in between; at the end the drops.
std::vector<Note> bubbles()
{
    std::vector<Note> notes;
    Noise noise(777);
    // The plug comes out: one big glug run at once.
    for (int b = 0; b < 7; ++b)
        bubbleAt(notes, noise, 0.15 + b * 0.06, noise.range(46.0, 55.0), 1.0f);
    for (double t = 1.2; t < kSlurpStart;) {
        const double strength = flow(t);
        const int count = 2 + static_cast<int>(noise.uniform() * (3.0 + 6.0 * strength));
        double at = t;
        const double base = noise.range(45.0, 58.0);
        for (int b = 0; b < count; ++b) {
            bubbleAt(notes, noise, at, base + noise.range(-2.0, 5.0),
                     static_cast<float>(noise.range(0.45, 1.0) * (0.5 + 0.5 * strength)));
            at += noise.range(0.03, 0.09);
        }
        const double gap = 1.4 - 1.0 * smoothStep(5.0, 55.0, t);
        t = at + noise.range(0.4, 1.0) * gap;
    }
    for (double t = 0.5; t < kSlurpStart; t += noise.range(0.1, 0.6))
        bubbleAt(notes, noise, t, noise.range(82.0, 98.0), static_cast<float>(noise.range(0.15, 0.4) * flow(t)));
    // The last gulp under the slurp, then the plop.
    for (double t = kSlurpStart + 0.4; t < kDrainSlurpEnd - 0.1; t += noise.range(0.05, 0.11))
        bubbleAt(notes, noise, t, noise.range(42.0, 52.0), static_cast<float>(noise.range(0.6, 1.0)));
    bubbleAt(notes, noise, kDrainSlurpEnd + 0.05, 43.0, 1.0f);
    // Drops in the empty tub, further and further apart.
    double gap = 1.2;
    for (double t = kDrainSlurpEnd + 1.5; t < kDrainSeconds - 6.0; t += gap * noise.range(0.7, 1.3)) {
        bubbleAt(notes, noise, t, noise.range(88.0, 96.0), static_cast<float>(noise.range(0.35, 0.55)));
        gap *= 1.25;
    }
    return notes;
}

// The slurp: the last water sucked through the hole. A resonance that falls, noise that
// flutters, louder and louder until the air gets in and it stops.
void slurp(Stereo& dry, Stereo& send)
{
    Noise noise(99);
    Filter throat(Filter::BandPass, 1800.0, 5.0);
    Filter body(Filter::LowPass, 600.0, 2.0);
    const size_t first = static_cast<size_t>(kSlurpStart * kSampleRate);
    const size_t last = std::min(dry.frames(), static_cast<size_t>(kDrainSlurpEnd * kSampleRate));
    double phase = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i) / kSampleRate - kSlurpStart;
        const double x = t / (kDrainSlurpEnd - kSlurpStart);
        if (i % 16 == 0) {
            throat.setCutoff(1900.0 * std::pow(0.15, x));
            body.setCutoff(700.0 - 400.0 * x);
        }
        phase += (260.0 - 170.0 * x) / kSampleRate;
        const double flutter = 0.6 + 0.4 * std::sin(2.0 * kPi * (14.0 + 10.0 * x) * t);
        const double swell = smoothStep(0.0, 0.8, x) * (1.0 - smoothStep(0.96, 1.0, x));
        const float n = noise.bipolar();
        const double tone = std::sin(2.0 * kPi * phase) * 0.35;
        const float value = static_cast<float>((throat.process(n) * 2.2 + body.process(n) * 0.6 + tone) * flutter * swell * 0.8);
        dry.add(i, value, 0.72f, 0.69f);
        send.add(i, value * 0.4f, 0.72f, 0.69f);
    }
}

}  // namespace

Stereo renderDrain()
{
    const size_t frames = static_cast<size_t>(kDrainSeconds * kSampleRate);
    Stereo dry(frames);
    Stereo send(frames);
    waterBed(dry, send);
    for (const Note& note : bubbles())
        renderNote(note, dry, send);
    slurp(dry, send);
    Reverb bathroom(0.7, 0.35);
    bathroom.process(send, dry, 1.2f);
    return dry;
}
