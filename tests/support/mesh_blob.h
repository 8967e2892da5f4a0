// Packs small meshes into the MeshBlob layout in memory, so tests can hand the real
// buildMesh exactly what the embedded assets hold.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/mesh.h"

struct MeshBlobBuilder {
    std::vector<std::array<float, 3>> vertices;
    std::vector<MeshQuad> quads;
    std::vector<MeshTriangle> triangles;
    // What the corners' normal and texture coordinate indices name: unless a test sets its
    // own, one normal pointing up and the texture coordinate (0, 0).
    std::vector<std::array<float, 3>> normals = {{0, 1, 0}};
    std::vector<std::array<float, 2>> texCoords = {{0, 0}};

    int32_t addVertex(float x, float y, float z);
    // Corner k takes normals[normal[k]] and texCoords[texCoord[k]].
    void addQuad(int32_t a, int32_t b, int32_t c, int32_t d, std::array<int32_t, 4> normal = {},
                 std::array<int32_t, 4> texCoord = {});
    void addTriangle(int32_t a, int32_t b, int32_t c);

    // The blob, as words.
    std::vector<uint32_t> pack() const;

    // buildMesh over a packed copy; blob and mesh stay alive until the process ends.
    const Mesh& build() const;
};

// One quad over the left half of the view (x -1..0) at depth 0, facing +z, no triangles;
// corner k (counter-clockwise from the lower left) has texture coordinate `texCoords[k]`.
const Mesh& leftHalfQuad(const std::array<std::array<float, 2>, 4>& texCoords);

// The piece (group of vertices joined through quads, by shared vertex index) each vertex
// belongs to, numbered from 0; `pieceCount` gets the number of pieces.
std::vector<int> pieceOfEachVertex(const Mesh& m, int& pieceCount);

// A tub-like shell with rounded-rectangle sections that widen upwards, a flat bottom made of
// triangles and a rim that flares out to the bounding box at the top. Its section is one
// closed outline at every height from 0.9 to 4.3, well inside the box, around the grid middle.
const Mesh& syntheticTub();
