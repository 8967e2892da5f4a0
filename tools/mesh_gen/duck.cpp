#include "duck.h"

#include <algorithm>

namespace {

constexpr int kTexSize = 64;

// Texture layout, in texels: the body and tail on rows 0..31, the head on rows 32..63 and
// columns 0..47, the beak on the orange block at columns 50..63, rows 50..63. Each piece's
// coordinates stay a texel inside its area so linear filtering never reaches a neighbour.
struct Area {
    double u0, u1, v0, v1;
};
constexpr Area kBodyArea{1.0 / 64, 63.0 / 64, 1.0 / 64, 31.0 / 64};
constexpr Area kTailArea{2.0 / 64, 14.0 / 64, 2.0 / 64, 14.0 / 64};
constexpr Area kHeadArea{1.0 / 64, 47.0 / 64, 33.0 / 64, 63.0 / 64};
constexpr Area kBeakArea{51.5 / 64, 62.5 / 64, 51.5 / 64, 62.5 / 64};
constexpr int kOrangeFirst = 50;

constexpr Vec3 kHeadCentre{0, 3.123, 0.05};
constexpr double kHeadRadius = 1.1;
constexpr int kHeadAround = 28;
constexpr int kHeadRings = 15;

// Eyes: directions from the head's centre (polar angle from the top, azimuth from +z).
constexpr double kEyePolar = 1.12;
constexpr double kEyeAzimuth = 0.72;
constexpr double kEyeRadius = 0.23;      // angular radius of the dark eye
constexpr double kGlintRadius = 0.075;   // the light glint inside it

Vec3 sphereDirection(double polar, double azimuth)
{
    return {std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
}

void setArea(RingSurface& s, Area a)
{
    s.u0 = a.u0;
    s.u1 = a.u1;
    s.v0 = a.v0;
    s.v1 = a.v1;
}

void addBody(MeshData& mesh)
{
    // An egg lying along z, widest a little behind the middle, its sole just above y = 0.
    const int rings = 17, around = 32;
    RingSurface s;
    for (int i = 1; i <= rings; ++i) {
        const double t = kPi * i / (rings + 1);
        const double z = -0.6 - 1.95 * std::cos(t);
        const double width = 1.939 * std::pow(std::sin(t), 0.8);
        const double height = 1.2 * std::pow(std::sin(t), 0.7);
        std::vector<Vec3> ring;
        for (int j = 0; j < around; ++j) {
            const double a = kPi + 2 * kPi * j / around;  // seam along the sole
            ring.push_back({width * std::sin(a), 1.251 + height * std::cos(a), z});
        }
        s.rings.push_back(ring);
    }
    s.hasStartPole = s.hasEndPole = true;
    s.startPole = {0, 1.251, -2.55};
    s.endPole = {0, 1.251, 1.35};
    setArea(s, kBodyArea);
    addRingSurface(mesh, s);
}

void addTail(MeshData& mesh)
{
    // A short cone sticking up and back out of the body's rear.
    const Vec3 base{0, 1.85, -2.15};
    const Vec3 axis = Vec3{0, 2.55, -2.962} - base;
    const double len = length(axis);
    const std::vector<ProfilePoint> profile = {
        {0.55, 0.15 * len}, {0.45, 0.45 * len}, {0.28, 0.72 * len}, {0.10, 0.93 * len}};
    RingSurface s = lathe(base, axis, Vec3{1, 0, 0}, profile, 12, 0);
    const double start = 0, end = len;
    setPoles(s, base, axis, &start, &end);
    setArea(s, kTailArea);
    addRingSurface(mesh, s);
}

void addHead(MeshData& mesh)
{
    std::vector<ProfilePoint> profile;
    for (int i = 1; i <= kHeadRings; ++i) {
        const double polar = kPi * i / (kHeadRings + 1);
        profile.push_back({kHeadRadius * std::sin(polar), kHeadRadius * std::cos(polar)});
    }
    // Angle 0 along -z, so the texture's seam is at the back of the head.
    RingSurface s = lathe(kHeadCentre, Vec3{0, 1, 0}, Vec3{0, 0, -1}, profile, kHeadAround, 0);
    const double top = kHeadRadius, bottom = -kHeadRadius;
    // Rings run from the crown down: start pole on top, end pole under the chin.
    setPoles(s, kHeadCentre, Vec3{0, 1, 0}, &top, &bottom);
    setArea(s, kHeadArea);
    addRingSurface(mesh, s);
}

void addBeak(MeshData& mesh)
{
    // A flattened bill in front of the face, its tip the duck's most forward point.
    const Vec3 centre{0, 2.9, 1.1};
    const int rings = 6, around = 16;
    RingSurface s;
    for (int i = 1; i <= rings; ++i) {
        const double t = kPi * i / (rings + 1);
        const double z = -0.575 * std::cos(t);
        std::vector<Vec3> ring;
        for (int j = 0; j < around; ++j) {
            const double a = 2 * kPi * j / around;
            // Droops a little towards the tip.
            const double droop = -0.08 * (z / 0.575 + 1) * 0.5;
            ring.push_back({centre.x + 0.55 * std::sin(t) * std::cos(a),
                            centre.y + droop + 0.17 * std::sin(t) * std::sin(a), centre.z + z});
        }
        s.rings.push_back(ring);
    }
    s.hasStartPole = s.hasEndPole = true;
    s.startPole = {centre.x, centre.y, centre.z - 0.575};
    s.endPole = {centre.x, centre.y - 0.08, centre.z + 0.575};
    setArea(s, kBeakArea);
    addRingSurface(mesh, s);
}

}  // namespace

MeshData buildDuck()
{
    MeshData mesh;
    addBody(mesh);
    addTail(mesh);
    addHead(mesh);
    addBeak(mesh);
    return mesh;
}

std::vector<uint8_t> buildDuckTexture()
{
    const uint8_t yellow[3] = {255, 221, 20};
    const uint8_t orange[3] = {255, 128, 0};
    const uint8_t dark[3] = {24, 20, 28};
    const uint8_t light[3] = {250, 250, 245};
    std::vector<uint8_t> texels(kTexSize * kTexSize * 3);
    const Vec3 eyes[2] = {sphereDirection(kEyePolar, kEyeAzimuth), sphereDirection(kEyePolar, -kEyeAzimuth)};
    const Vec3 glints[2] = {sphereDirection(kEyePolar - 0.08, kEyeAzimuth - 0.06),
                            sphereDirection(kEyePolar - 0.08, -kEyeAzimuth + 0.06)};
    for (int row = 0; row < kTexSize; ++row) {
        for (int col = 0; col < kTexSize; ++col) {
            const uint8_t* colour = yellow;
            if (col >= kOrangeFirst && row >= kOrangeFirst)
                colour = orange;
            const double u = (col + 0.5) / kTexSize, v = (row + 0.5) / kTexSize;
            if (u > kHeadArea.u0 - 0.5 / kTexSize && u < kHeadArea.u1 && v > kHeadArea.v0) {
                // The head's rings: angle 0 at the back (-z), polar angle from the crown.
                const double azimuth = kPi + 2 * kPi * (u - kHeadArea.u0) / (kHeadArea.u1 - kHeadArea.u0);
                const double polar = kPi * (v - kHeadArea.v0) / (kHeadArea.v1 - kHeadArea.v0);
                const Vec3 d = sphereDirection(polar, azimuth);
                for (int e = 0; e < 2; ++e) {
                    if (std::acos(std::min(1.0, dot(d, eyes[e]))) < kEyeRadius)
                        colour = std::acos(std::min(1.0, dot(d, glints[e]))) < kGlintRadius ? light : dark;
                }
            }
            for (int k = 0; k < 3; ++k)
                texels[(row * kTexSize + col) * 3 + k] = colour[k];
        }
    }
    return texels;
}
