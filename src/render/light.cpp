/*
 * Works out the light's stored position and half vector at static initialisation. kLightPosition
 * is defined before kLightHalfVector in this file, so it is filled before halfVector reads it.
 */
#include "render/light.h"

#include <cmath>

namespace {

double lightScale()
{
    const float x = 0.1f;
    const float y = -1.0f;
    const float z = 0.3f;
    const double squared = static_cast<double>(x) * x + static_cast<double>(y) * y +
                           static_cast<double>(z) * z;
    // Worked: 0.01 + 1 + 0.09 = 1.1, whose root is about 1.0488, giving a scale of about 9534.6.
    // The position is then about (953.5, -9534.6, 2860.4, 0).
    return 10000.0 / std::sqrt(squared);
}

// Single precision throughout, as a GL implementation forms it from the stored position.
void normalizeInPlace(float v[3])
{
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (squared == 0.0f)
        return;
    const float scale = 1.0f / std::sqrt(squared);
    v[0] *= scale;
    v[1] *= scale;
    v[2] *= scale;
}

struct HalfVector {
    float v[3];
};

HalfVector halfVector()
{
    HalfVector h = {{kLightPosition[0], kLightPosition[1], kLightPosition[2]}};
    // Normalizing gives about (0.095, -0.953, 0.286). Adding 1 to z and normalizing again gives
    // about (0.059, -0.594, 0.802).
    normalizeInPlace(h.v);
    h.v[2] += 1.0f;
    normalizeInPlace(h.v);
    return h;
}

}  // namespace

const float kLightPosition[4] = {
    static_cast<float>(0.1f * lightScale()),
    static_cast<float>(-1.0f * lightScale()),
    static_cast<float>(0.3f * lightScale()),
    0.0f,
};

const float kLightHalfVector[3] = {halfVector().v[0], halfVector().v[1], halfVector().v[2]};
