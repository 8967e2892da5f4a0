// The scene's one light, fixed to the eye: a far point in the direction (0.1, -1, 0.3),
// grey ambient, diffuse and specular parts. Both drawing paths light with these values.
#pragma once

// Light 0's direction scaled to length 10000, as stored (w = 0: it is treated as far away).
extern const float kLightPosition[4];
// normalize(normalize(position) + (0, 0, 1)): the half vector of a viewer far along z.
extern const float kLightHalfVector[3];

constexpr float kLightAmbient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
constexpr float kLightDiffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kLightSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
