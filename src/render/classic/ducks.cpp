/*
 * Draws the rubber ducks: each is moved to its place and height, scaled, rocked by its motion's
 * three tilts, then drawn from one display list that every duck shares. The duck texture and that
 * list are made once per generation of the drawing and rebound on each call; texturing is turned
 * on for the ducks and off after them.
 */
#include "render/classic/ducks.h"

#include <GL/gl.h>

#include "data/asset_data.h"
#include "render/classic/mesh_draw.h"

namespace {

// Tilts about x, then y, then z; the order counts, as rotations do not commute.
void rockDuck(const DuckMotion& m)
{
    float tilts[3];
    duckTilts(m, tilts);
    glRotatef(tilts[0], 1.0f, 0.0f, 0.0f);
    glRotatef(tilts[1], 0.0f, 1.0f, 0.0f);
    glRotatef(tilts[2], 0.0f, 0.0f, 1.0f);
}

// Made once per context, not for every duck drawn.
void fillDuckTexture(const uint8_t* image)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Internal format 3 keeps the image as RGB: it must hold 64 × 64 × 3 = 12288 bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
}

}  // namespace

void setUpDuckTexture(ClassicDrawing& drawing)
{
    bindKeptTexture(drawing.duckTextureObject, drawing.glObjectGeneration, fillDuckTexture,
                    kabrinoAsset_duck_texture_rgb);
    glEnable(GL_TEXTURE_2D);
}

void drawDuck(ClassicDrawing& drawing, const DuckState& ducks, const Mesh& duck)
{
    setUpDuckTexture(drawing);
    glPushMatrix();
    // Translate, scale, then rock: the duck tilts about its own origin, at its scaled size.
    glTranslatef(kMainDuckPlace[0], ducks.mainDuckY, kMainDuckPlace[1]);
    glScalef(kMainDuckScale, kMainDuckScale, kMainDuckScale);
    rockDuck(ducks.mainDuckMotion);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawKeptMesh(duck, drawing.duckList, drawing.glObjectGeneration);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void drawExtraDucks(ClassicDrawing& drawing, const DuckState& ducks, const Mesh& duck)
{
    setUpDuckTexture(drawing);
    for (int i = 0; i < 2; ++i) {
        glPushMatrix();
        glTranslatef(kExtraDuckPlace[i][0], ducks.extraDuckY[i], kExtraDuckPlace[i][1]);
        glScalef(kExtraDuckScale, kExtraDuckScale, kExtraDuckScale);
        rockDuck(ducks.extraDuckMotion[i]);
        glColor3f(1.0f, 1.0f, 1.0f);
        drawKeptMesh(duck, drawing.duckList, drawing.glObjectGeneration);
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
}
