/*
 * Sets up the shader drawing path on a GL 3-level context and reads its pictures back.
 * initShaderPath loads the entry points and checks the GL_VERSION text with shaderPathServes
 * before building programs. It then turns each mesh and room part into its own vertex array with a
 * vertex and index buffer through upload. For the water sheet and the streams it only allocates
 * empty stream buffers, whose contents are written later. All handles land in the ShaderDrawing
 * passed in, which readShaderPathPixels uses afterwards to copy the framebuffer out through its
 * readBack buffer in bands.
 */
#include "render/shader/shader_setup.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/asset_data.h"
#include "render/frame_size.h"
#include "render/shader/shader_drawing.h"
#include "scene/assets.h"

namespace {

// Describes the interleaved ShaderVertex layout to the currently bound vertex array: position and
// normal as three floats, texCoord as two, each at its field's offset with the struct's size as
// stride. The vertex array and the GL_ARRAY_BUFFER must already be bound, because each attribute
// pointer records the buffer bound at the time of the call.
void pointAttributes(const Gl3& gl)
{
    const auto stride = static_cast<GLsizei>(sizeof(ShaderVertex));
    gl.EnableVertexAttribArray(kPositionAttribute);
    gl.VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShaderVertex, position)));
    gl.EnableVertexAttribArray(kNormalAttribute);
    gl.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShaderVertex, normal)));
    gl.EnableVertexAttribArray(kTexCoordAttribute);
    gl.VertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShaderVertex, texCoord)));
}

// Each call makes a fresh vertex array owning one vertex buffer and one index buffer. The element
// buffer binding is part of the vertex array's state, so it is bound while the array is bound.
DrawBuffer upload(const Gl3& gl, const TriangleList& list)
{
    DrawBuffer b;
    gl.GenVertexArrays(1, &b.vertexArray);
    gl.BindVertexArray(b.vertexArray);
    gl.GenBuffers(1, &b.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ShaderVertex)),
                   list.vertices.data(), GL_STATIC_DRAW);
    pointAttributes(gl);
    gl.GenBuffers(1, &b.indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                   list.indices.data(), GL_STATIC_DRAW);
    // One index per corner of each triangle; for example, a mesh of 10 quads and 2 triangles gives
    // 10*6 + 2*3 = 66.
    b.indexCount = static_cast<int32_t>(list.indices.size());
    // Unbinding keeps later GL_ELEMENT_ARRAY_BUFFER binds from replacing this array's index
    // buffer.
    gl.BindVertexArray(0);
    return b;
}

