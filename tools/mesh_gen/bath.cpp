#include "bath.h"

#include <algorithm>

BathShape bathShape(int variant)
{
    if (variant == 0) {
        // A long rounded-rectangle tub: steep ends (the taps stand at -x), gently sloped sides.
        return {-0.0005, 0.013, {8.6775, 8.6775, 4.041, 4.041}, 6.0,
                {0.80, 0.80, 0.76, 0.76}, {0.10, 0.10, 0.209, 0.209}, {0.9, 0.9, 1.2, 1.2}, 64};
    }
    // A wide oval tub, its +x end sloped, the tap end and the sides nearly upright.
    return {-0.099, -0.616, {8.614, 8.614, 6.057, 6.057}, 4.0,
            {0.80, 0.80, 0.80, 1.00}, {0.15, 0.05, 0.03, 0.03}, {1.0, 0.7, 0.6, 0.6}, 56};
}

namespace {

// How far a circular rounding of radius r, centred r above `bottom`, sets the wall in at y.
double rounding(double r, double depthBelowCentre)
{
    if (depthBelowCentre <= 0)
        return 0;
    const double d = std::min(depthBelowCentre, r);
    return r - std::sqrt(r * r - d * d);
}

struct Ring {
    double axis[4];  // semi-axes per side
    double y;
};

Ring insetRing(const BathShape& b, const double inset[4], double y)
{
    Ring r{};
    for (int k = 0; k < 4; ++k)
        r.axis[k] = b.half[k] - inset[k];
    r.y = y;
    return r;
}

Ring scaledRing(const Ring& r, double scale)
{
    Ring s = r;
    for (double& a : s.axis)
        a *= scale;
    return s;
}

// The superellipse parameter angles, spaced by equal arc length along a reference ring so that
// corners and sides get their share of points.
std::vector<double> ringAngles(const BathShape& b, const Ring& reference)
{
    const int dense = 8192;
    std::vector<double> theta(dense + 1), arc(dense + 1);
    auto point = [&](double t) {
        const double c = std::cos(t), s = std::sin(t);
        const double e = 2.0 / b.exponent;
        const double x = (c >= 0 ? reference.axis[0] : -reference.axis[1]) * std::pow(std::fabs(c), e);
        const double z = (s >= 0 ? reference.axis[2] : -reference.axis[3]) * std::pow(std::fabs(s), e);
        return Vec3{x, 0, z};
    };
    Vec3 previous = point(0);
    for (int i = 0; i <= dense; ++i) {
        theta[i] = 2 * kPi * i / dense;
        const Vec3 p = point(theta[i]);
        arc[i] = i == 0 ? 0 : arc[i - 1] + length(p - previous);
        previous = p;
    }
    std::vector<double> angles(b.around);
    int i = 0;
    for (int j = 0; j < b.around; ++j) {
        const double target = arc[dense] * j / b.around;
        while (arc[i + 1] < target)
            ++i;
        const double f = (target - arc[i]) / (arc[i + 1] - arc[i]);
        angles[j] = theta[i] + (theta[i + 1] - theta[i]) * f;
    }
    return angles;
}

std::vector<Vec3> ringPoints(const BathShape& b, const std::vector<double>& angles, const Ring& r)
{
    std::vector<Vec3> points;
    const double e = 2.0 / b.exponent;
    for (double t : angles) {
        const double c = std::cos(t), s = std::sin(t);
        const double x = (c >= 0 ? r.axis[0] : -r.axis[1]) * std::pow(std::fabs(c), e);
        const double z = (s >= 0 ? r.axis[2] : -r.axis[3]) * std::pow(std::fabs(s), e);
        points.push_back({b.centreX + x, r.y, b.centreZ + z});
    }
    return points;
}

double meanFillet(const BathShape& b)
{
    return (b.fillet[0] + b.fillet[1] + b.fillet[2] + b.fillet[3]) / 4;
}

}  // namespace

double innerInset(const BathShape& b, int k, double y)
{
    return b.rimWidth[k] + b.slope[k] * (kRimCentre - y) + rounding(b.fillet[k], kFloor + b.fillet[k] - y);
}

double outerInset(const BathShape& b, int k, double y)
{
    // Concentric with the inner rounding, so the shell keeps its thickness around the bend.
    return b.rimWidth[k] - kWallThickness + b.slope[k] * (kRimCentre - y) +
           rounding(b.fillet[k] + kWallThickness, kFloor + b.fillet[k] - y);
}

