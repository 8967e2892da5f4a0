/*
 * Builds quad meshes for the asset generators. MeshData keeps positions, unit normals and texture
 * coordinates in separate arrays, each add returning the new entry's index, and blob packs them
 * through meshParts and packMeshBlob. addRingSurface turns a RingSurface, often made by lathe and
 * setPoles, into vertices, smoothed normals, a texture grid and quads. addFlatCap closes a ring of
 * vertices that are already stored with a flat fan. lowestSurfaceOver reads the stored float
 * vertices back to find where a vertical line first meets the mesh.
 */
#include "geometry.h"

#include "data/mesh_writer.h"

#include <cstdio>
#include <cstring>

int32_t MeshData::addVertex(Vec3 p)
{
    // Rounding to float happens here, once, and lowestSurfaceOver later measures these rounded
    // positions rather than the doubles the shapes were computed in.
    vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    return static_cast<int32_t>(vertices.size() - 1);
}

int32_t MeshData::addNormal(Vec3 n)
{
    // normalized turns a zero vector into (0, 1, 0), so a degenerate summed normal is stored
    // pointing up instead of as NaN.
    const Vec3 u = normalized(n);
    normals.push_back({static_cast<float>(u.x), static_cast<float>(u.y), static_cast<float>(u.z)});
    return static_cast<int32_t>(normals.size() - 1);
}

int32_t MeshData::addTexCoord(double u, double v)
{
    texCoords.push_back({static_cast<float>(u), static_cast<float>(v)});
    return static_cast<int32_t>(texCoords.size() - 1);
}

std::vector<uint8_t> MeshData::blob() const
{
    const Mesh parts = meshParts(vertices, quads, {}, normals, texCoords);
    std::vector<uint8_t> out(meshBlobBytesOf(parts));
    packMeshBlob(parts, out.data());
    return out;
}

namespace {

// Height of the triangle (a, b, c) over (x, z); none when (x, z) lies outside it seen from above.
std::optional<double> heightOnTriangle(const std::array<float, 3>& a, const std::array<float, 3>& b,
                                       const std::array<float, 3>& c, double x, double z)
{
    // det is twice the signed area of the triangle projected onto the xz plane; near zero the
    // triangle is seen edge-on from above, like a vertical wall, and has no single height.
    const double det = (double{b[0]} - a[0]) * (double{c[2]} - a[2]) - (double{c[0]} - a[0]) * (double{b[2]} - a[2]);
    if (std::fabs(det) < 1e-12)
        return std::nullopt;
    // u and v are the barycentric weights of b and c, by Cramer's rule. With a=(0,0,0), b=(1,0,0),
    // c=(0,0,1) and the point (0.25, 0.5): det=1, u=0.25, v=0.5, and 0.75 <= 1, so the point is
    // inside.
    const double u = ((x - a[0]) * (double{c[2]} - a[2]) - (double{c[0]} - a[0]) * (z - a[2])) / det;
    const double v = ((double{b[0]} - a[0]) * (z - a[2]) - (x - a[0]) * (double{b[2]} - a[2])) / det;
    // Points exactly on an edge count as inside, so a line through an edge shared by two faces is
    // still caught.
    if (u < 0 || v < 0 || u + v > 1)
        return std::nullopt;
    return a[1] + u * (double{b[1]} - a[1]) + v * (double{c[1]} - a[1]);
}

}  // namespace

std::optional<double> lowestSurfaceOver(const MeshData& mesh, double x, double z)
{
    // A quad may be drawn split along either diagonal: all four triangles count.
    static const int kSplits[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
    std::optional<double> lowest;
    for (const MeshQuad& q : mesh.quads) {
        // Any triangle of the quad's corners lies within their bounding box, so a quad with all
        // corners on one side of the line is skipped without solving.
        bool beside[4] = {true, true, true, true};  // wholly at -x, +x, -z, +z of the line
        for (int k = 0; k < 4; ++k) {
            const auto& v = mesh.vertices[q.vertex[k]];
            beside[0] = beside[0] && v[0] < x;
            beside[1] = beside[1] && v[0] > x;
            beside[2] = beside[2] && v[2] < z;
            beside[3] = beside[3] && v[2] > z;
        }
        if (beside[0] || beside[1] || beside[2] || beside[3])
            continue;
        for (const auto& t : kSplits) {
            const std::optional<double> y = heightOnTriangle(mesh.vertices[q.vertex[t[0]]],
                                                             mesh.vertices[q.vertex[t[1]]],
                                                             mesh.vertices[q.vertex[t[2]]], x, z);
            // The smallest height over every covering triangle is where the line first meets the
            // mesh from below; no hit leaves the result empty.
            if (y && (!lowest || *y < *lowest))
                lowest = y;
        }
    }
    return lowest;
}

namespace {

Vec3 quadNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 d)
{
    // Twice the area-weighted normal, from the diagonals; fine for non-planar quads too.
    return cross(c - a, d - b);
}

}  // namespace

