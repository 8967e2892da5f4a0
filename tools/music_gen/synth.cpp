/*
 * Implements the oscillators, envelope, filter and reverb declared in synth.h. The saw and pulse
 * read a Phase that has just been advanced, and use its step to round off their jumps with
 * polyBLEP corrections. A Filter keeps its integrator state between process calls, and its
 * coefficients come from setCutoff, which the constructor calls. Reverb::process feeds each side
 * through its own eight parallel combs, then four all-passes in series, and adds the result into
 * the output buffer.
 */
#include "synth.h"

#include <cmath>

double noteFrequency(double note)
{
    // Twelve notes make one octave, so note 81 gives 440 × 2 = 880 Hz. Fractional notes give
    // pitches between the semitones.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void panGains(float pan, float& left, float& right)
{
    // A pan of -1 gives angle 0, so left is 1 and right is 0. A pan of 0 gives π/4, so both sides
    // are about 0.707 and their squares sum to 1.
    const double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

float sineOf(double phase)
{
    return static_cast<float>(std::sin(2.0 * kPi * phase));
}

namespace {

// The polyBLEP residual that rounds off a jump at phase 0 over one sample either side.
double blep(double t, double dt)
{
    if (dt <= 0.0)
        return 0.0;
    // Just after the wrap, t/dt runs from 0 to 1 and the residual runs from -1 to 0. Just before
    // the wrap, it runs from 0 up to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float sawOf(const Phase& phase)
{
    return static_cast<float>(2.0 * phase.value - 1.0 - blep(phase.value, phase.step));
}

float pulseOf(const Phase& phase, double width)
{
    double value = phase.value < width ? 1.0 : -1.0;
    // The pulse jumps up at phase 0 and down at `width`. The second correction shifts the phase so
    // that `width` lands at 0.
    value += blep(phase.value, phase.step);
    double shifted = phase.value - width;
    if (shifted < 0.0)
        shifted += 1.0;
    value -= blep(shifted, phase.step);
    return static_cast<float>(value);
}

float triangleOf(double phase)
{
    const double v = phase < 0.5 ? phase * 4.0 - 1.0 : 3.0 - phase * 4.0;
    return static_cast<float>(v);
}

double Envelope::at(double t, double held) const
{
    if (t < 0.0)
        return 0.0;
    auto holding = [this](double s) {
        if (s < attack)
            return s / attack;
        return sustain + (1.0 - sustain) * std::exp(-(s - attack) / decay);
    };
    // After the note ends, the release decays from whatever level the note had reached at `held`,
    // so the level never jumps.
    if (t < held)
        return holding(t);
    return holding(held) * std::exp(-(t - held) / release);
}

void Filter::setCutoff(double cutoff)
{
    // Clamping keeps the tan argument well below π/2; 18000 Hz gives about 1.28 radians.
    const double limited = cutoff < 20.0 ? 20.0 : (cutoff > 18000.0 ? 18000.0 : cutoff);
    g_ = std::tan(kPi * limited / kSampleRate);
    k_ = 1.0 / q_;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float Filter::process(float input)
{
    const double v0 = input;
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (kind_) {
    case LowPass:
        return static_cast<float>(v2);
    case BandPass:
        return static_cast<float>(v1);
    case HighPass:
        return static_cast<float>(v0 - k_ * v1 - v2);
    }
    return 0.0f;
}

namespace {

constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damping_(static_cast<float>(damping * 0.4))
{
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 8; ++i)
            combs_[side][i].line.assign(static_cast<size_t>(kCombLengths[i] + side * kStereoSpread), 0.0f);
        for (int i = 0; i < 4; ++i)
            passes_[side][i].line.assign(static_cast<size_t>(kAllPassLengths[i] + side * kStereoSpread), 0.0f);
    }
}

float Reverb::run(Comb (&combs)[8], AllPass (&passes)[4], float input)
{
    float sum = 0.0f;
    for (Comb& comb : combs) {
        const float delayed = comb.line[comb.at];
        // This is a one-pole low-pass inside the feedback loop; a higher damping_ makes the tail
        // darker.
        comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
        comb.line[comb.at] = input + comb.store * feedback_;
        comb.at = comb.at + 1 == comb.line.size() ? 0 : comb.at + 1;
        sum += delayed;
    }
    for (AllPass& pass : passes) {
        const float delayed = pass.line[pass.at];
        pass.line[pass.at] = sum + delayed * 0.5f;
        pass.at = pass.at + 1 == pass.line.size() ? 0 : pass.at + 1;
        sum = delayed - sum;
    }
    return sum;
}

void Reverb::process(const Stereo& send, Stereo& out, float wet)
{
    // The combs add up eight copies: scale the input down so the tail sits near the dry level.
    constexpr float kInputGain = 0.015f;
    // The loop stops at the shorter of the two buffers.
    for (size_t i = 0; i < send.frames() && i < out.frames(); ++i) {
        const float input = (send.left[i] + send.right[i]) * kInputGain;
        out.left[i] += run(combs_[0], passes_[0], input) * wet;
        out.right[i] += run(combs_[1], passes_[1], input) * wet;
    }
}
