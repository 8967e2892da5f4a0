// Small vector maths and a mesh under construction, shared by the asset generators.
// Shapes are computed in double and rounded to float once, when a vertex is stored, so the
// files come out the same on every run.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/mesh.h"

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a)
{
    const double len = length(a);
    return len > 0 ? a * (1.0 / len) : Vec3{0, 1, 0};
}
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

constexpr double kPi = 3.14159265358979323846;

// A mesh being built: positions, normals and texture coordinates indexed independently.
struct MeshData {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<MeshQuad> quads;

    int32_t addVertex(Vec3 p);
    int32_t addNormal(Vec3 n);  // made unit length here
    int32_t addTexCoord(double u, double v);

    // The packed MeshBlob bytes (quads only, no triangles).
    std::vector<uint8_t> blob() const;
};

// A closed band of rings (every ring has the same number of points, joined around), with an
// optional pole before the first ring and after the last, closed by fans of quads.
// Normals are smooth: each vertex gets the normalised sum of the area-weighted normals of the
// faces around it, oriented so that `outward` says which side is out.
struct RingSurface {
    std::vector<std::vector<Vec3>> rings;
    bool hasStartPole = false, hasEndPole = false;
    Vec3 startPole, endPole;
    // Texture rectangle the band is wrapped onto: u around the rings, v from the first ring
    // (or pole) to the last.
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

// Adds the surface; returns the index of its first vertex. Normals face away from each ring's
// middle, or, when `startPoleFacing` is given, agree with it at the start pole (for shapes
// whose rings are not all seen from the outside, like a tub's inner wall).
int32_t addRingSurface(MeshData& mesh, const RingSurface& surface, const Vec3* startPoleFacing = nullptr);

// Closes a ring of vertices (indices, in order) with a fan of quads sharing one flat normal.
// The ring needs an even number of points.
void addFlatCap(MeshData& mesh, const std::vector<int32_t>& ring, Vec3 normal, double u, double v);

// Height where the vertical line through (x, z) first meets the mesh from below, taking its
// stored (float) vertices and either diagonal of every quad; none when it misses the mesh.
std::optional<double> lowestSurfaceOver(const MeshData& mesh, double x, double z);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// A profile point of a surface of revolution: radius at a distance along the axis.
struct ProfilePoint {
    double radius, along;
};

// The rings of a surface of revolution about `axis` through `origin`; angle 0 points along
// `reference` (perpendicular to the axis), angles grow towards cross(axis, reference).
// Poles, when wanted, are set at the given distances along the axis.
RingSurface lathe(Vec3 origin, Vec3 axis, Vec3 reference, const std::vector<ProfilePoint>& profile, int around,
                  double angle0);
void setPoles(RingSurface& s, Vec3 origin, Vec3 axis, const double* startAlong, const double* endAlong);
