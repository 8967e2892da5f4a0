#include "render/classic/room.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL_BGRA is OpenGL 1.2: Windows' own gl.h stops at 1.1

#include "scene/assets.h"
#include "scene/room_geometry.h"
#include "render/classic/mesh_draw.h"
#include "util/numeric.h"

uint8_t* tileTexture = nullptr;

namespace {

// The tile image, in memory of its own that may be refused.
uint8_t* makeTileTexture()
{
    auto* image = static_cast<uint8_t*>(allocFixed(kTileBytes));
    if (image != nullptr)
        fillTileImage(image);
    return image;
}

void setTextureParameters(GLint wrap, GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

// Made once per context, not every frame.
GlObjectName checkerTextureObject;
GlObjectName tileTextureObject;
GlObjectName bathLists[2];
GlObjectName feetLists[2];

void fillCheckerTexture()
{
    setTextureParameters(GL_REPEAT, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, checkerTexture);
}

void fillTileTexture()
{
    setTextureParameters(GL_REPEAT, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTileSize, kTileSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 tileTexture);
}

}  // namespace

void drawFloor()
{
    bindKeptTexture(checkerTextureObject, fillCheckerTexture);
    glEnable(GL_TEXTURE_2D);
    glNormal3fv(kFloor.normal);
    glColor3f(1.0f, 1.0f, 1.0f);

    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2iv(kFloorTexCoords[k]);
        glVertex3fv(kFloor.corners[k]);
    }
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
    for (const RoomQuad& wall : kWalls) {
        glNormal3fv(wall.normal);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2iv(kWallTexCoords[k]);
            glVertex3fv(wall.corners[k]);
        }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);

    glBegin(GL_QUADS);
    glNormal3fv(kCeiling.normal);
    for (const float* corner : kCeiling.corners)
        glVertex3fv(corner);
    glEnd();
}

void drawBath(const SceneState& scene, int32_t bathVariant)
{
    glColor3fv(kBathColour);
    drawKeptMesh(scene.bathMesh[bathVariant], bathLists[bathVariant]);
}

void drawFeet(const SceneState& scene, int32_t bathVariant)
{
    glPushMatrix();
    glTranslatef(0.0f, kFeetDrop, 0.0f);
    glColor3fv(kFeetColour);
    drawKeptMesh(scene.feetMesh[bathVariant], feetLists[bathVariant]);
    glPopMatrix();
}
