// The synthesiser's building blocks: a seeded noise source, oscillators, an envelope,
// filters and a small stereo reverb. Everything runs at 44.1 kHz in float samples and is
// deterministic: the same calls give the same samples, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A stereo signal, one buffer per side.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
    void add(size_t frame, float sample, float gainLeft, float gainRight)
    {
        if (frame < left.size()) {
            left[frame] += sample * gainLeft;
            right[frame] += sample * gainRight;
        }
    }
};

// A small xorshift generator: the only source of "randomness", always seeded.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 0 .. 1
    double uniform() { return static_cast<double>(next() >> 8) / 16777216.0; }
    // -1 .. 1
    float bipolar() { return static_cast<float>(uniform() * 2.0 - 1.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }

private:
    uint32_t state_;
};

// MIDI note number to frequency in Hz (69 = A 440).
double noteFrequency(double note);

// Equal-power pan: -1 left, 0 centre, 1 right.
void panGains(float pan, float& left, float& right);

// A phase that runs 0..1 at a frequency that may change every sample.
struct Phase {
    double value = 0.0;
    double step = 0.0;  // last increment, for the band-limiting corrections
    double advance(double frequency)
    {
        step = frequency / kSampleRate;
        value += step;
        if (value >= 1.0)
            value -= 1.0;
        return value;
    }
};

float sineOf(double phase);
// Band-limited (polyBLEP) sawtooth and pulse, for a phase that has just advanced.
float sawOf(const Phase& phase);
float pulseOf(const Phase& phase, double width);
float triangleOf(double phase);

// Attack, decay to a sustain level, release after the note's end; times in seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    // Level at time t after the start of a note held for `held` seconds.
    double at(double t, double held) const;
    // How long the note sounds in all, release included.
    double length(double held) const { return held + release * 6.0; }
};

// State-variable filter (trapezoidal), one per note or voice.
class Filter {
public:
    enum Kind { LowPass, BandPass, HighPass };
    Filter(Kind kind, double cutoff, double resonance) : kind_(kind), q_(resonance) { setCutoff(cutoff); }
    void setCutoff(double cutoff);
    float process(float input);

private:
    Kind kind_;
    double q_;
    double g_ = 0.0, k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// A gentle room: parallel damped combs into series all-passes, one set per side with
// slightly different lengths so the tail is wide.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    // Adds the wet signal of `send` into `out`, at `wet`.
    void process(const Stereo& send, Stereo& out, float wet);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    float run(Comb (&combs)[8], AllPass (&passes)[4], float input);

    Comb combs_[2][8];
    AllPass passes_[2][4];
    float feedback_;
    float damping_;
};
