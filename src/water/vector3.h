// Three single-precision coordinates and the few vector operations the shoreline needs.
// Lengths are taken in double; each stored component is rounded to float once.
#pragma once

struct Vector3 {
    float x;
    float y;
    float z;
};

// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x), all in float.
Vector3 crossProduct(const Vector3& a, const Vector3& b);

// sqrt(x^2 + y^2 + z^2) in double.
double vectorLength(const Vector3& v);

// Scales v to unit length by 1 / length (a double); a zero vector stays (0, 0, 0).
void normalizeVector(Vector3& v);

// Normal of the triangle U, V, W: the cross product of the unit edges U->V and U->W.
Vector3 faceNormal(const Vector3& u, const Vector3& v, const Vector3& w);
