#include "feet.h"

#include <algorithm>

#include "bath.h"

namespace {

constexpr int kAround = 12;
constexpr double kPawRadius = 0.36;
constexpr double kTopRadius = 0.34;
constexpr double kDrawnSink = 0.05;  // the feet are drawn this much lower than stored
constexpr double kClearance = 0.02;  // gap left, as drawn, between a foot's top and its tub
constexpr double kMaxLean = 0.35;   // furthest the top may sit outward of the foot's centre
constexpr double kMaxInset = 0.6;   // ... and inward, for a foot near the tub's edge

struct FootPlan {
    double x, z;  // centre on the floor
};

struct Variant {
    std::vector<FootPlan> feet;
    double floorY;  // height of the paws' soles
    double topY;    // height the tallest point of a foot reaches
};

Variant variantPlan(int variant)
{
    if (variant == 0)
        return {{{5.555, 2.065}, {-5.555, 2.065}, {-5.555, -1.975}, {5.555, -1.975}}, -0.005, 1.558};
    return {{{0.5, -5.4}, {6.9, -1.2}, {3.0, 4.5}, {-5.8, 2.3}, {-5.8, -2.2}}, 0.009, 1.550};
}

// Horizontal direction away from the tub's middle at (x, z): the gradient of its section.
Vec3 outward(const BathShape& b, double x, double z)
{
    const double dx = x - b.centreX, dz = z - b.centreZ;
    const double ax = dx >= 0 ? b.half[0] : b.half[1];
    const double az = dz >= 0 ? b.half[2] : b.half[3];
    const double gx = (dx >= 0 ? 1 : -1) * std::pow(std::fabs(dx) / ax, b.exponent - 1) / ax;
    const double gz = (dz >= 0 ? 1 : -1) * std::pow(std::fabs(dz) / az, b.exponent - 1) / az;
    return normalized(Vec3{gx, 0, gz});
}

Vec3 around(Vec3 centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y, centre.z + radius * std::sin(angle)};
}

// The tub a foot carries: its shape, and its mesh as drawn (facets lie inside the smooth shape).
struct Tub {
    BathShape shape;
    MeshData mesh;
};

// The height a foot may reach at (x, z), as stored: just under the tub's drawn underside once
// the feet are lowered. Beside the tub, where the mesh is not overhead, the smooth shape's wall.
double seatHeight(const Tub& tub, double x, double z)
{
    const std::optional<double> surface = lowestSurfaceOver(tub.mesh, x, z);
    const double under = surface ? *surface : outerSurfaceHeight(tub.shape, x, z);
    return under - kClearance + kDrawnSink;
}

