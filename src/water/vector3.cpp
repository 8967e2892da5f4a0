/*
 * Supplies the shoreline's vector arithmetic: the face normal normalises both edges before
 * crossing them in float, so its length is the sine of the angle at U, not one.
 */
#include "water/vector3.h"

#include <cmath>

Vector3 crossProduct(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double vectorLength(const Vector3& v)
{
    const double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}

void normalizeVector(Vector3& v)
{
    const double len = vectorLength(v);
    if (len > 0) {
        const double inverse = 1 / len;
        v.x = static_cast<float>(v.x * inverse);
        v.y = static_cast<float>(v.y * inverse);
        v.z = static_cast<float>(v.z * inverse);
    } else {
        v = {0, 0, 0};
    }
}

Vector3 faceNormal(const Vector3& u, const Vector3& v, const Vector3& w)
{
    Vector3 e1{v.x - u.x, v.y - u.y, v.z - u.z};
    Vector3 e2{w.x - u.x, w.y - u.y, w.z - u.z};
    // A zero-length edge becomes (0, 0, 0), so a degenerate face yields a zero normal.
    normalizeVector(e1);
    normalizeVector(e2);
    return crossProduct(e1, e2);
}
