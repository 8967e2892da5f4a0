/*
 * Builds meshes for tests in memory: the builder collects vertices, quads and triangles, pack lays
 * them out as the words packMeshBlob writes, and build runs buildMesh over such a packed copy and
 * keeps both until the process ends. The tub, the half-view quad and the piece counter sit on top
 * of it. The tub is built on its first use and shared afterwards, while each leftHalfQuad call
 * builds and keeps a new mesh. pieceOfEachVertex groups the vertices of any mesh through its
 * quads.
 */
#include "mesh_blob.h"

#include "data/mesh_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

int32_t MeshBlobBuilder::addVertex(float x, float y, float z)
{
    vertices.push_back({x, y, z});
    // Indices count from 0 in call order, so the n-th vertex added gets n-1; quads and triangles
    // name vertices by these.
    return static_cast<int32_t>(vertices.size() - 1);
}

void MeshBlobBuilder::addQuad(int32_t a, int32_t b, int32_t c, int32_t d,
                              std::array<int32_t, 4> normal, std::array<int32_t, 4> texCoord)
{
    // Normal and texture coordinate indices start zeroed and are then copied corner by corner;
    // with the default empty arrays every corner names entry 0 of normals and texCoords.
    MeshQuad quad{{a, b, c, d}, {}, {}};
    std::copy(normal.begin(), normal.end(), quad.normal);
    std::copy(texCoord.begin(), texCoord.end(), quad.texCoord);
    quads.push_back(quad);
}

void MeshBlobBuilder::addTriangle(int32_t a, int32_t b, int32_t c)
{
    // Triangle corners keep normal and texture coordinate index 0, which is the builder's up
    // normal and (0, 0) unless the test replaced those tables.
    triangles.push_back({{a, b, c}, {}, {}});
}

std::vector<uint32_t> MeshBlobBuilder::pack() const
{
    const Mesh parts = meshParts(vertices, quads, triangles, normals, texCoords);
    // The byte size from meshBlobBytesOf is divided into 32-bit words and zero-filled, so any byte
    // packMeshBlob leaves alone reads as zero.
    std::vector<uint32_t> words(meshBlobBytesOf(parts) / 4, 0);
    packMeshBlob(parts, words.data());
    return words;
}

const Mesh& MeshBlobBuilder::build() const
{
    // Kept reachable for the whole run, like the embedded blobs and the meshes over them.
    struct Built {
        std::vector<uint32_t> blob;
        Mesh mesh;
    };
    // The list is allocated and never freed, so nothing in it is destroyed at exit. Each Built
    // sits behind a unique_ptr, so growing the list moves only pointers and every reference
    // returned earlier stays valid.
    static auto* built = new std::vector<std::unique_ptr<Built>>();
    built->push_back(std::make_unique<Built>(Built{pack(), Mesh{}}));
    // The mesh is built only after the blob is in its final place, from that blob's own data.
    built->back()->mesh = buildMesh(built->back()->blob.data());
    return built->back()->mesh;
}

namespace {

// Half-lengths (x) and half-widths (z) of the tub's sections from the bottom up.
struct Ring {
    float y, halfX, halfZ;
};

void addRoundedRing(MeshBlobBuilder& b, const Ring& ring, int around)
{
    const double pi = std::acos(-1.0);
    for (int i = 0; i < around; ++i) {
        // Vertex i sits at angle 2πi/around; with 96 around, vertex 24 is a quarter turn, where c
        // is about 0 and s is 1, so x is about 0 and z is halfZ.
        const double a = 2 * pi * i / around;
        const double c = std::cos(a), s = std::sin(a);
        // A superellipse of exponent 4: straight sides with round corners.
        const double x = std::copysign(std::sqrt(std::fabs(c)), c) * ring.halfX;
        // At 45 degrees c and s are about 0.707, whose square roots are about 0.841, so the corner
        // reaches 0.841 of each half-size rather than an ellipse's 0.707; copysign keeps the
        // quadrant.
        const double z = std::copysign(std::sqrt(std::fabs(s)), s) * ring.halfZ;
        b.addVertex(static_cast<float>(x), ring.y, static_cast<float>(z));
    }
}

} // namespace

