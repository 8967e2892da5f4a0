/*
 * Draws the main duck and the two small ducks through the GL matrix stack, from the places and
 * angles a motion step left in DuckState. Each draw first binds the shared duck texture and turns
 * texturing on. For each duck it then pushes a matrix, moves to the duck's spot on the water,
 * scales, rocks by three tilts and replays the duck mesh. The pop afterwards leaves later drawing
 * unmoved, and texturing is turned off again at the end.
 */
#include "scene/ducks.h"

#include <GL/gl.h>

#include "data/asset_data.h"
#include "scene/mesh_draw.h"
#include "util/sine.h"

namespace {

constexpr float kTiltDegrees = 8.0f;

// Each turn is 8 degrees times nearestSin of its angle, applied about x, then y, then z; rotations
// do not commute, and describeDuck adds its steps in this same order.
void rockDuck(const DuckMotion& m)
{
    glRotatef(static_cast<float>(kTiltDegrees * nearestSin(double{m.tiltX})), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(kTiltDegrees * nearestSin(double{m.tiltY})), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<float>(kTiltDegrees * nearestSin(double{m.tiltZ})), 0.0f, 0.0f, 1.0f);
}

// Made once per context, not for every duck drawn.
GlObjectName duckTextureObject;
// One list for every duck, main and small, so all of them replay the same compiled mesh.
GlObjectName duckList;

void fillDuckTexture()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // 64 texels of 3 bytes make rows of 192 bytes, a multiple of 4, so the rows line up under GL's
    // default unpack alignment.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, kabrinoAsset_duck_texture_rgb);
}

}  // namespace

void setUpDuckTexture()
{
    bindKeptTexture(duckTextureObject, fillDuckTexture);
    glEnable(GL_TEXTURE_2D);
}

void drawDuck(const DuckState& ducks, const Mesh& duck)
{
    setUpDuckTexture();
    glPushMatrix();
    // Same x and z as kMainDuckPlace; the height is the one the motion step stored for this frame.
    glTranslatef(-2.0f, ducks.mainDuckY, 1.0f);
    glScalef(0.4f, 0.4f, 0.4f);
    rockDuck(ducks.mainDuckMotion);
    // White, so a modulating texture environment leaves the texels' colours unchanged.
    glColor3f(1.0f, 1.0f, 1.0f);
    drawKeptMesh(duck, duckList);
    glPopMatrix();
    // Off again so whatever is drawn next is not textured with the duck.
    glDisable(GL_TEXTURE_2D);
}

void drawExtraDucks(const DuckState& ducks, const Mesh& duck)
{
    // Same places as kExtraDuckPlace.
    static const float kPlace[2][2] = {{0.0f, -3.0f}, {2.0f, 2.5f}};  // x, z of each small duck

    setUpDuckTexture();
    for (int i = 0; i < 2; ++i) {
        glPushMatrix();
        glTranslatef(kPlace[i][0], ducks.extraDuckY[i], kPlace[i][1]);
        // Half the main duck's 0.4.
        glScalef(0.2f, 0.2f, 0.2f);
        rockDuck(ducks.extraDuckMotion[i]);
        glColor3f(1.0f, 1.0f, 1.0f);
        drawKeptMesh(duck, duckList);
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
}