// How far the crown, the flat fan of quads over the top ring (see addFlatCap), reaches above
// the seat anywhere on its faces: under a foot's top the tub curves up, so a fan over points
// seated one by one bulges into the tub between them.
double crownBulge(const Tub& tub, const std::vector<Vec3>& ring)
{
    constexpr int kSteps = 4;
    static const int kSplits[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
    double worst = 0;
    for (int j = 1; j + 2 < kAround; j += 2) {
        const Vec3 q[4] = {ring[0], ring[j], ring[j + 1], ring[j + 2]};
        for (const auto& t : kSplits)
            for (int a = 0; a <= kSteps; ++a)
                for (int c = 0; a + c <= kSteps; ++c) {
                    const Vec3 p = q[t[0]] + (q[t[1]] - q[t[0]]) * (static_cast<double>(a) / kSteps) +
                                   (q[t[2]] - q[t[0]]) * (static_cast<double>(c) / kSteps);
                    worst = std::max(worst, p.y - seatHeight(tub, p.x, p.z));
                }
    }
    return worst;
}

// Height of each point of the top ring: seated under the tub, then (with `wholeCrown`) lowered
// together until the crown over them stays under it too.
std::vector<double> topHeights(const Tub& tub, Vec3 top, double phase, bool wholeCrown)
{
    std::vector<Vec3> ring;
    for (int j = 0; j < kAround; ++j) {
        Vec3 p = around(top, kTopRadius, phase + 2 * kPi * j / kAround);
        p.y = seatHeight(tub, p.x, p.z);
        ring.push_back(p);
    }
    const double bulge = wholeCrown ? crownBulge(tub, ring) : 0.0;
    std::vector<double> heights;
    for (const Vec3& p : ring)
        heights.push_back(p.y - bulge);
    return heights;
}

void addFoot(MeshData& mesh, const Tub& tub, const FootPlan& plan, double floorY, double topY, double u0,
             double u1)
{
    const BathShape& b = tub.shape;
    const Vec3 dir = outward(b, plan.x, plan.z);
    const double phase = std::atan2(dir.z, dir.x);  // one claw points straight out
    const Vec3 centre{plan.x, 0, plan.z};

    // Lean the top outward until its highest point is at topY, as far as kMaxLean allows.
    auto highest = [&](double lean) {
        const std::vector<double> h = topHeights(tub, centre + dir * lean, phase, false);
        return *std::max_element(h.begin(), h.end());
    };
    double lo = -kMaxInset, hi = kMaxLean;
    if (highest(hi) <= topY) {
        lo = hi;
    } else if (highest(lo) <= topY) {
        for (int i = 0; i < 50; ++i) {
            const double mid = 0.5 * (lo + hi);
            (highest(mid) <= topY ? lo : hi) = mid;
        }
    }
    const Vec3 top = centre + dir * lo;
    // Where the tub curves up steeply under it, the crown then sinks below its seat, and the
    // foot ends a little lower than topY.
    const Vec3 paw = centre + dir * 0.1;
    const std::vector<double> heights = topHeights(tub, top, phase, true);
    const double lowest = *std::min_element(heights.begin(), heights.end());
    const double legTop = lowest - 0.14;

    RingSurface s;
    s.u0 = u0;
    s.u1 = u1;
    for (int i = 0; i < 6; ++i) {
        std::vector<Vec3> ring;
        for (int j = 0; j < kAround; ++j) {
            const double a = phase + 2 * kPi * j / kAround;
            const double lobe = std::cos(4 * (a - phase));
            Vec3 p;
            switch (i) {
            case 0: p = around(paw, kPawRadius * (1 + 0.3 * lobe), a); p.y = floorY; break;
            case 1: p = around(paw, kPawRadius * 1.15 * (1 + 0.12 * lobe), a); p.y = floorY + 0.22; break;
            case 2: p = around(lerp(paw, top, 0.2), 0.19, a); p.y = floorY + 0.42 * (legTop - floorY); break;
            case 3: p = around(lerp(paw, top, 0.6), 0.22, a); p.y = floorY + 0.75 * (legTop - floorY); break;
            case 4: p = around(top, kTopRadius * 0.85, a); p.y = heights[j] - 0.14; break;
            default: p = around(top, kTopRadius, a); p.y = heights[j]; break;
            }
            // Where the tub curves up steeply, the narrower ring under the top could still reach
            // into it: keep every point under the tub.
            if (i < 5)
                p.y = std::min(p.y, seatHeight(tub, p.x, p.z));
            ring.push_back(p);
        }
        s.rings.push_back(ring);
    }
    const int32_t first = addRingSurface(mesh, s);

    std::vector<int32_t> sole, crown;
    for (int j = 0; j < kAround; ++j) {
        sole.push_back(first + j);
        crown.push_back(first + 5 * kAround + j);
    }
    addFlatCap(mesh, sole, Vec3{0, -1, 0}, 0.5 * (u0 + u1), 0);
    addFlatCap(mesh, crown, Vec3{0, 1, 0}, 0.5 * (u0 + u1), 1);
}

}  // namespace

MeshData buildFeet(int variant)
{
    Tub tub{bathShape(variant), {}};
    tub.mesh = buildBath(tub.shape);
    const Variant plan = variantPlan(variant);
    MeshData mesh;
    const int count = static_cast<int>(plan.feet.size());
    for (int i = 0; i < count; ++i)
        addFoot(mesh, tub, plan.feet[i], plan.floorY, plan.topY, static_cast<double>(i) / count,
                static_cast<double>(i + 1) / count);
    return mesh;
}