int32_t addRingSurface(MeshData& mesh, const RingSurface& s, const Vec3* startPoleFacing)
{
    const int ringCount = static_cast<int>(s.rings.size());
    // The first ring sets the count for all rings, so the surface needs at least one ring.
    const int around = static_cast<int>(s.rings[0].size());
    // Each local point gets exactly one vertex and one normal, so local point k becomes vertex
    // base + k and normal normalBase + k.
    const int32_t base = static_cast<int32_t>(mesh.vertices.size());
    const int32_t normalBase = static_cast<int32_t>(mesh.normals.size());

    std::vector<Vec3> points;
    if (s.hasStartPole)
        points.push_back(s.startPole);
    const int firstRing = static_cast<int>(points.size());
    for (const auto& ring : s.rings)
        for (const Vec3& p : ring)
            points.push_back(p);
    const int endPole = static_cast<int>(points.size());
    if (s.hasEndPole)
        points.push_back(s.endPole);

    // j % around sends the column past the last point back to the ring's first point, closing the
    // band.
    auto at = [&](int ring, int j) { return firstRing + ring * around + (j % around); };

    // Faces as local point indices; texture coordinates as (column, row) pairs on a grid with
    // around + 1 columns, so the seam gets its own u = u1 column.
    struct Face {
        int p[4];
        int col[4];
        int row[4];
    };
    std::vector<Face> faces;
    const int rows = ringCount + (s.hasStartPole ? 1 : 0) + (s.hasEndPole ? 1 : 0);
    const int rowOffset = s.hasStartPole ? 1 : 0;
    if (s.hasStartPole) {
        // Each pole quad spans two ring segments. With an even count, for example 32 points, 16
        // quads cover the ring exactly. The pole takes the middle column of its quad.
        for (int j = 0; j < around; j += 2)
            faces.push_back({{0, at(0, j + 2), at(0, j + 1), at(0, j)},
                             {j + 1, j + 2, j + 1, j},
                             {0, 1, 1, 1}});
    }
    for (int i = 0; i + 1 < ringCount; ++i)
        for (int j = 0; j < around; ++j)
            faces.push_back({{at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)},
                             {j, j + 1, j + 1, j},
                             {i + rowOffset, i + rowOffset, i + 1 + rowOffset, i + 1 + rowOffset}});
    if (s.hasEndPole) {
        const int last = ringCount - 1;
        for (int j = 0; j < around; j += 2)
            faces.push_back({{at(last, j), at(last, j + 1), at(last, j + 2), endPole},
                             {j, j + 1, j + 2, j + 1},
                             {last + rowOffset, last + rowOffset, last + rowOffset, rows - 1}});
    }

    // Summing unnormalised face normals weights each face by its area; addNormal normalises the
    // sums when they are stored.
    std::vector<Vec3> sums(points.size());
    for (const Face& f : faces) {
        const Vec3 n = quadNormal(points[f.p[0]], points[f.p[1]], points[f.p[2]], points[f.p[3]]);
        for (int k = 0; k < 4; ++k)
            sums[f.p[k]] = sums[f.p[k]] + n;
    }

    double facing = 0;
    // This reads sums[0] as the start pole, which holds only when the surface has one.
    if (startPoleFacing != nullptr) {
        facing = dot(sums[0], *startPoleFacing);
    } else {
        // Without a hint, the sign of the summed normals dotted with the offsets from each ring's
        // centroid shows whether normals point mostly away from the ring middles.
        for (int i = 0; i < ringCount; ++i) {
            Vec3 middle{};
            for (const Vec3& p : s.rings[i])
                middle = middle + p * (1.0 / around);
            for (int j = 0; j < around; ++j)
                facing += dot(sums[at(i, j)], s.rings[i][j] - middle);
        }
    }
    // A flip reverses both the normals and the quad winding, so stored and geometric normals keep
    // agreeing.
    const bool flip = facing < 0;

    for (size_t k = 0; k < points.size(); ++k) {
        mesh.addVertex(points[k]);
        mesh.addNormal(flip ? sums[k] * -1.0 : sums[k]);
    }

    const int32_t texBase = static_cast<int32_t>(mesh.texCoords.size());
    // The grid has rows x (around + 1) entries, so the seam's closing column reads u1 rather than
    // wrapping back to u0.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c <= around; ++c)
            mesh.addTexCoord(s.u0 + (s.u1 - s.u0) * c / around, s.v0 + (s.v1 - s.v0) * r / (rows - 1));

    for (const Face& f : faces) {
        MeshQuad q{};
        for (int k = 0; k < 4; ++k) {
            // (4 - k) % 4 maps corners 0, 1, 2, 3 to 0, 3, 2, 1, reversing the winding while
            // keeping corner 0 first.
            const int src = flip ? (4 - k) % 4 : k;
            q.vertex[k] = base + f.p[src];
            q.normal[k] = normalBase + f.p[src];
            q.texCoord[k] = texBase + f.row[src] * (around + 1) + f.col[src];
        }
        mesh.quads.push_back(q);
    }
    return base;
}

