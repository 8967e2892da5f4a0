#include "water/photons.h"

#include "util/bit_cast.h"
#include <cmath>

#include "util/numeric.h"
#include "util/sine.h"
#include "water/grid.h"

void spawnPhoton(Photon& p, RandomState& random, bool tapsRunning)
{
    if (tapsRunning) {
        const int32_t tap = randomInt(random, 0, 1);
        p.x = static_cast<float>(randomFloat(random, 0.0f, 10.0f) + 25.0f);
        if (tap == 0)
            p.y = static_cast<float>(randomFloat(random, -5.0f, 5.0f) + 42.0f);
        else
            p.y = static_cast<float>((randomFloat(random, -5.0f, 5.0f) + 128.0f) - 42.0f);
    }
    p.amplitude = 1.0f;
    p.phase = static_cast<float>(randomFloat(random, 0.0f, 5.0f));
    const float angle = static_cast<float>(randomFloat(random, 0.0f, 360.0f));
    p.dirX = static_cast<float>(sinDeg(angle));
    p.dirY = static_cast<float>(cosDeg(angle));
}

namespace {

// The collision check inlined into the move loop, where it runs up to n + 2 times a photon.
inline bool collideInline(const WaterState& water, Photon& p, float prevX, float prevY)
{
    const int32_t column = truncToInt(p.x);
    const int32_t row = truncToInt(p.y);
    if (static_cast<uint32_t>(column) >= kGridColumns || static_cast<uint32_t>(row) >= kGridRows) {
        p.amplitude = 0.0f;
        return false;
    }
    const int cell = gridIndex(column, row);
    if (water.CollisionMap[cell] != 1) [[likely]]
        return false;

    p.x = prevX;
    p.y = prevY;
    p.amplitude = p.amplitude * 0.7f;
    const float nx = water.WallNormals[cell * 2];
    const float nz = water.WallNormals[cell * 2 + 1];
    const float dx = p.dirX;
    const float dy = p.dirY;
    const float k = -2.0f * (dy * nz + dx * nx);
    p.dirX = dx + nx * k;
    p.dirY = dy + nz * k;
    return true;
}

} // namespace

bool collidePhoton(const WaterState& water, Photon& p, float prevX, float prevY)
{
    return collideInline(water, p, prevX, prevY);
}

namespace {

// a when condition holds, b otherwise, chosen with a mask so the compiler cannot branch.
inline float pick(bool condition, float a, float b)
{
    const uint32_t mask = 0u - static_cast<uint32_t>(condition);
    return bitCast<float>((bitCast<uint32_t>(a) & mask) | (bitCast<uint32_t>(b) & ~mask));
}

// Unit steps along the major axis, each checked against the walls. Leaves in remX, remY what
// is left of the move for the final partial step; true when a wall ended the move early.
bool moveUnitSteps(const WaterState& water, Photon& p, float& remX, float& remY)
{
    const float vx = remX;
    const float vy = remY;
    // Major axis x when |vy| < |vx|, otherwise y (a tie, and no motion at all, choose y).
    // The direction is random, so every choice here is a bit select, not a branch.
    const bool xMajor = std::fabs(vy) < std::fabs(vx);
    const float major = pick(xMajor, vx, vy);
    const float minor = pick(xMajor, vy, vx);
    const float stepMajor = static_cast<float>(static_cast<int>(major > 0.0f) - static_cast<int>(major < 0.0f));
    // Divide by 1 when there is no motion and mask the (then meaningless) quotient to +0.
    const float quotient = minor / pick(major != 0.0f, major, 1.0f);
    const float stepMinor = pick(major != 0.0f, quotient * stepMajor, 0.0f);
    const float stepX = pick(xMajor, stepMajor, stepMinor);
    const float stepY = pick(xMajor, stepMinor, stepMajor);
    const int32_t unitSteps = truncToInt(std::fabs(major));

    for (int32_t i = 0; i < unitSteps; ++i) {
        const float prevX = p.x;
        const float prevY = p.y;
        p.x = p.x + stepX;
        p.y = p.y + stepY;
        if (collideInline(water, p, prevX, prevY)) [[unlikely]]
            return true;
        remX = remX - stepX;
        remY = remY - stepY;
    }
    return false;
}

void movePhoton(const WaterState& water, Photon& p, float speed)
{
    float remX = p.dirX * speed;
    float remY = p.dirY * speed;

    // A photon whose own cell is solid (the shore moved over it, or it spawned there)
    // is parked at (0, 0) and spent at once: it neither moves nor turns its phase.
    if (collideInline(water, p, 0.0f, 0.0f)) [[unlikely]] {
        p.amplitude = 0.0f;
        return;
    }

    // A move shorter than a cell along both axes has no unit steps, only the partial one:
    // at short frame times that is nearly every photon, so the step set-up is skipped.
    const bool shortMove = std::fabs(remX) < 1.0f && std::fabs(remY) < 1.0f;
    if (shortMove || !moveUnitSteps(water, p, remX, remY)) {
        const float prevX = p.x;
        const float prevY = p.y;
        p.x = p.x + remX;
        p.y = p.y + remY;
        collideInline(water, p, prevX, prevY);
    }
    p.phase = p.phase + 50.0f;
}

} // namespace

void stepPhotons(WaterState& water, RandomState& random, int32_t dtMs, bool tapsRunning)
{
    const float speed = static_cast<float>(dtMs) * 0.1f;
    for (Photon& p : water.photons) {
        movePhoton(water, p, speed);
        p.amplitude = p.amplitude * 0.99f;
        if (p.amplitude <= 0.2f)
            spawnPhoton(p, random, tapsRunning);
    }
}

void depositPhotons(WaterState& water, WaterScratch& scratch)
{
    // Every photon's sine first, several at a time; then the additions in photon order, as
    // the order of the float sums into a shared cell decides the heights' bits.
    double* radians = scratch.photonRadians;
    double* sines = scratch.photonSines;
    for (int i = 0; i < kPhotonCount; ++i)
        radians[i] = degreesToRadians(water.photons[i].phase);
    nearestSinBatch(radians, sines, kPhotonCount);

    for (int i = 0; i < kPhotonCount; ++i) {
        const Photon& p = water.photons[i];
        const int32_t column = truncToInt(p.x);
        const int32_t row = truncToInt(p.y);
        // Movement never leaves the grid; this only guards against a photon placed outside it.
        if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
            continue;
        float& height = water.HeightField[gridIndex(column, row)];
        height = static_cast<float>(sines[i] * static_cast<double>(p.amplitude) + height);
    }
}

void dampHeightField(WaterState& water)
{
    for (float& height : water.HeightField)
        height = height * 0.95f;
}
