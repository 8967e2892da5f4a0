#include "mix_bus.h"

#include <cmath>
#include <vector>

namespace {

// How much of the mix above the corner is added again: about +9.5 dB over 2 kHz, where the
// tune, the hats and the splashes speak.
constexpr double kPresenceCorner = 2000.0;
constexpr float kPresenceLift = 2.0f;

// The widening: the mid above the bass, 11 ms late, added to the side. The bass and the kick
// stay in the middle.
constexpr double kWidthCorner = 320.0;
constexpr double kWidthDelay = 0.011;
constexpr float kWidth = 0.42f;
constexpr float kSideGain = 1.2f;

void brighten(Stereo& s)
{
    Filter high[2] = {Filter(Filter::HighPass, kPresenceCorner, 0.7), Filter(Filter::HighPass, kPresenceCorner, 0.7)};
    for (size_t i = 0; i < s.frames(); ++i) {
        s.left[i] += kPresenceLift * high[0].process(s.left[i]);
        s.right[i] += kPresenceLift * high[1].process(s.right[i]);
    }
}

void widen(Stereo& s)
{
    const size_t delay = static_cast<size_t>(kWidthDelay * kSampleRate);
    std::vector<float> late(s.frames(), 0.0f);
    Filter high(Filter::HighPass, kWidthCorner, 0.7);
    for (size_t i = 0; i < s.frames(); ++i) {
        const float mid = 0.5f * (s.left[i] + s.right[i]);
        const float highMid = high.process(mid);
        if (i + delay < late.size())
            late[i + delay] = highMid;
    }
    for (size_t i = 0; i < s.frames(); ++i) {
        const float mid = 0.5f * (s.left[i] + s.right[i]);
        const float side = 0.5f * (s.left[i] - s.right[i]) * kSideGain + kWidth * late[i];
        s.left[i] = mid + side;
        s.right[i] = mid - side;
    }
}

}  // namespace

double rideAt(const LevelPoint* points, int count, double t)
{
    if (count == 0)
        return 0.0;
    if (t <= points[0].time)
        return points[0].db;
    for (int i = 1; i < count; ++i) {
        if (t < points[i].time) {
            const LevelPoint& a = points[i - 1];
            const LevelPoint& b = points[i];
            return a.db + (b.db - a.db) * (t - a.time) / (b.time - a.time);
        }
    }
    return points[count - 1].db;
}

void mixBus(Stereo& signal, const LevelPoint* points, int count)
{
    brighten(signal);
    widen(signal);
    double gain = 1.0;
    for (size_t i = 0; i < signal.frames(); ++i) {
        // The ride changes slowly: worked out every 64 samples.
        if (i % 64 == 0)
            gain = std::pow(10.0, rideAt(points, count, static_cast<double>(i) / kSampleRate) / 20.0);
        signal.left[i] = static_cast<float>(signal.left[i] * gain);
        signal.right[i] = static_cast<float>(signal.right[i] * gain);
    }
}
