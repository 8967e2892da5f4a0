// The drawing's matrices: what each transform does to points and normals, checked by where
// known points land rather than by the entries' formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "util/matrix.h"

namespace {

struct Point {
    float x, y, z;
};

// m (column-major, as GL keeps it) applied to the point (x, y, z, 1), divided through by w.
Point apply(const Matrix4& m, Point p)
{
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = m.m[r] * in[0] + m.m[4 + r] * in[1] + m.m[8 + r] * in[2] + m.m[12 + r] * in[3];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void expectNear(Point got, Point want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

struct TurnCase {
    const char* name;
    Axis axis;
    Point from;
    Point to;  // a quarter turn, counter-clockwise seen from the axis' positive end
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class QuarterTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(QuarterTurns, CarryOneAxisOntoTheNext)
{
    const TurnCase& c = GetParam();
    expectNear(apply(rotated(identityMatrix(), 90.0f, c.axis), c.from), c.to, c.name);
}

INSTANTIATE_TEST_SUITE_P(Matrix, QuarterTurns,
                         ::testing::Values(TurnCase{"x turns y to z", Axis::x, {0, 1, 0}, {0, 0, 1}},
                                           TurnCase{"y turns z to x", Axis::y, {0, 0, 1}, {1, 0, 0}},
                                           TurnCase{"z turns x to y", Axis::z, {1, 0, 0}, {0, 1, 0}}),
                         [](const auto& info) { return std::string(1, "xyz"[static_cast<int>(info.param.axis)]); });

TEST(Matrix, TransformsApplyInTheOrderTheyAreAppended)
{
    // Translate, then scale, then turn: the point is turned first and moved last.
    Matrix4 m = translated(identityMatrix(), 10.0f, 0.0f, 0.0f);
    m = scaled(m, 2.0f, 3.0f, 4.0f);
    m = rotated(m, 90.0f, Axis::z);
    expectNear(apply(m, {1, 0, 0}), {10, 3, 0}, "x turned to y, scaled by 3, moved by 10 along x");
    expectNear(apply(multiply(translated(identityMatrix(), 0, 5, 0), scaled(identityMatrix(), 2, 2, 2)), {1, 1, 1}),
               {2, 7, 2}, "product applies its right factor first");
}

TEST(Matrix, PerspectiveMapsNearAndFarPlanesToTheDepthRangeEnds)
{
    const Matrix4 p = perspectiveMatrix(67.0, 4.0 / 3.0, 0.125, 32768.0);
    EXPECT_NEAR(apply(p, {0, 0, -0.125f}).z, -1.0f, 1e-5);
    EXPECT_NEAR(apply(p, {0, 0, -32768.0f}).z, 1.0f, 1e-4);
    // The top edge of the field of view, 33.5 degrees above the axis, lands on y = 1; the
    // same angle sideways lands on x = 3/4 of the wider picture.
    const float up = static_cast<float>(std::tan(33.5 * 3.14159265358979323846 / 180.0));
    EXPECT_NEAR(apply(p, {0, up, -1}).y, 1.0f, 1e-5);
    EXPECT_NEAR(apply(p, {up, 0, -1}).x, 0.75f, 1e-5);
}

TEST(Matrix, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ)
{
    const double eye[3] = {3.0, 9.0, 10.0};
    const double target[3] = {0.0, 7.0, 0.0};
    const double up[3] = {0.0, 1.0, 0.0};
    const Matrix4 v = lookAtMatrix(eye, target, up);
    expectNear(apply(v, {3, 9, 10}), {0, 0, 0}, "eye");
    const double distance = std::sqrt(9.0 + 4.0 + 100.0);
    expectNear(apply(v, {0, 7, 0}), {0, 0, static_cast<float>(-distance)}, "target straight ahead");
    EXPECT_GT(apply(v, {3, 20, 10}).y, 0.0f) << "world up stays up";
}

TEST(Matrix, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale)
{
    // A slanted plane y = x: its normal (1, -1, 0) must stay perpendicular to the plane's
    // directions after the plane is squashed in y, as the water sheet is.
    Matrix4 m = rotated(translated(identityMatrix(), 1, 2, 3), 30.0f, Axis::y);
    m = scaled(m, 1.0f, 0.04f, 1.0f);
    const Matrix3 n = normalMatrix(m);
    const float normal[3] = {1, -1, 0};
    float turned[3];
    for (int r = 0; r < 3; ++r)
        turned[r] = n.m[r] * normal[0] + n.m[3 + r] * normal[1] + n.m[6 + r] * normal[2];
    for (const Point direction : {Point{1, 1, 0}, Point{0, 0, 1}}) {
        float moved[3];
        for (int r = 0; r < 3; ++r)
            moved[r] = m.m[r] * direction.x + m.m[4 + r] * direction.y + m.m[8 + r] * direction.z;
        EXPECT_NEAR(turned[0] * moved[0] + turned[1] * moved[1] + turned[2] * moved[2], 0.0f, 1e-4);
    }
}

TEST(Matrix, NormalMatrixOfAFlattenedTransformIsZero)
{
    const Matrix3 n = normalMatrix(scaled(identityMatrix(), 1.0f, 0.0f, 1.0f));
    for (float v : n.m)
        EXPECT_EQ(v, 0.0f);
}

}  // namespace
