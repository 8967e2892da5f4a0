/*
 * Measures the loudness and peak of a stereo signal, and brings it to a loudness target under a
 * peak ceiling. integratedLoudness gives each channel its own pair of K-weighting biquads,
 * averages the squares in 100 ms pieces and gates 400 ms blocks twice. master turns the gap to the
 * target into a linear gain and hands it to gainAndLimit, which scales and limits the signal in
 * place. Limiting lowers the loudness again, so master measures and applies twice.
 */
#include "master.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting, for our sample rate: a high shelf of about +4 dB above
// 1.7 kHz (the head) and a high-pass at 38 Hz.
Biquad headShelf()
{
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * kPi * fc / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w), s = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * c + s;
    return {a * ((a + 1.0) + (a - 1.0) * c + s) / a0, -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0,
            a * ((a + 1.0) + (a - 1.0) * c - s) / a0, 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0,
            ((a + 1.0) - (a - 1.0) * c - s) / a0};
}

Biquad lowCut()
{
    const double q = 0.5003270373238773, fc = 38.13547087602444;
    const double w = 2.0 * kPi * fc / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

double loudnessOf(double meanSquare)
{
    // The -0.691 is the BS.1770 offset. The 1e-20 floor keeps log10 finite, so silence reads about
    // -200.7.
    return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20));
}

}  // namespace

double integratedLoudness(const Stereo& signal)
{
    // Mean square of the weighted signal in 100 ms pieces; a block is four pieces (400 ms,
    // overlapping by 75 %).
    const size_t piece = kSampleRate / 10;
    std::vector<double> pieces;
    Biquad shelf[2] = {headShelf(), headShelf()};
    Biquad cut[2] = {lowCut(), lowCut()};
    double sum = 0.0;
    for (size_t i = 0; i < signal.frames(); ++i) {
        const double l = cut[0].process(shelf[0].process(signal.left[i]));
        const double r = cut[1].process(shelf[1].process(signal.right[i]));
        sum += l * l + r * r;
        if ((i + 1) % piece == 0) {
            pieces.push_back(sum / static_cast<double>(piece));
            sum = 0.0;
        }
    }
    std::vector<double> blocks;
    // Each block averages four pieces in a row. A signal shorter than four whole pieces gives no
    // blocks, so the absolute gate returns 0 and the result is -70.
    for (size_t i = 3; i < pieces.size(); ++i)
        blocks.push_back((pieces[i - 3] + pieces[i - 2] + pieces[i - 1] + pieces[i]) / 4.0);

    auto gatedMean = [&](double gateLufs) {
        double total = 0.0;
        size_t count = 0;
        for (double block : blocks) {
            if (loudnessOf(block) > gateLufs) {
                total += block;
                ++count;
            }
        }
        return count == 0 ? 0.0 : total / static_cast<double>(count);
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0)
        return -70.0;
    // The relative gate sits 10 LU under the loudness of the blocks that passed -70. If those
    // average -20 LUFS, only blocks above -30 count toward the result.
    return loudnessOf(gatedMean(loudnessOf(absolute) - 10.0));
}

double samplePeakDb(const Stereo& signal)
{
    float peak = 0.0f;
    for (size_t i = 0; i < signal.frames(); ++i)
        peak = std::max({peak, std::fabs(signal.left[i]), std::fabs(signal.right[i])});
    return 20.0 * std::log10(std::max(static_cast<double>(peak), 1e-12));
}

namespace {

void gainAndLimit(Stereo& signal, double gain, double ceilingDb)
{
    const double ceiling = std::pow(10.0, ceilingDb / 20.0);
    const size_t frames = signal.frames();

    // The gain each frame needs on its own, then the least of those over the look-ahead.
    const size_t ahead = kSampleRate * 3 / 1000;
    std::vector<double> needed(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double peak = std::max(std::fabs(signal.left[i]), std::fabs(signal.right[i])) * gain;
        needed[i] = peak > ceiling ? ceiling / peak : 1.0;
    }
    std::vector<double> lowest(frames);
    std::deque<size_t> window;  // indices of increasing need, for a sliding minimum
    // Walking backwards, the deque keeps its front as the latest index with the smallest need, and
    // its need rises strictly toward the back. Indices past i + ahead leave the front, so
    // lowest[i] is the minimum of needed over frames i to i + ahead, found in linear time.
    for (size_t i = frames; i-- > 0;) {
        while (!window.empty() && needed[window.back()] >= needed[i])
            window.pop_back();
        window.push_back(i);
        while (window.front() > i + ahead)
            window.pop_front();
        lowest[i] = needed[window.front()];
    }

    // Falls to the needed gain over the look-ahead, recovers slowly.
    const double attackStep = 1.0 / static_cast<double>(ahead);
    const double release = std::exp(-1.0 / (0.08 * kSampleRate));
    double current = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        const double target = lowest[i];
        // Any drop is at most 1, so a step of 1/ahead reaches a falling target within the
        // look-ahead, before the frame that needs it. Rising targets are approached with an 80 ms
        // time constant.
        if (target < current)
            current = std::max(target, current - attackStep);
        else
            current = target + (current - target) * release;
        // Taking the smaller of the smoothed gain and the frame's own need keeps every frame under
        // the ceiling, even where the ramp lags.
        const double applied = std::min(current, needed[i]) * gain;
        signal.left[i] = static_cast<float>(signal.left[i] * applied);
        signal.right[i] = static_cast<float>(signal.right[i] * applied);
    }
}

}  // namespace

// A signal at -20 LUFS with a target of -16 gets a gain of 10^(4/20), about 1.58, in the first
// pass. The second pass applies only what the limiter took away.
void master(Stereo& signal, double targetLufs, double ceilingDb)
{
    // The limiter takes a little off the loudness: a second, smaller pass makes it up.
    for (int pass = 0; pass < 2; ++pass)
        gainAndLimit(signal, std::pow(10.0, (targetLufs - integratedLoudness(signal)) / 20.0), ceilingDb);
}
