// drawMesh against a recording stand-in for the five GL calls it makes: the order of the
// batches, and for every corner its texture coordinate, normal and vertex from the right index.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/classic/mesh_draw.h"

namespace {

std::vector<std::string> calls;

// Builds "name v0 v1 …" with std::to_string, which prints six decimals. Recorded and expected
// strings both go through it, so they compare as text. Example: fmt("t", {2, -2}, 2) gives "t
// 2.000000 -2.000000".
std::string fmt(const char* name, const float* v, int n)
{
    std::string s = name;
    for (int i = 0; i < n; ++i)
        s += " " + std::to_string(v[i]);
    return s;
}

}  // namespace

// These definitions take the place of the GL library's for this test program.
extern "C" {
void glBegin(GLenum mode)
{
    // Any mode other than quads or triangles records "begin other". No expected list contains that
    // string, so drawing with the wrong primitive fails the comparison.
    calls.push_back(mode == GL_QUADS ? "begin quads" : mode == GL_TRIANGLES ? "begin triangles" : "begin other");
}
void glEnd() { calls.push_back("end"); }
void glTexCoord2fv(const GLfloat* v) { calls.push_back(fmt("t", v, 2)); }
void glNormal3fv(const GLfloat* v) { calls.push_back(fmt("n", v, 3)); }
void glVertex3fv(const GLfloat* v) { calls.push_back(fmt("v", v, 3)); }
}

namespace {

// Vertex i is (i, 0, 0), normal i is (0, i, 0), texture coordinate i is (i, -i).
std::vector<uint32_t> blob(const std::vector<MeshQuad>& quads, const std::vector<MeshTriangle>& triangles)
{
    // Six of each array, so every index the test meshes use (0 to 5) picks a distinct vertex,
    // normal and texture coordinate.
    const int32_t v = 6, n = 6, k = 6;
    const int32_t q = static_cast<int32_t>(quads.size()), t = static_cast<int32_t>(triangles.size());
    std::vector<uint32_t> words(meshBlobBytes(v, q, t, n, k) / 4);
    auto* at = reinterpret_cast<unsigned char*>(words.data());
    // The header is five int32 counts, 20 bytes, in the order vertices, quads, triangles, normals,
    // texture coordinates.
    const int32_t counts[5] = {v, q, t, n, k};
    std::memcpy(at, counts, 20);
    at += 20;
    // Vertices follow the header at 12 bytes each, three floats.
    for (int i = 0; i < v; ++i, at += 12) {
        const float p[3] = {static_cast<float>(i), 0, 0};
        std::memcpy(at, p, 12);
    }
    if (q > 0)  // an empty vector's data() may be null, which memcpy must not see
        std::memcpy(at, quads.data(), 48 * q);
    at += 48 * q;
    if (t > 0)
        std::memcpy(at, triangles.data(), 36 * t);
    at += 36 * t;
    // Normals come after the triangles, and texture coordinates (8 bytes each) come last.
    for (int i = 0; i < n; ++i, at += 12) {
        const float p[3] = {0, static_cast<float>(i), 0};
        std::memcpy(at, p, 12);
    }
    for (int i = 0; i < k; ++i, at += 8) {
        const float p[2] = {static_cast<float>(i), -static_cast<float>(i)};
        std::memcpy(at, p, 8);
    }
    return words;
}

// The three strings one corner must produce, in call order texture coordinate, normal, vertex,
// built with the same value rule as blob. Example: corner(2, 4, 5) expects "t 5.000000 -5.000000",
// "n 0.000000 4.000000 0.000000", "v 2.000000 0.000000 0.000000".
std::vector<std::string> corner(int vertex, int normal, int texCoord)
{
    const float t[2] = {static_cast<float>(texCoord), -static_cast<float>(texCoord)};
    const float n[3] = {0, static_cast<float>(normal), 0};
    const float v[3] = {static_cast<float>(vertex), 0, 0};
    return {fmt("t", t, 2), fmt("n", n, 3), fmt("v", v, 3)};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

TEST(DrawMesh, QuadsThenTrianglesCornerByCorner)
{
    // Within each face the three index sets differ corner by corner. Reading the wrong array, or
    // the wrong corner, therefore changes a recorded value.
    const std::vector<MeshQuad> quads = {{{0, 1, 2, 3}, {5, 4, 3, 2}, {1, 1, 0, 5}},
                                         {{3, 2, 4, 5}, {0, 0, 1, 1}, {2, 3, 4, 5}}};
    const std::vector<MeshTriangle> triangles = {{{5, 0, 1}, {2, 3, 4}, {0, 4, 2}}};
    const std::vector<uint32_t> data = blob(quads, triangles);
    const Mesh mesh = buildMesh(data.data());
    calls.clear();
    drawMesh(mesh);

    // All quads go in one batch and all triangles in a second one, each wrapped in exactly one
    // begin and end.
    std::vector<std::string> expected = {"begin quads"};
    for (const MeshQuad& q : quads)
        for (int c = 0; c < 4; ++c)
            append(expected, corner(q.vertex[c], q.normal[c], q.texCoord[c]));
    expected.push_back("end");
    expected.push_back("begin triangles");
    for (int c = 0; c < 3; ++c)
        append(expected, corner(triangles[0].vertex[c], triangles[0].normal[c], triangles[0].texCoord[c]));
    expected.push_back("end");
    EXPECT_EQ(calls, expected);
}

TEST(DrawMesh, EmptyTriangleBatchIsStillBegunAndEnded)
{
    // One quad and no triangles, which also takes blob's guard against handing an empty vector's
    // data() to memcpy.
    const std::vector<uint32_t> data = blob({{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}}}, {});
    const Mesh mesh = buildMesh(data.data());
    calls.clear();
    drawMesh(mesh);
    // The indexing below reads calls.size() - 3, so at least three entries must exist.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "begin quads");
    EXPECT_EQ(calls[calls.size() - 3], "end");
    EXPECT_EQ(calls[calls.size() - 2], "begin triangles");
    EXPECT_EQ(calls.back(), "end");
    // One begin, 4 corners of 3 calls each (12), one end, then begin and end of the empty triangle
    // batch: 16 calls.
    EXPECT_EQ(calls.size(), 1u + 12u + 1u + 2u);
}

}  // namespace