// The water sheet: corners and normals from two buffers laid out like the grid, a 16-bit
// index buffer of its triangles.
DrawBuffer makeSheetBuffer(const Gl3& gl, uint32_t& normalBuffer)
{
    DrawBuffer b;
    gl.GenVertexArrays(1, &b.vertexArray);
    gl.BindVertexArray(b.vertexArray);
    gl.GenBuffers(1, &b.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    // Allocated with no data at the size of the sheet's corner array; the contents are streamed in
    // later, so the stride of 0 below means tightly packed three-float positions.
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(WaterSheet::corners), nullptr, GL_STREAM_DRAW);
    gl.EnableVertexAttribArray(kPositionAttribute);
    gl.VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Normals live in a second buffer, and DrawBuffer holds a single vertex buffer name, so this
    // name is written to the caller's reference.
    gl.GenBuffers(1, &normalBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, normalBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(WaterSheet::normals), nullptr, GL_STREAM_DRAW);
    gl.EnableVertexAttribArray(kNormalAttribute);
    gl.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.GenBuffers(1, &b.indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    // Sized to sheetIndices and left empty, which is why the caller marks the index count as -1
    // afterwards.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(ShaderDrawing::sheetIndices), nullptr, GL_STREAM_DRAW);
    gl.BindVertexArray(0);
    return b;
}

// Holds only interleaved ShaderVertex data sized to streamScratch, with no index buffer, so it is
// drawn straight from its vertices.
DrawBuffer makeStreamBuffer(const Gl3& gl)
{
    DrawBuffer b;
    gl.GenVertexArrays(1, &b.vertexArray);
    gl.BindVertexArray(b.vertexArray);
    gl.GenBuffers(1, &b.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(ShaderDrawing::streamScratch), nullptr, GL_STREAM_DRAW);
    pointAttributes(gl);
    gl.BindVertexArray(0);
    return b;
}

// An unpack alignment of 1 lets rows of any width be read without padding. The callers pass only
// non-mipmap filters, so the single level-0 image is enough for sampling.
uint32_t makeTexture(const Gl3& gl, int width, int height, const uint8_t* rgba, GLint wrap, GLint filter)
{
    uint32_t name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

void makeTextures(ShaderDrawing& s)
{
    const Gl3& gl = s.gl;
    uint8_t checker[2 * 2 * 4];
    // The checker's four texels are stored blue, green, red, alpha and are reordered to RGBA
    // before upload.
    rgbaFromBgra(checkerTexture, 4, checker);
    s.checkerTexture = makeTexture(gl, 2, 2, checker, GL_REPEAT, GL_NEAREST);

    // The tile image is generated into the drawing's own BGRA buffer, then converted into its RGBA
    // buffer.
    fillTileImage(s.tileBgra);
    rgbaFromBgra(s.tileBgra, kTileSize * kTileSize, s.tileRgba);
    s.tileTexture = makeTexture(gl, kTileSize, kTileSize, s.tileRgba, GL_REPEAT, GL_LINEAR);

    // The duck data has no alpha; each texel gets alpha 255 and is uploaded as 64 x 64 with
    // clamped edges.
    rgbaFromRgb(kabrinoAsset_duck_texture_rgb, kDuckTextureTexels, s.duckRgba);
    s.duckTexture = makeTexture(gl, 64, 64, s.duckRgba, GL_CLAMP_TO_EDGE, GL_LINEAR);
}

}  // namespace

bool isEsVersion(const std::string& version)
{
    // Searching back from position 0 matches only a prefix at the very start.
    return version.rfind("OpenGL ES ", 0) == 0;
}

bool shaderPathServes(const std::string& version)
{
    const bool es = isEsVersion(version);
    int major = 0;
    int minor = 0;
    // ES strings carry the prefix before the numbers, and desktop strings start with them. For
    // example, "4.5 (Core Profile)" parses to 4 and 5 and passes; "OpenGL ES 3.0 Mesa" parses to 3
    // and 0 and passes; "3.2" fails.
    const char* numbers = version.c_str() + (es ? std::strlen("OpenGL ES ") : 0);
    // Anything that does not parse to two numbers, an empty string included, cannot serve.
    if (std::sscanf(numbers, "%d.%d", &major, &minor) != 2)
        return false;
    return es ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
}

bool initShaderPath(ShaderDrawing& s, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report,
                    std::string& error)
{
    if (!loadGl3(loader, s.gl, error))
        return false;
    const Gl3& gl = s.gl;
    const char* text = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    // A null GL_VERSION becomes an empty string, which then fails the check with the "no version"
    // wording.
    const std::string version = text != nullptr ? text : "";
    const bool es = isEsVersion(version);
    if (!shaderPathServes(version)) {
        error = "the shader drawing needs OpenGL ES 3.0 or OpenGL 3.3; the driver offers " +
                (version.empty() ? std::string("no version") : version);
        return false;
    }
    if (!buildShaderPathPrograms(gl, es, report, s.programs)) {
        error = "the shader drawing's programs did not build";
        return false;
    }

    // Set-up only: the meshes as handed over, turned into vertex buffers.
    for (int b = 0; b < 2; ++b) {
        s.bath[b] = upload(gl, meshTriangles(meshes.bathMesh[b]));
        s.feet[b] = upload(gl, meshTriangles(meshes.feetMesh[b]));
    }
    s.tap = upload(gl, meshTriangles(meshes.tapMesh));
    s.duck = upload(gl, meshTriangles(meshes.duckMesh));
    s.floor = upload(gl, roomTriangles(&kFloor, 1, kFloorTexCoords));
    s.walls = upload(gl, roomTriangles(kWalls, 4, kWallTexCoords));
    s.ceiling = upload(gl, roomTriangles(&kCeiling, 1, nullptr));
    s.sheet = makeSheetBuffer(gl, s.sheetNormalBuffer);
    s.sheetIndexCount = -1;  // the new index buffer holds no triangles yet
    s.streams = makeStreamBuffer(gl);
    // Every texture made below is bound on unit 0.
    gl.ActiveTexture(GL_TEXTURE0);
    makeTextures(s);

    // Fixed state for every frame of this path: the viewport is the frame size, LEQUAL lets a
    // later draw at equal depth pass, and culling is off.
    gl.Viewport(0, 0, kFrameWidth, kFrameHeight);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    s.appliedLight = &kSceneLight;
    return true;
}

void readShaderPathPixels(ShaderDrawing& s, int width, int height, uint8_t* rgb)
{
    // A picture larger than the window's is read in bands of rows that fit the buffer.
    uint8_t* rgba = s.readBack;
    constexpr size_t kBufferPixels = sizeof s.readBack / 4;
    // `rgb` must hold width * height * 3 bytes; a width wider than the buffer returns without
    // reading anything.
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) > kBufferPixels)
        return;
    // As an example, a buffer of 4096 pixels with width 640 gives 6 rows a band, so 480 rows take
    // 80 reads.
    const int bandRows = static_cast<int>(kBufferPixels / static_cast<size_t>(width));
    s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int row = 0; row < height; row += bandRows) {
        const int rows = std::min(bandRows, height - row);
        s.gl.ReadPixels(0, row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // ReadPixels starts at the bottom row, so each band lands at its row offset in
        // bottom-first order.
        uint8_t* out = rgb + static_cast<size_t>(row) * width * 3;
        // Alpha is dropped: each four-byte pixel becomes three bytes.
        for (size_t i = 0; i < static_cast<size_t>(width) * rows; ++i) {
            out[i * 3 + 0] = rgba[i * 4 + 0];
            out[i * 3 + 1] = rgba[i * 4 + 1];
            out[i * 3 + 2] = rgba[i * 4 + 2];
        }
    }
}