void addFlatCap(MeshData& mesh, const std::vector<int32_t>& ring, Vec3 normal, double u, double v)
{
    // Every corner of the cap shares one normal and one texture coordinate, so the whole cap
    // samples a single texel.
    const int32_t n = mesh.addNormal(normal);
    const int32_t t = mesh.addTexCoord(u, v);
    const int count = static_cast<int>(ring.size());
    // The fan pivots on ring[0]. With 12 points, j runs 1, 3, 5, 7, 9, giving 5 quads, the last
    // being ring[0], ring[9], ring[10], ring[11].
    for (int j = 1; j + 2 < count + 1 && j + 2 <= count - 1; j += 2) {
        MeshQuad q{};
        const int32_t corners[4] = {ring[0], ring[j], ring[j + 1], ring[j + 2]};
        // Wind the fan so that its geometric normal agrees with the given one.
        const auto& a = mesh.vertices[corners[0]];
        const auto& b = mesh.vertices[corners[1]];
        const auto& c = mesh.vertices[corners[2]];
        const Vec3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const Vec3 e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Winding is judged from the quad's first triangle only, which matches the whole quad when
        // the ring is flat.
        const bool reverse = dot(cross(e1, e2), normal) < 0;
        for (int k = 0; k < 4; ++k) {
            q.vertex[k] = reverse ? corners[(4 - k) % 4] : corners[k];
            q.normal[k] = n;
            q.texCoord[k] = t;
        }
        mesh.quads.push_back(q);
    }
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a short write; the result is true only when both the write and the
    // close succeed.
    return std::fclose(file) == 0 && ok;
}

RingSurface lathe(Vec3 origin, Vec3 axis, Vec3 reference, const std::vector<ProfilePoint>& profile, int around,
                  double angle0)
{
    const Vec3 a = normalized(axis);
    // reference is used as given, so rings are circles of p.radius only when it is a unit vector
    // perpendicular to the axis.
    const Vec3 side = cross(a, reference);
    RingSurface s;
    for (const ProfilePoint& p : profile) {
        std::vector<Vec3> ring;
        for (int j = 0; j < around; ++j) {
            const double angle = angle0 + 2 * kPi * j / around;
            ring.push_back(origin + a * p.along + (reference * std::cos(angle) + side * std::sin(angle)) * p.radius);
        }
        s.rings.push_back(ring);
    }
    return s;
}

void setPoles(RingSurface& s, Vec3 origin, Vec3 axis, const double* startAlong, const double* endAlong)
{
    const Vec3 a = normalized(axis);
    // A null pointer leaves that end open, and addRingSurface then builds no fan there.
    s.hasStartPole = startAlong != nullptr;
    s.hasEndPole = endAlong != nullptr;
    if (startAlong != nullptr)
        s.startPole = origin + a * *startAlong;
    if (endAlong != nullptr)
        s.endPole = origin + a * *endAlong;
}