const Mesh& syntheticTub()
{
    // Built once inside a static initialiser, so every caller gets the same mesh.
    static const Mesh* tub = [] {
        MeshBlobBuilder b;
        constexpr int around = 96;
        std::vector<Ring> rings;
        constexpr int wallRings = 22;
        for (int k = 0; k < wallRings; ++k) {
            const float f = static_cast<float>(k) / (wallRings - 1);
            // Wall rings climb evenly from y 0.844 at k 0 to y 4.3 at k 21, while the half-sizes
            // grow from 7.6 by 3.3 to 7.95 by 3.6.
            rings.push_back({0.844f + f * (4.3f - 0.844f), 7.6f + f * 0.35f, 3.3f + f * 0.3f});
        }
        // Two more rings above the wall form the rim that flares out to the box, which makes 24
        // rings in all.
        rings.push_back({4.4f, 8.2f, 3.8f});
        rings.push_back({4.509f, 8.677f, 4.04f});
        for (const Ring& ring : rings)
            addRoundedRing(b, ring, around);
        // Ring k's vertex i has index k·96+i, so each quad joins two neighbours on ring k to the
        // same two on ring k+1. The modulo closes the seam, so quad 95 uses vertex 0 again, and 23
        // ring gaps give 2208 quads.
        for (int k = 0; k + 1 < static_cast<int>(rings.size()); ++k) {
            for (int i = 0; i < around; ++i) {
                const int j = (i + 1) % around;
                b.addQuad(k * around + i, k * around + j, (k + 1) * around + j,
                          (k + 1) * around + i);
            }
        }
        // The centre comes after all 24 rings as index 2304, at the bottom ring's height. Its fan
        // of 96 triangles to ring 0 closes the floor, each triangle listing i+1 before i.
        const int32_t centre = b.addVertex(0, 0.844f, 0);
        for (int i = 0; i < around; ++i)
            b.addTriangle(centre, (i + 1) % around, i);
        return &b.build();
    }();
    return *tub;
}

std::vector<int> pieceOfEachVertex(const Mesh& m, int& pieceCount)
{
    // A union-find forest over vertex indices, in which each vertex starts as its own root.
    std::vector<int> parent(m.vertexCount);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int v) {
        // Path halving: each step points the vertex at its grandparent, which shortens later
        // walks.
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    // Only quads join vertices, each corner being tied to corner 0's group. A vertex that is in no
    // quad, such as a triangle fan's centre, stays a piece of its own.
    for (int q = 0; q < m.quadCount; ++q)
        for (int k = 1; k < 4; ++k)
            parent[root(m.quads[q].vertex[k])] = root(m.quads[q].vertex[0]);
    std::vector<int> label(m.vertexCount, -1), piece(m.vertexCount);
    pieceCount = 0;
    // Pieces are numbered in order of their lowest vertex index, so vertex 0's piece is always 0.
    for (int v = 0; v < m.vertexCount; ++v) {
        int& l = label[root(v)];
        if (l < 0)
            l = pieceCount++;
        piece[v] = l;
    }
    return piece;
}

const Mesh& leftHalfQuad(const std::array<std::array<float, 2>, 4>& texCoords)
{
    MeshBlobBuilder b;
    // Corners go lower left, lower right, upper right, upper left at z 0. The only normal faces +z
    // and every corner names it, while corner k takes texture coordinate k.
    b.addVertex(-1, -1, 0);
    b.addVertex(0, -1, 0);
    b.addVertex(0, 1, 0);
    b.addVertex(-1, 1, 0);
    b.normals = {{0, 0, 1}};
    b.texCoords.assign(texCoords.begin(), texCoords.end());
    b.addQuad(0, 1, 2, 3, {0, 0, 0, 0}, {0, 1, 2, 3});
    // Each call builds and keeps another mesh.
    return b.build();
}