namespace {

bool insideOuterSection(const BathShape& b, double x, double z, double y)
{
    double a[4];
    for (int k = 0; k < 4; ++k)
        a[k] = b.half[k] - outerInset(b, k, y);
    const double dx = x - b.centreX, dz = z - b.centreZ;
    const double ax = dx >= 0 ? a[0] : a[1];
    const double az = dz >= 0 ? a[2] : a[3];
    return std::pow(std::fabs(dx) / ax, b.exponent) + std::pow(std::fabs(dz) / az, b.exponent) <= 1.0;
}

}  // namespace

double outerSurfaceHeight(const BathShape& b, double x, double z)
{
    if (insideOuterSection(b, x, z, kUnderside))
        return kUnderside;
    double lo = kUnderside, hi = kOuterWallTop;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (insideOuterSection(b, x, z, mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

MeshData buildBath(const BathShape& b)
{
    const double filletRef = meanFillet(b);
    const double wallBottom = kFloor + filletRef;
    std::vector<Ring> rings;
    auto inner = [&](double y) {
        double inset[4];
        for (int k = 0; k < 4; ++k)
            inset[k] = innerInset(b, k, y);
        return insetRing(b, inset, y);
    };
    auto outer = [&](double y) {
        double inset[4];
        for (int k = 0; k < 4; ++k)
            inset[k] = outerInset(b, k, y);
        return insetRing(b, inset, y);
    };

    // Inner floor, from the centre outwards.
    const Ring floorEdge = inner(kFloor);
    for (int i = 1; i <= 2; ++i)
        rings.push_back(scaledRing(floorEdge, i / 3.0));
    // Rounding into the inner wall, by angle so the bend gets even steps.
    for (int i = 0; i < 4; ++i)
        rings.push_back(inner(kFloor + filletRef * (1 - std::cos(kPi / 2 * i / 4))));
    // Inner wall up to the rim.
    const int wallRings = 7;
    for (int i = 0; i < wallRings; ++i)
        rings.push_back(inner(wallBottom + (kRimCentre - wallBottom) * i / (wallRings - 1)));
    // The rolled rim: half an ellipse over the top and out, a quarter under, in steps of 30 degrees.
    for (int i = 1; i <= 9; ++i) {
        const double phi = kPi / 6 * i;
        const double rho = 0.5 + 0.5 * std::cos(phi);
        double inset[4];
        for (int k = 0; k < 4; ++k)
            inset[k] = b.rimWidth[k] * rho;
        rings.push_back(insetRing(b, inset, kRimCentre + kRimHalfHeight * std::sin(phi)));
    }
    // Under the lip, back in to the outer wall.
    const Ring lipStart = rings.back();
    const Ring wallTop = outer(kOuterWallTop);
    {
        Ring mid{};
        for (int k = 0; k < 4; ++k)
            mid.axis[k] = 0.5 * (lipStart.axis[k] + wallTop.axis[k]);
        mid.y = 0.5 * (lipStart.y + wallTop.y);
        rings.push_back(mid);
    }
    // Outer wall down to the bend.
    for (int i = 0; i < wallRings; ++i)
        rings.push_back(outer(kOuterWallTop + (wallBottom - kOuterWallTop) * i / (wallRings - 1)));
    // Outer rounding down to the underside.
    for (int i = 1; i <= 4; ++i)
        rings.push_back(outer(wallBottom - (filletRef + kWallThickness) * std::sin(kPi / 2 * i / 4)));
    // Underside, in to the centre.
    const Ring undersideEdge = rings.back();
    for (int i = 2; i >= 1; --i)
        rings.push_back(scaledRing(undersideEdge, i / 3.0));

    const std::vector<double> angles = ringAngles(b, inner(2.5));
    RingSurface surface;
    for (const Ring& r : rings)
        surface.rings.push_back(ringPoints(b, angles, r));
    surface.hasStartPole = surface.hasEndPole = true;
    surface.startPole = {b.centreX, kFloor, b.centreZ};
    surface.endPole = {b.centreX, kUnderside, b.centreZ};

    MeshData mesh;
    // The inner floor faces up, into the tub.
    const Vec3 up{0, 1, 0};
    addRingSurface(mesh, surface, &up);
    return mesh;
}
