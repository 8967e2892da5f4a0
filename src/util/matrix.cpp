/*
 * Builds the column-major 4 x 4 transforms and the 3 x 3 normal matrix. Every element is reached
 * through at(), which maps (row, column) to m[column * 4 + row]. translated, scaled and rotated
 * each start from identityMatrix, set a few elements and right-multiply, so the new step acts on
 * vertices before m does. lookAtMatrix builds an orthonormal basis and then calls translated.
 * normalMatrix works in double and rounds to float only at the end.
 */
#include "util/matrix.h"

#include <cmath>

namespace {

inline float& at(Matrix4& a, int row, int column) { return a.m[column * 4 + row]; }
inline float at(const Matrix4& a, int row, int column) { return a.m[column * 4 + row]; }

void normalize(float v[3])
{
    // The sum of squares is rounded in float and only the square root is taken in double. A
    // zero-length vector is left as it is rather than divided by zero.
    const float length = static_cast<float>(std::sqrt(static_cast<double>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
    if (length == 0.0f)
        return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix4 identityMatrix()
{
    Matrix4 a{};
    a.m[0] = a.m[5] = a.m[10] = a.m[15] = 1.0f;
    return a;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 p{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Each element is four single-precision products added left to right, each operation
            // rounded in float.
            at(p, r, c) = at(a, r, 0) * at(b, 0, c) + at(a, r, 1) * at(b, 1, c) + at(a, r, 2) * at(b, 2, c) +
                          at(a, r, 3) * at(b, 3, c);
        }
    }
    return p;
}

Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar)
{
    // Half the vertical angle: fovy 60 gives 30 degrees, whose cotangent is about 1.732.
    const double radians = fovyDegrees / 2.0 * 3.14159265358979323846 / 180.0;
    const double depth = zFar - zNear;
    const double cotangent = std::cos(radians) / std::sin(radians);
    Matrix4 p{};
    at(p, 0, 0) = static_cast<float>(cotangent / aspect);
    at(p, 1, 1) = static_cast<float>(cotangent);
    // Together with the element below, after division by w this maps z = -zNear to -1 and z =
    // -zFar to +1. Row 3 is (0, 0, -1, 0), so w = -z.
    at(p, 2, 2) = static_cast<float>(-(zFar + zNear) / depth);
    at(p, 3, 2) = -1.0f;
    at(p, 2, 3) = static_cast<float>(-2.0 * zNear * zFar / depth);
    return p;
}

Matrix4 lookAtMatrix(const double eye[3], const double target[3], const double up[3])
{
    float forward[3] = {static_cast<float>(target[0] - eye[0]), static_cast<float>(target[1] - eye[1]),
                        static_cast<float>(target[2] - eye[2])};
    float upward[3] = {static_cast<float>(up[0]), static_cast<float>(up[1]), static_cast<float>(up[2])};
    normalize(forward);
    float side[3];
    // side = forward x up. Recomputing up as side x forward makes the three rows orthonormal even
    // when the given up is not perpendicular to forward or not of unit length.
    cross(forward, upward, side);
    normalize(side);
    cross(side, forward, upward);

    Matrix4 view = identityMatrix();
    for (int c = 0; c < 3; ++c) {
        at(view, 0, c) = side[c];
        at(view, 1, c) = upward[c];
        // The third row is -forward, so the viewer looks down -z.
        at(view, 2, c) = -forward[c];
    }
    // The translation by -eye acts first, moving the eye to the origin before the rotation.
    return translated(view, static_cast<float>(-eye[0]), static_cast<float>(-eye[1]), static_cast<float>(-eye[2]));
}

Matrix4 translated(const Matrix4& m, float x, float y, float z)
{
    Matrix4 t = identityMatrix();
    at(t, 0, 3) = x;
    at(t, 1, 3) = y;
    at(t, 2, 3) = z;
    return multiply(m, t);
}

Matrix4 scaled(const Matrix4& m, float x, float y, float z)
{
    Matrix4 s = identityMatrix();
    at(s, 0, 0) = x;
    at(s, 1, 1) = y;
    at(s, 2, 2) = z;
    return multiply(m, s);
}

Matrix4 rotated(const Matrix4& m, float degrees, Axis axis)
{
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float s = std::sin(static_cast<float>(radians));
    const float c = std::cos(static_cast<float>(radians));
    // The plane the rotation turns: (first, second) goes to (c, s) of first.
    const int first = axis == Axis::x ? 1 : axis == Axis::y ? 2 : 0;
    const int second = axis == Axis::x ? 2 : axis == Axis::y ? 0 : 1;
    Matrix4 r = identityMatrix();
    at(r, first, first) = c;
    at(r, second, second) = c;
    at(r, second, first) = s;
    at(r, first, second) = -s;
    return multiply(m, r);
}

Matrix3 normalMatrix(const Matrix4& m)
{
    // Cofactors of the upper-left 3 x 3, in double: the inverse transpose is the cofactor
    // matrix over the determinant.
    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = at(m, r, c);
    double cofactor[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cyclic indices give the signs without (-1)^(r+c). For r = 0, c = 1 this is a12 a20 -
            // a10 a22, which already equals -(a10 a22 - a12 a20).
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
        }
    }
    // Expansion along row 0.
    const double determinant = a[0][0] * cofactor[0][0] + a[0][1] * cofactor[0][1] + a[0][2] * cofactor[0][2];
    Matrix3 n{};
    if (determinant == 0.0)
        return n;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            n.m[c * 3 + r] = static_cast<float>(cofactor[r][c] / determinant);
    return n;
}
