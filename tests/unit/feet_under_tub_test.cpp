// Each bath's feet as drawn (lowered 0.05 into the floor) stay under their tub: no foot vertex,
// and no point of a foot's faces, stands above the lowest tub surface over it, or the foot
// shows through into the water; and every foot still reaches up to just under its tub.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "data/asset_data.h"
#include "data/mesh.h"
#include "mesh_blob.h"

namespace {

constexpr float kFeetSink = 0.05f;  // drawFeet lowers the feet by this much
constexpr float kSeatedWithin = 0.1f;  // a foot's top comes at least this close to its tub

// Height where the vertical line through (x, z) meets the triangle (a, b, c); none when it
// passes beside it.
std::optional<double> heightOnTriangle(const float* a, const float* b, const float* c, double x, double z)
{
    const double det = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
    if (std::fabs(det) < 1e-12)
        return std::nullopt;  // seen edge-on from above
    const double u = ((x - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (z - a[2])) / det;
    const double v = ((b[0] - a[0]) * (z - a[2]) - (x - a[0]) * (b[2] - a[2])) / det;
    if (u < 0 || v < 0 || u + v > 1)
        return std::nullopt;
    return a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1]);
}

// The lowest surface of the mesh over (x, z). A quad may be split along either diagonal when it
// is drawn, so both splits count.
std::optional<double> lowestSurfaceOver(const Mesh& m, double x, double z)
{
    std::optional<double> lowest;
    auto consider = [&](int q, int i, int j, int k) {
        const int32_t* v = m.quads[q].vertex;
        const std::optional<double> y = heightOnTriangle(m.vertices[v[i]], m.vertices[v[j]], m.vertices[v[k]], x, z);
        if (y && (!lowest || *y < *lowest))
            lowest = y;
    };
    for (int q = 0; q < m.quadCount; ++q) {
        consider(q, 0, 1, 2);
        consider(q, 0, 2, 3);
        consider(q, 0, 1, 3);
        consider(q, 1, 2, 3);
    }
    return lowest;
}

struct BathCase {
    const char* name;
    const unsigned char* bath;
    const unsigned char* feet;
};

void PrintTo(const BathCase& c, std::ostream* out) { *out << c.name; }

class FeetUnderTub : public ::testing::TestWithParam<BathCase> {};

TEST_P(FeetUnderTub, NoFootVertexOrFaceAboveTheTubAndEveryFootSeatedJustBelowIt)
{
    const Mesh bath = buildMesh(GetParam().bath);
    const Mesh feet = buildMesh(GetParam().feet);
    int pieces = 0;
    const std::vector<int> piece = pieceOfEachVertex(feet, pieces);
    std::vector<double> smallestGap(pieces, 1e9);  // per foot: tub surface minus foot, at its closest

    // Height of a point of foot f as drawn against the tub over it.
    int under = 0;
    auto check = [&](int f, double x, double y, double z, const char* what, int index) {
        const std::optional<double> surface = lowestSurfaceOver(bath, x, z);
        if (!surface)
            return;  // nothing of the tub over this point: a paw beside it
        ++under;
        const double drawnY = y - kFeetSink;
        EXPECT_LT(drawnY, *surface) << what << " " << index << " at (" << x << ", " << drawnY << ", " << z
                                    << ") stands " << drawnY - *surface << " above the tub";
        smallestGap[f] = std::min(smallestGap[f], *surface - drawnY);
    };
    for (int v = 0; v < feet.vertexCount; ++v) {
        const float* p = feet.vertices[v];
        check(piece[v], p[0], p[1], p[2], "foot vertex", v);
    }
    // Faces bulge above their corners where the tub curves over them: points across each
    // quad, whichever diagonal it is drawn with.
    constexpr int kSteps = 4;
    const int kSplits[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
    for (int q = 0; q < feet.quadCount; ++q)
        for (const auto& t : kSplits) {
            const float* a = feet.vertices[feet.quads[q].vertex[t[0]]];
            const float* b = feet.vertices[feet.quads[q].vertex[t[1]]];
            const float* c = feet.vertices[feet.quads[q].vertex[t[2]]];
            for (int i = 1; i < kSteps; ++i)
                for (int j = 1; i + j < kSteps; ++j) {
                    const double u = static_cast<double>(i) / kSteps, w = static_cast<double>(j) / kSteps;
                    double p[3];
                    for (int k = 0; k < 3; ++k)
                        p[k] = a[k] + u * (b[k] - a[k]) + w * (c[k] - a[k]);
                    check(piece[feet.quads[q].vertex[0]], p[0], p[1], p[2], "face point of quad", q);
                }
        }
    EXPECT_GT(under, feet.vertexCount);
    for (int f = 0; f < pieces; ++f)
        EXPECT_LT(smallestGap[f], kSeatedWithin) << "foot " << f << " does not reach up to its tub";
}

INSTANTIATE_TEST_SUITE_P(BothBaths, FeetUnderTub,
                         ::testing::Values(BathCase{"bath0", kabrinoAsset_bath0_mesh, kabrinoAsset_feet0_mesh},
                                           BathCase{"bath1", kabrinoAsset_bath1_mesh, kabrinoAsset_feet1_mesh}),
                         [](const ::testing::TestParamInfo<BathCase>& info) { return std::string(info.param.name); });

}  // namespace
