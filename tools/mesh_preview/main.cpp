// Draws each embedded mesh from three directions with plain fixed-function lighting and writes
// one PNG per mesh:  kabrino_mesh_preview OUTPUT_DIR
// The duck is drawn with its texture, the rest in the colours the demo gives them.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "common/offscreen_gl.h"
#include "data/asset_data.h"
#include "data/mesh.h"
#include "scene/assets.h"
#include "render/classic/mesh_draw.h"
#include "render/classic/shapes.h"
#include "common/png_file.h"

namespace {

constexpr int kPane = 420;
constexpr int kPanes = 3;
constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};

struct Item {
    const char* name;
    const unsigned char* blob;
    const float* colour;  // RGB
    bool textured;
    const unsigned char* under = nullptr;  // the feet, drawn with the bath in the scene's gold
    double elevations[kPanes] = {35, 10, 89};
};

void drawPane(const Mesh& mesh, const Item& item, int pane, double azimuth, double elevation)
{
    glViewport(pane * kPane, 0, kPane, kPane);
    const double cx = 0.5 * (mesh.minX + mesh.maxX), cy = 0.5 * (mesh.minY + mesh.maxY),
                 cz = 0.5 * (mesh.minZ + mesh.maxZ);
    const double radius = 0.5 * std::sqrt((mesh.maxX - mesh.minX) * (mesh.maxX - mesh.minX) +
                                          (mesh.maxY - mesh.minY) * (mesh.maxY - mesh.minY) +
                                          (mesh.maxZ - mesh.minZ) * (mesh.maxZ - mesh.minZ));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, 1.0, radius * 0.5, radius * 6.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const double d = radius * 2.9;
    const double a = azimuth * 3.14159265 / 180, e = elevation * 3.14159265 / 180;
    gluLookAt(cx + d * std::cos(e) * std::sin(a), cy + d * std::sin(e), cz + d * std::cos(e) * std::cos(a), cx, cy,
              cz, 0, 1, 0);
    const float lightPos[4] = {0.4f, 1.0f, 0.7f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
    glColor3fv(item.colour);
    drawMesh(mesh);
    if (item.under != nullptr) {
        glColor3fv(kFeetColour);
        drawMesh(buildMesh(item.under));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    OffscreenGl gl;
    std::string error;
    if (!gl.open(kPane * kPanes, kPane, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const Item items[] = {
        {"bath0", kabrinoAsset_bath0_mesh, kBathColour, false},
        {"bath1", kabrinoAsset_bath1_mesh, kBathColour, false},
        {"feet0", kabrinoAsset_feet0_mesh, kFeetColour, false},
        {"feet1", kabrinoAsset_feet1_mesh, kFeetColour, false},
        {"tap", kabrinoAsset_tap_mesh, kTapColour, false},
        {"duck", kabrinoAsset_duck_mesh, kWhite, true},
        {"bath0_feet", kabrinoAsset_bath0_mesh, kBathColour, false, kabrinoAsset_feet0_mesh, {8, -2, -89}},
        {"bath1_feet", kabrinoAsset_bath1_mesh, kBathColour, false, kabrinoAsset_feet1_mesh, {8, -2, -89}},
    };
    const double azimuths[kPanes] = {20, 90, 0};
    std::vector<uint8_t> pixels(kPane * kPanes * kPane * 3);
    // Never set up with initGraphics: the duck texture is uploaded afresh where it is used.
    const auto drawing = std::make_unique<ClassicDrawing>();
    for (const Item& item : items) {
        const Mesh mesh = buildMesh(item.blob);
        glClearColor(0.25f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        const float ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        if (item.textured) {
            bindTexture(*drawing, Texture::duck);
            glEnable(GL_TEXTURE_2D);
        }
        // A mesh seen from the front and above, from the +x side, and from straight above (the
        // tubs with their feet from just below and from underneath); the duck from its left
        // front, where its face is.
        const double azimuth0 = item.textured ? 35.0 : 20.0;
        for (int pane = 0; pane < kPanes; ++pane)
            drawPane(mesh, item, pane, pane == 0 ? azimuth0 : azimuths[pane], item.elevations[pane]);
        glDisable(GL_TEXTURE_2D);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kPane * kPanes, kPane, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        const std::string path = std::string(argv[1]) + "/" + item.name + ".png";
        if (!writePng(path, kPane * kPanes, kPane, 3, pixels.data(), true, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
