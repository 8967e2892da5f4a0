#include "scene/duck_motion.h"

#include "util/numeric.h"
#include "util/sine.h"

namespace {

// The ducks' angles wrap a little earlier than the camera's.
constexpr float kDuckWrap = 6.242f;
constexpr float kBobAmplitude = 0.03f;
// The largest tilt, in degrees.
constexpr float kTiltDegrees = 8.0f;

// The sum is formed and compared unrounded; only the stored angle is a float.
float wrapAngle(double sum)
{
    if (sum > double{kDuckWrap})
        sum -= double{kDuckWrap};
    return static_cast<float>(sum);
}

// One tilt step: a random nudge in [0, jitter], then the fixed step.
float tiltStep(RandomState& random, float angle, float jitter, float step)
{
    return wrapAngle((randomFloat(random, 0.0f, jitter) + double{angle}) + double{step});
}

float floatHeight(float bob, float base)
{
    return static_cast<float>(double{kBobAmplitude} * nearestSin(double{bob}) + double{base});
}

}  // namespace

void advanceMainDuck(DuckState& ducks, RandomState& random, float level)
{
    DuckMotion& m = ducks.mainDuckMotion;
    ducks.mainDuckY = floatHeight(m.bob, level - 0.3f);
    m.bob = wrapAngle(double{m.bob} + double{0.08f});
    m.tiltX = tiltStep(random, m.tiltX, 0.02f, 0.095f);
    m.tiltZ = tiltStep(random, m.tiltZ, 0.02f, 0.125f);
    m.tiltY = tiltStep(random, m.tiltY, 0.02f, 0.1325f);
}

void advanceExtraDucks(DuckState& ducks, RandomState& random, float level)
{
    const float base = level - 0.2f;
    for (int i = 0; i < 2; ++i) {
        DuckMotion& m = ducks.extraDuckMotion[i];
        ducks.extraDuckY[i] = floatHeight(m.bob, base);
        // Duck 0 never bobs; duck 1 bobs at 0.1 a frame.
        const float bobStep = static_cast<float>(i) * 0.1f;
        m.bob = wrapAngle(double{bobStep} + double{m.bob});
        m.tiltX = tiltStep(random, m.tiltX, 0.04f, 0.095f);
        m.tiltZ = tiltStep(random, m.tiltZ, 0.04f, 0.125f);
        m.tiltY = tiltStep(random, m.tiltY, 0.04f, 0.1325f);
    }
}

void duckTilts(const DuckMotion& motion, float degrees[3])
{
    degrees[0] = static_cast<float>(kTiltDegrees * nearestSin(double{motion.tiltX}));
    degrees[1] = static_cast<float>(kTiltDegrees * nearestSin(double{motion.tiltY}));
    degrees[2] = static_cast<float>(kTiltDegrees * nearestSin(double{motion.tiltZ}));
}
