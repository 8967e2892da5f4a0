#include "tap.h"

#include <algorithm>

namespace {

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kFront{0, 0, 1};

void addColumn(MeshData& mesh)
{
    // Base flange, waist, column, collar, stem and the hub the handle arms sit in.
    const std::vector<ProfilePoint> profile = {
        {1.10, -2.69}, {1.168, -2.62}, {1.168, -2.50}, {1.10, -2.42}, {0.85, -2.30}, {0.60, -2.15},
        {0.48, -1.95}, {0.45, -1.60}, {0.45, -0.60}, {0.45, 0.40},  {0.45, 0.80},  {0.56, 0.90},
        {0.60, 1.05},  {0.56, 1.20},  {0.32, 1.30},  {0.26, 1.45},  {0.26, 1.65},  {0.42, 1.75},
        {0.48, 1.90},  {0.48, 2.15},  {0.42, 2.30},  {0.30, 2.42},  {0.15, 2.53}};
    RingSurface s = lathe({0, 0, 0}, kUp, kFront, profile, 40, 0);
    const double bottom = -2.69, top = 2.568;
    setPoles(s, {0, 0, 0}, kUp, &bottom, &top);
    s.u0 = 0;
    s.u1 = 1;
    s.v0 = 0;
    s.v1 = 0.6;
    addRingSurface(mesh, s);
}

void addHandleArm(MeshData& mesh, double angle)
{
    const Vec3 axis{std::sin(angle), 0, std::cos(angle)};
    const Vec3 origin{0, 2.02, 0};
    // A slim arm that ends in a ball.
    const std::vector<ProfilePoint> profile = {{0.12, 0.30}, {0.12, 0.50}, {0.11, 0.70}, {0.10, 0.82},
                                               {0.13, 0.86}, {0.16, 0.92}, {0.17, 1.00}, {0.155, 1.07},
                                               {0.11, 1.13}, {0.05, 1.16}};
    RingSurface s = lathe(origin, axis, kUp, profile, 12, 0);
    const double start = 0.25, end = 1.17;
    setPoles(s, origin, axis, &start, &end);
    s.v0 = 0.6;
    s.v1 = 0.8;
    addRingSurface(mesh, s);
}

Vec3 bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, double t)
{
    const double s = 1 - t;
    return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

void addSpout(MeshData& mesh)
{
    // Out of the column, along +z, and bent down to an opening that pours straight down.
    const Vec3 p0{0, 0.1, 0.2}, p1{0, 0.1, 1.6}, p2{0, 0.1, 2.47}, p3{0, -1.85, 2.47};
    const int rings = 24, around = 20;
    const Vec3 side{1, 0, 0};  // the spine stays in the y-z plane
    RingSurface s;
    for (int i = 0; i < rings; ++i) {
        const double t = static_cast<double>(i) / (rings - 1);
        const Vec3 c = bezier(p0, p1, p2, p3, t);
        const Vec3 ahead = bezier(p0, p1, p2, p3, std::min(1.0, t + 1e-3)) - bezier(p0, p1, p2, p3, std::max(0.0, t - 1e-3));
        const Vec3 tangent = normalized(ahead);
        const Vec3 up = normalized(cross(side, tangent));
        // A little narrower along the run, flared at the opening.
        const double radius = i == rings - 1 ? 0.3 : 0.28 - 0.03 * t;
        std::vector<Vec3> ring;
        for (int j = 0; j < around; ++j) {
            const double a = 2 * kPi * j / around;
            ring.push_back(c + (up * std::cos(a) + side * std::sin(a)) * radius);
        }
        s.rings.push_back(ring);
    }
    s.hasStartPole = s.hasEndPole = true;
    s.startPole = {0, 0.1, 0.0};
    s.endPole = {0, -1.72, 2.47};  // the opening, a little recessed
    s.v0 = 0.8;
    s.v1 = 1.0;
    addRingSurface(mesh, s);
}

}  // namespace

MeshData buildTap()
{
    MeshData mesh;
    addColumn(mesh);
    for (int k = 0; k < 4; ++k)
        addHandleArm(mesh, kPi / 4 + kPi / 2 * k);
    addSpout(mesh);
    return mesh;
}
