/*
 * Turns a frame's draw list into GL calls on the shader path's drawing. The colour and depth
 * buffers are cleared, the light goes to the lit programs when it has changed, and both streams'
 * vertices are written before any draw. Each item then selects its program, matrices, colour,
 * texture, blending and depth writes, and its shape is drawn. Blending and depth masking are
 * switched on around a single item and undone after it. Each item therefore starts with depth
 * writes on and blending off.
 */
#include "render/shader/shader_execute.h"

#include <cstring>

#include "util/matrix.h"

namespace {

Matrix4 applySteps(Matrix4 m, const DrawItem& item)
{
    // The item's steps are applied to the view matrix in list order.
    for (int s = 0; s < item.stepCount; ++s) {
        const TransformStep& step = item.steps[s];
        switch (step.kind) {
        case TransformStep::translate:
            m = translated(m, step.v[0], step.v[1], step.v[2]);
            break;
        case TransformStep::scale:
            m = scaled(m, step.v[0], step.v[1], step.v[2]);
            break;
        case TransformStep::rotate:
            m = rotated(m, step.v[0], step.axis);
            break;
        }
    }
    return m;
}

void setTransform(const Gl3& gl, const ShaderPathProgram& p, const Matrix4& projection, const Matrix4& modelView)
{
    const Matrix4 mvp = multiply(projection, modelView);
    gl.UniformMatrix4fv(p.modelViewProjection, 1, GL_FALSE, mvp.m);
    // The unlit program has only the combined matrix, so its other two locations are -1 and are
    // skipped.
    if (p.modelView >= 0)
        gl.UniformMatrix4fv(p.modelView, 1, GL_FALSE, modelView.m);
    if (p.normalMatrix >= 0) {
        const Matrix3 n = normalMatrix(modelView);
        gl.UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n.m);
    }
}

// Unlit and lit map to their own programs, and every other shading falls to the textured Phong
// program.
const ShaderPathProgram& programOf(const ShaderDrawing& s, Shading shading)
{
    switch (shading) {
    case Shading::unlit:
        return s.programs.unlit;
    case Shading::lit:
        return s.programs.plain;
    default:
        return s.programs.textured;
    }
}

// Texture::none, or any other value, gives 0. The caller binds a texture only when the item names
// one.
uint32_t textureOf(const ShaderDrawing& s, Texture texture)
{
    switch (texture) {
    case Texture::checker:
        return s.checkerTexture;
    case Texture::tile:
        return s.tileTexture;
    case Texture::duck:
        return s.duckTexture;
    default:
        return 0;
    }
}

// For bath and feet the variant picks one of two meshes, so it must be 0 or 1. Streams and the
// water sheet never reach here, and any shape not listed falls to the duck.
const DrawBuffer& bufferOf(const ShaderDrawing& s, const DrawItem& item)
{
    switch (item.shape) {
    case Shape::floor:
        return s.floor;
    case Shape::walls:
        return s.walls;
    case Shape::ceiling:
        return s.ceiling;
    case Shape::bath:
        return s.bath[item.variant];
    case Shape::feet:
        return s.feet[item.variant];
    case Shape::tap:
        return s.tap;
    default:
        return s.duck;
    }
}

// Both streams go up in one write, before the first is drawn: rewriting a buffer that a
// queued draw still reads would make the software rasteriser finish that draw first.
void uploadStreams(ShaderDrawing& s, const DrawList& list)
{
    bool any = false;
    for (int i = 0; i < list.count; ++i) {
        const DrawItem& item = list.items[i];
        if (item.shape == Shape::stream) {
            // Each stream item fills the half of the scratch that its variant picks. A half that
            // no item fills keeps its contents from earlier frames and is uploaded with them.
            streamVertices(item.triangles, s.streamScratch[item.variant]);
            any = true;
        }
    }
    if (!any)
        return;
    const Gl3& gl = s.gl;
    gl.BindBuffer(GL_ARRAY_BUFFER, s.streams.vertexBuffer);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof s.streamScratch, s.streamScratch);
}

