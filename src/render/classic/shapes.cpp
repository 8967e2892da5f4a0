/*
 * Sends each draw item's geometry under the matrix, colour, blending and texturing that replayItem
 * has already set. The room's quads and the streams go out in immediate mode. The water sheet goes
 * through client vertex arrays, rebuilt into the drawing's one shared sheet. The four mesh shapes
 * go through keptMesh, which pairs a scene mesh with its display list for drawKeptMesh.
 * bindTexture makes each texture once per context.
 */
#include "render/classic/shapes.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL_BGRA is OpenGL 1.2: Windows' own gl.h stops at 1.1

#include "data/asset_data.h"
#include "render/classic/mesh_draw.h"
#include "scene/assets.h"
#include "scene/room_geometry.h"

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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, image);
}

void fillTileTexture(const uint8_t* image)
{
    setTextureParameters(GL_REPEAT, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTileSize, kTileSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, image);
}

void fillDuckTexture(const uint8_t* image)
{
    setTextureParameters(GL_CLAMP, GL_LINEAR);
    // Internal format 3 is the GL 1.0 form of RGB. A 64-texel RGB row is 192 bytes, a multiple of
    // 4, so the default unpack alignment reads the rows as packed.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
}

// Unlike room.cpp's drawFloor, these leave the texture, colour and texturing switch to the item's
// material.
void drawFloor()
{
    glNormal3fv(kFloor.normal);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2iv(kFloorTexCoords[k]);
        glVertex3fv(kFloor.corners[k]);
    }
    glEnd();
}

void drawWalls()
{
    glBegin(GL_QUADS);
    for (const RoomQuad& wall : kWalls) {
        glNormal3fv(wall.normal);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2iv(kWallTexCoords[k]);
            glVertex3fv(wall.corners[k]);
        }
    }
    glEnd();
}

void drawCeiling()
{
    glBegin(GL_QUADS);
    glNormal3fv(kCeiling.normal);
    for (const float* corner : kCeiling.corners)
        glVertex3fv(corner);
    glEnd();
}

void drawStream(const StreamTriangle* triangles)
{
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < kStreamTriangles; ++t) {
        glNormal3fv(triangles[t].normal);
        for (const float* corner : triangles[t].corners)
            glVertex3fv(corner);
    }
    glEnd();
}

void drawWaterSheet(ClassicDrawing& drawing, const DrawItem& item)
{
    WaterSheet& sheet = drawing.waterSheet;
    glNormal3f(0.0f, 1.0f, 0.0f);
    // Every water item rebuilds into the same arrays. Client arrays are read during
    // glDrawElements, so the next rebuild does not disturb what was already drawn.
    buildWaterSheet(item.heights, item.collisionMap, item.variant, sheet);
    // With no water cells there are no indices, and the client arrays are never switched on.
    if (sheet.quadIndexCount == 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Tightly packed arrays of three floats per vertex, with 16-bit indices, four per quad.
    glVertexPointer(3, GL_FLOAT, 0, sheet.corners);
    glNormalPointer(GL_FLOAT, 0, sheet.normals);
    glDrawElements(GL_QUADS, sheet.quadIndexCount, GL_UNSIGNED_SHORT, sheet.quads);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A mesh of the scene and the display list it is kept in.
struct KeptMesh {
    const Mesh& mesh;
    GlObjectName& list;
};

KeptMesh keptMesh(ClassicDrawing& drawing, const DrawItem& item)
{
    SceneState& scene = drawing.meshes;
    // The references point into the drawing and its meshes, so a KeptMesh lives only as long as
    // the drawing. The variant must index the bath and feet arrays.
    switch (item.shape) {
    case Shape::bath:
        return {scene.bathMesh[item.variant], drawing.bathLists[item.variant]};
    case Shape::feet:
        return {scene.feetMesh[item.variant], drawing.feetLists[item.variant]};
    case Shape::tap:
        return {scene.tapMesh, drawing.tapList};
    // Any other shape maps to the duck; drawShape sends only the four mesh shapes here.
    default:
        return {scene.duckMesh, drawing.duckList};
    }
}

}  // namespace

void bindTexture(ClassicDrawing& drawing, Texture texture)
{
    const uint32_t generation = drawing.glObjectGeneration;
    switch (texture) {
    case Texture::checker:
        bindKeptTexture(drawing.checkerTextureObject, generation, fillCheckerTexture, checkerTexture);
        break;
    case Texture::tile:
        // The tile image is made once into the drawing before its first upload. The
        // tileTextureMade flag is shared with room.cpp's drawWalls.
        if (!drawing.tileTextureMade) {
            fillTileImage(drawing.tileTexture);
            drawing.tileTextureMade = true;
        }
        bindKeptTexture(drawing.tileTextureObject, generation, fillTileTexture, drawing.tileTexture);
        break;
    case Texture::duck:
        bindKeptTexture(drawing.duckTextureObject, generation, fillDuckTexture, kabrinoAsset_duck_texture_rgb);
        break;
    case Texture::none:
        break;
    }
}

void drawShape(ClassicDrawing& drawing, const DrawItem& item)
{
    switch (item.shape) {
    case Shape::floor:
        drawFloor();
        break;
    case Shape::walls:
        drawWalls();
        break;
    case Shape::ceiling:
        drawCeiling();
        break;
    case Shape::bath:
    case Shape::feet:
    case Shape::tap:
    case Shape::duck:
    {
        const KeptMesh kept = keptMesh(drawing, item);
        drawKeptMesh(kept.mesh, kept.list, drawing.glObjectGeneration);
        break;
    }
    case Shape::stream:
        drawStream(item.triangles);
        break;
    case Shape::waterSheet:
        drawWaterSheet(drawing, item);
        break;
    }
}
