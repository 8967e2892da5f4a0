/*
 * Draws the room (checker floor, tiled walls, plain ceiling) and the bath and feet meshes in
 * immediate mode. Textures are uploaded once per context through bindKeptTexture and the fill
 * callbacks. fillTileTexture reads tileTexture, so drawWalls builds that image before its first
 * bind. The bath and feet replay display lists, one per bath variant.
 */
#include "scene/room.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL_BGRA is OpenGL 1.2: Windows' own gl.h stops at 1.1

#include <initializer_list>

#include "scene/assets.h"
#include "scene/mesh_draw.h"
#include "util/numeric.h"

// Stays null until the first drawWalls; if the allocation fails it stays null, and each drawWalls
// tries again.
uint8_t* tileTexture = nullptr;

namespace {

constexpr int kTileSize = 32;
constexpr uint8_t kGroutGrey = 63;

// White tile with a dark grey first row and first column: the grout lines.
uint8_t* makeTileTexture()
{
    // 32 * 32 texels of 4 bytes is 4096 bytes, in the blue, green, red, alpha order the upload
    // declares with GL_BGRA.
    const uint32_t bytes = kTileSize * kTileSize * 4;
    auto* image = static_cast<uint8_t*>(allocFixed(bytes));
    if (image == nullptr)
        return nullptr;
    // All 255: white and opaque; the grout writes only the three colour bytes, so alpha stays 255.
    fillBytes(image, 255, bytes);
    for (int i = 0; i < kTileSize; ++i) {
        // The first pointer is column 0 of row i, the second is texel i of row 0; for i = 3 these
        // are bytes 384 and 12.
        for (uint8_t* texel : {image + i * kTileSize * 4, image + i * 4}) {
            texel[0] = kGroutGrey;
            texel[1] = kGroutGrey;
            texel[2] = kGroutGrey;
        }
    }
    return image;
}

void setTextureParameters(GLint wrap, GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

struct WallQuad {
    float normal[3];
    float corners[4][3];
};

const WallQuad kWalls[4] = {
    {{1, 0, 0}, {{-20, 0, -20}, {-20, 0, 20}, {-20, 30, 20}, {-20, 30, -20}}},
    {{-1, 0, 0}, {{20, 0, -20}, {20, 0, 20}, {20, 30, 20}, {20, 30, -20}}},
    {{0, 0, 1}, {{-20, 0, -20}, {20, 0, -20}, {20, 30, -20}, {-20, 30, -20}}},
    {{0, 0, -1}, {{-20, 0, 20}, {20, 0, 20}, {20, 30, 20}, {-20, 30, 20}}},
};

// The tile repeats 16 times across and up every wall.
const GLint kWallTexCoords[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};

// Made once per context, not every frame.
GlObjectName checkerTextureObject;
GlObjectName tileTextureObject;
GlObjectName bathLists[2];
GlObjectName feetLists[2];

void fillCheckerTexture()
{
    // Nearest keeps the 2 x 2 squares hard-edged; repeat lets coordinates up to 8 tile it.
    setTextureParameters(GL_REPEAT, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, checkerTexture);
}

void fillTileTexture()
{
    // Repeat lets the wall coordinates up to 16 tile the image.
    setTextureParameters(GL_REPEAT, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTileSize, kTileSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 tileTexture);
}

}  // namespace

void drawFloor()
{
    bindKeptTexture(checkerTextureObject, fillCheckerTexture);
    glEnable(GL_TEXTURE_2D);
    // Coordinates 0 to 8 repeat the 2 x 2 texture 8 times over the 40 units, 5 units a repeat.
    glNormal3f(0.0f, 1.0f, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);

    glBegin(GL_QUADS);
    glTexCoord2i(0, 0);
    glVertex3f(-20.0f, 0.0f, -20.0f);
    glTexCoord2i(8, 0);
    glVertex3f(20.0f, 0.0f, -20.0f);
    glTexCoord2i(8, 8);
    glVertex3f(20.0f, 0.0f, 20.0f);
    glTexCoord2i(0, 8);
    glVertex3f(-20.0f, 0.0f, 20.0f);
    glEnd();

    glDisable(GL_TEXTURE_2D);
}

void drawWalls()
{
    if (tileTexture == nullptr)
        tileTexture = makeTileTexture();

    // Without the tile image the walls are drawn plain white rather than from a null pointer.
    const bool textured = tileTexture != nullptr;
    if (textured) {
        bindKeptTexture(tileTextureObject, fillTileTexture);
        glEnable(GL_TEXTURE_2D);
    }
    glColor3f(1.0f, 1.0f, 1.0f);

    glBegin(GL_QUADS);
    for (const WallQuad& wall : kWalls) {
        // Each normal points into the room, e.g. +x for the wall at x = -20.
        glNormal3fv(wall.normal);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2iv(kWallTexCoords[k]);
            glVertex3fv(wall.corners[k]);
        }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);

    // The ceiling comes after texturing is off, so it needs no texture coordinates.
    glBegin(GL_QUADS);
    glNormal3f(0.0f, -1.0f, 0.0f);
    glVertex3f(-20.0f, 30.0f, -20.0f);
    glVertex3f(20.0f, 30.0f, -20.0f);
    glVertex3f(20.0f, 30.0f, 20.0f);
    glVertex3f(-20.0f, 30.0f, 20.0f);
    glEnd();
}

void drawBath(const SceneState& scene, int32_t bathVariant)
{
    // bathVariant picks both the mesh and its list, so it must be 0 or 1.
    glColor3fv(kBathColour);
    drawKeptMesh(scene.bathMesh[bathVariant], bathLists[bathVariant]);
}

void drawFeet(const SceneState& scene, int32_t bathVariant)
{
    glPushMatrix();
    // The feet sit 0.05 below the tub; the push and pop keep that shift from reaching later draws.
    glTranslatef(0.0f, -0.05f, 0.0f);
    glColor3fv(kFeetColour);
    drawKeptMesh(scene.feetMesh[bathVariant], feetLists[bathVariant]);
    glPopMatrix();
}
