// Helpers for the scene's GL tests: an offscreen 1024 x 768 context, a viewer's projection
// of world points worked out here (not read back from GL), and colour probes.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <initializer_list>

#include "path_context.h"
#include "render/classic/graphics.h"
#include "common/png_file.h"
#include "render/classic/replay.h"
#include "render/frame_size.h"
#include "show/describe_frame.h"

namespace probe {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Colour classes a viewer would name, with generous tolerances.
inline bool isBlack(const Rgb& c) { return c.r < 40 && c.g < 40 && c.b < 40; }
inline bool isWhite(const Rgb& c) { return c.r > 215 && c.g > 215 && c.b > 215; }
inline bool isYellow(const Rgb& c) { return c.r > 140 && c.g > 110 && c.b * 2 < c.g && c.r > c.b + 80; }
inline bool isBluish(const Rgb& c) { return c.b > c.r + 15 && c.b > c.g + 10; }
inline bool isGreenish(const Rgb& c) { return c.g > c.r + 10 && c.g > c.b + 10; }

// Opens the context and the classic path in it once per test program.
class GlEnvironment {
public:
    static bool open(std::string& error)
    {
        error = context().error();
        return context().ready();
    }

    // The classic drawing set up in that context, for the whole test program.
    static ClassicDrawing& drawing() { return static_cast<ClassicDrawing&>(context().drawing()); }

    static PathContext& context()
    {
        static PathContext& kept = *new PathContext(RenderPath::classic);  // never closed: SDL may be gone at exit
        return kept;
    }
};

inline ClassicDrawing& drawing()
{
    return GlEnvironment::drawing();
}

// The items of `shapes` in the frame of `view`, in the list's order, after skipping the first
// `skip` of them, replayed unlit (the probes look for the materials' own colours) under the
// matrices the test loaded.
inline void drawListed(const FrameView& view, std::initializer_list<Shape> shapes, int skip = 0)
{
    static DrawList list;
    static DrawList chosen;
    describeFrame(view, kFrameAspect, list);
    chosen = list;
    chosen.count = 0;
    for (int i = 0; i < list.count; ++i) {
        bool wanted = false;
        for (const Shape shape : shapes)
            wanted = wanted || list.items[i].shape == shape;
        if (!wanted || skip-- > 0)
            continue;
        DrawItem& item = chosen.items[chosen.count++];
        item = list.items[i];
        item.material.shading = Shading::unlit;
    }
    replayItems(drawing(), chosen, 0, chosen.count);
}

// A column-major 4 x 4 matrix, as GL keeps them.
struct Mat4 {
    double m[16];
    static Mat4 identity()
    {
        Mat4 a{};
        a.m[0] = a.m[5] = a.m[10] = a.m[15] = 1.0;
        return a;
    }
    Mat4 operator*(const Mat4& b) const
    {
        Mat4 c{};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    c.m[col * 4 + row] += m[k * 4 + row] * b.m[col * 4 + k];
        return c;
    }
};

// The camera a viewer stands at: vertical field of view in degrees, eye, target, y up.
inline Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar)
{
    const double f = 1.0 / std::tan(fovyDegrees * M_PI / 360.0);
    Mat4 p{};
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (zFar + zNear) / (zNear - zFar);
    p.m[11] = -1.0;
    p.m[14] = 2.0 * zFar * zNear / (zNear - zFar);
    return p;
}

inline Mat4 lookAt(const double eye[3], const double target[3])
{
    double f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f)
        v /= fl;
    // side = forward x up(0, 1, 0), then up' = side x forward
    double s[3] = {-f[2], 0.0, f[0]};
    const double sl = std::sqrt(s[0] * s[0] + s[2] * s[2]);
    s[0] /= sl;
    s[2] /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Mat4 v = Mat4::identity();
    for (int i = 0; i < 3; ++i) {
        v.m[i * 4 + 0] = s[i];
        v.m[i * 4 + 1] = u[i];
        v.m[i * 4 + 2] = -f[i];
    }
    v.m[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
    v.m[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
    v.m[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
    return v;
}

inline Mat4 ortho(double l, double r, double b, double t, double n, double f)
{
    Mat4 o = Mat4::identity();
    o.m[0] = 2.0 / (r - l);
    o.m[5] = 2.0 / (t - b);
    o.m[10] = -2.0 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

struct Pixel {
    int x, y;  // window coordinates, y up from the bottom row
};

// Where a world point lands on the 1024 x 768 viewport.
inline Pixel project(const Mat4& viewProjection, double x, double y, double z)
{
    const double* m = viewProjection.m;
    const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double cw = m[3] * x + m[7] * y + m[11] * z + m[15];
    return {static_cast<int>(std::floor((cx / cw * 0.5 + 0.5) * kWidth)),
            static_cast<int>(std::floor((cy / cw * 0.5 + 0.5) * kHeight))};
}

inline void loadMatrices(const Mat4& projection, const Mat4& view)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view.m);
}

// The whole colour buffer, bottom row first.
class Frame {
public:
    void read()
    {
        pixels_.resize(kWidth * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    Rgb at(Pixel p) const { return at(p.x, p.y); }
    Rgb at(int x, int y) const
    {
        x = std::clamp(x, 0, kWidth - 1);
        y = std::clamp(y, 0, kHeight - 1);
        const uint8_t* q = &pixels_[(y * kWidth + x) * 4];
        return {q[0], q[1], q[2]};
    }
    // True when some pixel within `radius` of p passes the test.
    template <class Test>
    bool anyNear(Pixel p, int radius, Test test) const
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (test(at(p.x + dx, p.y + dy)))
                    return true;
        return false;
    }
    // Saves the frame so a person can look at what a failing test saw.
    void save(const std::string& name) const
    {
        std::string error;
        writePng(name + ".png", kWidth, kHeight, 4, pixels_.data(), true, error);
    }

private:
    std::vector<uint8_t> pixels_;
};

inline std::vector<float> modelViewMatrix()
{
    std::vector<float> m(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

}  // namespace probe

#define REQUIRE_GL()                                                      \
    do {                                                                  \
        std::string glError;                                              \
        ASSERT_TRUE(probe::GlEnvironment::open(glError)) << glError;      \
    } while (0)
