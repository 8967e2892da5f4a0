// Display lists and texture objects kept across frames: they draw what the immediate calls
// draw, and a context made later (a new initGraphics) makes its own instead of calling names
// it never saw.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "mesh_blob.h"
#include "render/classic/graphics.h"
#include "common/offscreen_gl.h"
#include "render/classic/gl_objects.h"
#include "render/classic/mesh_draw.h"

namespace {

constexpr int kSize = 64;

// The left half of the view, its texture coordinates running 0..1 so a texture shows across it.
const Mesh& texturedLeftHalf()
{
    return leftHalfQuad({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
}

// A 1 x 1 green texture, nearest filtering.
void fillGreen(const uint8_t*)
{
    static const uint8_t green[4] = {0, 255, 0, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
}

struct Pixel {
    uint8_t r, g, b;
};

// Opens a context with the show's graphics state for `drawing` and an identity view, cleared
// to blue.
void openContext(OffscreenGl& gl, ClassicDrawing& drawing)
{
    std::string error;
    ASSERT_TRUE(gl.open(kSize, kSize, error)) << error;
    SceneState meshes;
    buildScene(meshes);
    ASSERT_TRUE(initGraphics(drawing, meshes, &OffscreenGl::procAddress, ShaderReport{}, error)) << error;
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Pixel pixelAt(int x, int y)
{
    glFinish();
    uint8_t rgba[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// Draws the quad in red, kept, and reads the left and the right half.
void expectRedLeftBlueRight(const Mesh& mesh, GlObjectName& list, uint32_t generation, const char* when)
{
    glColor3f(1, 0, 0);
    drawKeptMesh(mesh, list, generation);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << when;
    const Pixel left = pixelAt(kSize / 4, kSize / 2);
    const Pixel right = pixelAt(3 * kSize / 4, kSize / 2);
    EXPECT_EQ(left.r, 255) << when;
    EXPECT_EQ(left.b, 0) << when;
    EXPECT_EQ(right.r, 0) << when;
    EXPECT_EQ(right.b, 255) << when;
}

TEST(KeptObjectsGl, MeshListDrawsLikeTheImmediateCallsAndIsRemadeForANewContext)
{
    static const Mesh& mesh = texturedLeftHalf();
    static GlObjectName list;
    const auto drawing = std::make_unique<ClassicDrawing>();
    const uint32_t& generation = drawing->glObjectGeneration;
    {
        OffscreenGl first;
        openContext(first, *drawing);
        expectRedLeftBlueRight(mesh, list, generation, "first draw, which compiles the list");
        const GLuint firstList = list.name;
        EXPECT_TRUE(glIsList(firstList));

        // Replayed: the same picture, from the same list, and the current normal and
        // texture coordinate are the last corner's, as after the immediate calls.
        glNormal3f(1, 0, 0);
        glTexCoord2f(0.5f, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        expectRedLeftBlueRight(mesh, list, generation, "second draw, from the list");
        EXPECT_EQ(list.name, firstList);
        float normal[3], texCoord[4];
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        EXPECT_FLOAT_EQ(normal[0], 0.0f);
        EXPECT_FLOAT_EQ(normal[2], 1.0f);
        EXPECT_FLOAT_EQ(texCoord[0], 0.0f);
        EXPECT_FLOAT_EQ(texCoord[1], 1.0f);
    }
    // The first context is gone with its list; the next one must not call that name.
    OffscreenGl second;
    openContext(second, *drawing);
    expectRedLeftBlueRight(mesh, list, generation, "first draw in a new context");
    EXPECT_TRUE(glIsList(list.name));
}

TEST(KeptObjectsGl, TextureIsFilledOnceAndRemadeForANewContext)
{
    int fills = 0;
    static int* fillCount = nullptr;
    fillCount = &fills;
    static GlObjectName texture;
    static const Mesh& mesh = texturedLeftHalf();
    auto countingFill = [](const uint8_t* image) {
        ++*fillCount;
        fillGreen(image);
    };
    const auto drawing = std::make_unique<ClassicDrawing>();

    auto drawTexturedQuad = [&](const char* when) {
        bindKeptTexture(texture, drawing->glObjectGeneration, countingFill, nullptr);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        drawMesh(mesh);
        glDisable(GL_TEXTURE_2D);
        const Pixel left = pixelAt(kSize / 4, kSize / 2);
        EXPECT_EQ(left.r, 0) << when;
        EXPECT_EQ(left.g, 255) << when;
        EXPECT_EQ(left.b, 0) << when;
    };
    {
        OffscreenGl first;
        openContext(first, *drawing);
        drawTexturedQuad("first draw");
        // Another texture bound in between is not what the next draw gets.
        glBindTexture(GL_TEXTURE_2D, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        drawTexturedQuad("second draw");
        EXPECT_EQ(fills, 1);
    }
    OffscreenGl second;
    openContext(second, *drawing);
    drawTexturedQuad("first draw in a new context");
    EXPECT_EQ(fills, 2);
}

}  // namespace
