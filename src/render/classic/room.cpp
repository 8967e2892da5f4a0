/*
 * Draws the room and the bath straight to GL. The floor and walls go out in immediate mode under
 * textures that bindKeptTexture makes once per context; the generation tells it when the context
 * has changed. The ceiling is untextured. The tub and its feet come from display lists that
 * drawKeptMesh builds on first use.
 */
#include "render/classic/room.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL_BGRA is OpenGL 1.2: Windows' own gl.h stops at 1.1

#include "scene/assets.h"
#include "scene/room_geometry.h"
#include "render/classic/mesh_draw.h"

namespace {

void setTextureParameters(GLint wrap, GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

// The textures are made once per context, not every frame.
void fillCheckerTexture(const uint8_t* image)
{
    setTextureParameters(GL_REPEAT, GL_NEAREST);
    // The image is 2 x 2 BGRA texels. With repeat wrapping and nearest filtering, each texel stays
    // a hard-edged square however far the floor's texture coordinates run.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, image);
}

void fillTileTexture(const uint8_t* image)
{
    setTextureParameters(GL_REPEAT, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTileSize, kTileSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, image);
}

}  // namespace

void drawFloor(ClassicDrawing& drawing)
{
    bindKeptTexture(drawing.checkerTextureObject, drawing.glObjectGeneration, fillCheckerTexture, checkerTexture);
    glEnable(GL_TEXTURE_2D);
    glNormal3fv(kFloor.normal);
    // White leaves the texture's colours untinted under the default modulate mode.
    glColor3f(1.0f, 1.0f, 1.0f);

    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2iv(kFloorTexCoords[k]);
        glVertex3fv(kFloor.corners[k]);
    }
    glEnd();

    glDisable(GL_TEXTURE_2D);
}

void drawWalls(ClassicDrawing& drawing)
{
    if (!drawing.tileTextureMade) {
        fillTileImage(drawing.tileTexture);
        drawing.tileTextureMade = true;
    }
    bindKeptTexture(drawing.tileTextureObject, drawing.glObjectGeneration, fillTileTexture, drawing.tileTexture);
    glEnable(GL_TEXTURE_2D);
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

    // Texturing is already off and the colour is still white, so the ceiling is plain white. It
    // sends no texture coordinates.
    glBegin(GL_QUADS);
    glNormal3fv(kCeiling.normal);
    for (const float* corner : kCeiling.corners)
        glVertex3fv(corner);
    glEnd();
}

void drawBath(ClassicDrawing& drawing, const SceneState& scene, int32_t bathVariant)
{
    // bathVariant must be a valid index into both the scene's bath meshes and the drawing's bath
    // lists.
    glColor3fv(kBathColour);
    drawKeptMesh(scene.bathMesh[bathVariant], drawing.bathLists[bathVariant], drawing.glObjectGeneration);
}

void drawFeet(ClassicDrawing& drawing, const SceneState& scene, int32_t bathVariant)
{
    // The matrix is pushed so the drop does not move anything drawn later.
    glPushMatrix();
    glTranslatef(0.0f, kFeetDrop, 0.0f);
    glColor3fv(kFeetColour);
    drawKeptMesh(scene.feetMesh[bathVariant], drawing.feetLists[bathVariant], drawing.glObjectGeneration);
    glPopMatrix();
}