// The sheet's corners and normals for this frame, and its triangles where the shore moved
// (the quads are a function of the collision map alone); false when no cell is water.
bool uploadWaterSheet(ShaderDrawing& s, const DrawItem& item, int32_t& count)
{
    const Gl3& gl = s.gl;
    WaterSheet& sheet = s.waterSheet;
    buildWaterSheet(item.heights, item.collisionMap, item.variant, sheet);
    gl.BindVertexArray(s.sheet.vertexArray);
    // The first call always builds, because the count is still -1. After that, only a changed
    // collision map rebuilds the indices. The indices go to the element buffer that the sheet's
    // vertex array, bound just above, holds.
    const bool shoreMoved = s.sheetIndexCount < 0 || std::memcmp(s.sheetIndicesMap, item.collisionMap, kGridCells) != 0;
    if (shoreMoved) {
        s.sheetIndexCount = sheetTriangles(sheet, s.sheetIndices);
        std::memcpy(s.sheetIndicesMap, item.collisionMap, kGridCells);
        // Two bytes per 16-bit index.
        gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.sheetIndexCount) * 2, s.sheetIndices);
    }
    count = s.sheetIndexCount;
    // With no water cells nothing is uploaded or drawn. The map is still remembered, so the next
    // frame with the same map skips the rebuild as well.
    if (count == 0)
        return false;
    gl.BindBuffer(GL_ARRAY_BUFFER, s.sheet.vertexBuffer);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof sheet.corners, sheet.corners);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.sheetNormalBuffer);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof sheet.normals, sheet.normals);
    return true;
}

// Binds the shape's vertices and draws them.
void drawShape(ShaderDrawing& s, const DrawItem& item)
{
    const Gl3& gl = s.gl;
    switch (item.shape) {
    case Shape::stream:
        gl.BindVertexArray(s.streams.vertexArray);
        // Each stream takes kStreamVertices consecutive vertices: variant 0 starts at 0, and
        // variant 1 starts at kStreamVertices.
        gl.DrawArrays(GL_TRIANGLES, item.variant * kStreamVertices, kStreamVertices);
        break;
    case Shape::waterSheet: {
        int32_t count = 0;
        if (uploadWaterSheet(s, item, count))
            gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        break;
    }
    default: {
        const DrawBuffer& b = bufferOf(s, item);
        gl.BindVertexArray(b.vertexArray);
        gl.DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        break;
    }
    }
}

void applyLight(ShaderDrawing& s, const SceneLight* light)
{
    // The light is compared by pointer, so the same light object twice sets nothing. A null light
    // keeps whatever the programs already hold.
    if (light == nullptr || light == s.appliedLight)
        return;
    setProgramLight(s.gl, s.programs.plain, *light);
    setProgramLight(s.gl, s.programs.textured, *light);
    s.appliedLight = light;
}

}  // namespace

void executeShaderList(ShaderDrawing& s, const DrawList& list)
{
    const Gl3& gl = s.gl;
    const float* clear = list.clearColour;
    gl.ClearColor(clear[0], clear[1], clear[2], clear[3]);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    applyLight(s, list.light);
    const Matrix4 projection = sightProjection(list.camera);
    const Matrix4 view = sightView(list.camera);
    uploadStreams(s, list);

    // UseProgram is skipped while consecutive items share a program.
    const ShaderPathProgram* current = nullptr;
    for (int i = 0; i < list.count; ++i) {
        const DrawItem& item = list.items[i];
        const Material& look = item.material;
        // The software rasteriser starts on what is queued only at a flush: it draws the
        // opaque scene while this thread prepares the rest.
        if (item.opaqueDone)
            gl.Flush();
        const ShaderPathProgram& p = programOf(s, look.shading);
        if (current != &p) {
            gl.UseProgram(p.program);
            current = &p;
        }
        setTransform(gl, p, projection, applySteps(view, item));
        gl.Uniform4fv(p.colour, 1, look.colour);
        if (p.textured >= 0)
            gl.Uniform1i(p.textured, look.texture != Texture::none ? 1 : 0);
        if (look.texture != Texture::none)
            gl.BindTexture(GL_TEXTURE_2D, textureOf(s, look.texture));
        if (look.blended) {
            gl.Enable(GL_BLEND);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // With depth writes off, the item is still depth-tested but does not hide what is drawn
        // after it.
        if (!look.depthWrites)
            gl.DepthMask(GL_FALSE);
        drawShape(s, item);
        if (!look.depthWrites)
            gl.DepthMask(GL_TRUE);
        if (look.blended)
            gl.Disable(GL_BLEND);
    }
    gl.BindVertexArray(0);
    gl.UseProgram(0);
}
