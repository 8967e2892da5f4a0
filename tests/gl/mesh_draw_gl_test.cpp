// drawMesh through a real GL context: a quad mesh shows where its vertices are, in the
// caller's colour, and leaves GL out of any begin/end batch.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "mesh_blob.h"
#include "common/offscreen_gl.h"
#include "render/classic/mesh_draw.h"

namespace {

constexpr int kSize = 64;

// The left half of the view, one texture coordinate at every corner.
const Mesh& plainLeftHalf()
{
    return leftHalfQuad({{{0.25f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.75f}}});
}

TEST(DrawMeshGl, QuadAppearsInTheCurrentColourAndBatchesAreClosed)
{
    OffscreenGl gl;
    std::string error;
    ASSERT_TRUE(gl.open(kSize, kSize, error)) << error;
    const Mesh& mesh = plainLeftHalf();

    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    drawMesh(mesh);
    // Outside a batch glGetError reports no error; inside one it would itself be an error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The normal and texture coordinate are the last corner's; the colour is left alone.
    float normal[3], texCoord[4], colour[4];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(normal[2], 1.0f);
    EXPECT_FLOAT_EQ(texCoord[0], 0.25f);
    EXPECT_FLOAT_EQ(texCoord[1], 0.75f);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);

    glFinish();
    uint8_t left[4], right[4];
    glReadPixels(kSize / 4, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
    glReadPixels(3 * kSize / 4, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[2], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[2], 255);
}

}  // namespace
