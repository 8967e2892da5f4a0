// The two bath tubs: one closed shell each (inner floor, inner wall, rolled rim, outer wall,
// underside), every horizontal section a superellipse.
#pragma once

#include "geometry.h"

// Per-side values are indexed 0 = +x, 1 = -x, 2 = +z, 3 = -z.
struct BathShape {
    double centreX, centreZ;
    double half[4];        // outer extent of the rim from the centre, per side
    double exponent;       // superellipse exponent of the sections
    double rimWidth[4];    // inset of the inner wall's top from the rim's outer edge
    double slope[4];       // extra inset of the walls per unit of depth
    double fillet[4];      // radius of the rounding between inner wall and floor
    int around;            // points per ring
};

constexpr double kRimTop = 4.509;
constexpr double kRimHalfHeight = 0.109;
constexpr double kRimCentre = kRimTop - kRimHalfHeight;  // height where the inner wall meets the rim
constexpr double kUnderside = 0.844;
constexpr double kWallThickness = 0.1;
constexpr double kFloor = kUnderside + kWallThickness;
constexpr double kOuterWallTop = kRimCentre - kRimHalfHeight - 0.03;

BathShape bathShape(int variant);

// Inset of the inner and the outer surface from the rim's outer edge at height y, per side.
double innerInset(const BathShape& b, int side, double y);
double outerInset(const BathShape& b, int side, double y);

// The lowest height of the outer surface above (x, z): where a foot meets the tub.
double outerSurfaceHeight(const BathShape& b, double x, double z);

MeshData buildBath(const BathShape& b);
