#include "water/photons.h"

#include <cstring>

#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"

Photon photons[kPhotonCount];

void spawnPhoton(Photon& p)
{
    if (tapsRunning != 0) {
        const int32_t tap = randomInt(0, 1);
        p.x = static_cast<float>(randomFloat(0.0f, 10.0f) + 25.0f);
        if (tap == 0)
            p.y = static_cast<float>(randomFloat(-5.0f, 5.0f) + 42.0f);
        else
            p.y = static_cast<float>((randomFloat(-5.0f, 5.0f) + 128.0f) - 42.0f);
    }
    p.amplitude = 1.0f;
    p.phase = static_cast<float>(randomFloat(0.0f, 5.0f));
    const float angle = static_cast<float>(randomFloat(0.0f, 360.0f));
    p.dirX = static_cast<float>(sinDeg(angle));
    p.dirY = static_cast<float>(cosDeg(angle));
}

namespace {

// The collision check inlined into the move loop, where it runs up to n + 2 times a photon.
inline bool collideInline(Photon& p, float prevX, float prevY)
{
    const int32_t column = truncToInt(p.x);
    const int32_t row = truncToInt(p.y);
    if (static_cast<uint32_t>(column) >= kGridColumns || static_cast<uint32_t>(row) >= kGridRows) {
        p.amplitude = 0.0f;
        return false;
    }
    const int cell = gridIndex(column, row);
    if (CollisionMap[cell] != 1) [[likely]]
        return false;

    p.x = prevX;
    p.y = prevY;
    p.amplitude = p.amplitude * 0.7f;
    const float nx = WallNormals[cell * 2];
    const float nz = WallNormals[cell * 2 + 1];
    const float dx = p.dirX;
    const float dy = p.dirY;
    const float k = -2.0f * (dy * nz + dx * nx);
    p.dirX = dx + nx * k;
    p.dirY = dy + nz * k;
    return true;
}

} // namespace

bool collidePhoton(Photon& p, float prevX, float prevY)
{
    return collideInline(p, prevX, prevY);
}

namespace {

void movePhoton(Photon& p, float speed)
{
    const float vx = p.dirX * speed;
    const float vy = p.dirY * speed;

    // A photon whose own cell is solid (the shore moved over it, or it spawned there)
    // is parked at (0, 0) and spent at once: it neither moves nor turns its phase.
    if (collideInline(p, 0.0f, 0.0f)) [[unlikely]] {
        p.amplitude = 0.0f;
        return;
    }

    // Major axis x when |vy| < |vx|, otherwise y (a tie, and no motion at all, choose y).
    // Written as selects rather than branches: the direction is random, so branches mispredict.
    const bool xMajor = absValue(vy) < absValue(vx);
    const float major = xMajor ? vx : vy;
    const float minor = xMajor ? vy : vx;
    const float stepMajor = major > 0.0f ? 1.0f : (major < 0.0f ? -1.0f : 0.0f);
    const float stepMinor = major != 0.0f ? (minor / major) * stepMajor : 0.0f;
    const float stepX = xMajor ? stepMajor : stepMinor;
    const float stepY = xMajor ? stepMinor : stepMajor;
    const int32_t unitSteps = truncToInt(absValue(major));

    float remX = vx;
    float remY = vy;
    bool hit = false;
    for (int32_t i = 0; i < unitSteps; ++i) {
        const float prevX = p.x;
        const float prevY = p.y;
        p.x = p.x + stepX;
        p.y = p.y + stepY;
        if (collideInline(p, prevX, prevY)) [[unlikely]] {
            hit = true;
            break;
        }
        remX = remX - stepX;
        remY = remY - stepY;
    }
    if (!hit) {
        const float prevX = p.x;
        const float prevY = p.y;
        p.x = p.x + remX;
        p.y = p.y + remY;
        collideInline(p, prevX, prevY);
    }
    p.phase = p.phase + 50.0f;
}

} // namespace

void stepPhotons(int32_t dtMs)
{
    const float speed = static_cast<float>(dtMs) * 0.1f;
    for (Photon& p : photons) {
        movePhoton(p, speed);
        p.amplitude = p.amplitude * 0.99f;
        if (p.amplitude <= 0.2f)
            spawnPhoton(p);
    }
}

void depositPhotons()
{
    for (const Photon& p : photons) {
        const int32_t column = truncToInt(p.x);
        const int32_t row = truncToInt(p.y);
        // Movement never leaves the grid; this only guards against a photon placed outside it.
        if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
            continue;
        float& height = HeightField[gridIndex(column, row)];
        height = static_cast<float>(sinDeg(p.phase) * static_cast<double>(p.amplitude) + height);
    }
}

void dampHeightField()
{
    for (float& height : HeightField)
        height = height * 0.95f;
}

void resetPhotons()
{
    std::memset(photons, 0, sizeof photons);
}
