// The scene's one light, fixed to the eye: a far point in the direction (0.1, -1, 0.3),
// grey ambient, diffuse and specular parts. Every drawing path lights with these values,
// worked out by the compiler.
#pragma once

#include "util/constant_sqrt.h"

namespace light_detail {

// 10000 / |(0.1, -1, 0.3)|, the direction's components as stored floats, in double.
constexpr double lightScale()
{
    const float x = 0.1f;
    const float y = -1.0f;
    const float z = 0.3f;
    const double squared = static_cast<double>(x) * x + static_cast<double>(y) * y +
                           static_cast<double>(z) * z;
    return 10000.0 / constantSqrt(squared);
}

struct Vector3 {
    float v[3];
};

// Single precision throughout, as a GL implementation forms it from the stored position.
constexpr Vector3 normalized(Vector3 a)
{
    const float squared = a.v[0] * a.v[0] + a.v[1] * a.v[1] + a.v[2] * a.v[2];
    if (squared == 0.0f)
        return a;
    const float scale = 1.0f / static_cast<float>(constantSqrt(squared));
    return {{a.v[0] * scale, a.v[1] * scale, a.v[2] * scale}};
}

constexpr Vector3 halfVector(const float (&position)[4])
{
    Vector3 h = normalized({{position[0], position[1], position[2]}});
    h.v[2] += 1.0f;
    return normalized(h);
}

}  // namespace light_detail

// Light 0's direction scaled to length 10000, as stored (w = 0: it is treated as far away).
inline constexpr float kLightPosition[4] = {
    static_cast<float>(0.1f * light_detail::lightScale()),
    static_cast<float>(-1.0f * light_detail::lightScale()),
    static_cast<float>(0.3f * light_detail::lightScale()),
    0.0f,
};

// normalize(normalize(position) + (0, 0, 1)): the half vector of a viewer far along z.
inline constexpr float kLightHalfVector[3] = {
    light_detail::halfVector(kLightPosition).v[0],
    light_detail::halfVector(kLightPosition).v[1],
    light_detail::halfVector(kLightPosition).v[2],
};

inline constexpr float kLightAmbient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
inline constexpr float kLightDiffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr float kLightSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// The light as one value, for whatever draws the scene.
struct SceneLight {
    const float* position;    // 4, eye space
    const float* halfVector;  // 3
    const float* ambient;     // 4
    const float* diffuse;     // 4
    const float* specular;    // 4
};

inline constexpr SceneLight kSceneLight = {kLightPosition, kLightHalfVector, kLightAmbient, kLightDiffuse,
                                           kLightSpecular};
