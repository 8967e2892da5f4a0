// 4 x 4 and 3 x 3 single-precision matrices, stored column by column as OpenGL takes them,
// and the transforms the scene is drawn with. Each is formed the way the GL 1.x pipeline
// forms it (projection and look-at as GLU writes them, products in single precision), so
// both drawing paths place every vertex alike.
#pragma once

struct Matrix4 {
    float m[16];  // element (row r, column c) is m[c * 4 + r]
};

struct Matrix3 {
    float m[9];  // element (row r, column c) is m[c * 3 + r]
};

Matrix4 identityMatrix();

// a * b: b's transform first, as glMultMatrix appends to the current matrix.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);

// gluPerspective: vertical field of view in degrees; formed in double, stored as float.
Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);

// gluLookAt: the viewing transform from `eye` towards `target` with `up` as up.
Matrix4 lookAtMatrix(const double eye[3], const double target[3], const double up[3]);

// m followed by a translation, a scale, or a rotation by `degrees` about a unit axis (x, y
// or z): what glTranslatef, glScalef and glRotatef make of the current matrix.
Matrix4 translated(const Matrix4& m, float x, float y, float z);
Matrix4 scaled(const Matrix4& m, float x, float y, float z);
enum class Axis { x, y, z };
Matrix4 rotated(const Matrix4& m, float degrees, Axis axis);

// The transform of normals under m: the inverse transpose of its upper-left 3 x 3. A
// singular m gives the zero matrix.
Matrix3 normalMatrix(const Matrix4& m);
