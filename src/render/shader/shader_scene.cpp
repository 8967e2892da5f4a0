#include "render/shader/shader_scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/asset_data.h"
#include "render/frame_size.h"
#include "render/shader/gl3.h"
#include "render/shader/programs.h"
#include "render/shader/vertex_data.h"
#include "scene/assets.h"
#include "util/matrix.h"

namespace {

struct DrawBuffer {
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int32_t indexCount = 0;
};

// Everything this path keeps in its context, and the scratch of the frame.
struct ShaderPathState {
    ShaderPathPrograms programs;
    DrawBuffer bath[2], feet[2], tap, duck;
    DrawBuffer floor, walls, ceiling;
    DrawBuffer sheet;           // corners and normals in one buffer each, rewritten a frame
    uint32_t sheetNormalBuffer = 0;
    DrawBuffer streams;         // both streams' vertices, rewritten a frame
    uint32_t checkerTexture = 0, tileTexture = 0, duckTexture = 0;
    WaterSheet waterSheet;
    uint16_t sheetIndices[kSheetTriangleIndices];
    ShaderVertex streamScratch[2][kStreamVertices];
};

ShaderPathState state;

void pointAttributes()
{
    const auto stride = static_cast<GLsizei>(sizeof(ShaderVertex));
    gl3.EnableVertexAttribArray(kPositionAttribute);
    gl3.VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShaderVertex, position)));
    gl3.EnableVertexAttribArray(kNormalAttribute);
    gl3.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShaderVertex, normal)));
    gl3.EnableVertexAttribArray(kTexCoordAttribute);
    gl3.VertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ShaderVertex, texCoord)));
}

DrawBuffer upload(const TriangleList& list)
{
    DrawBuffer b;
    gl3.GenVertexArrays(1, &b.vertexArray);
    gl3.BindVertexArray(b.vertexArray);
    gl3.GenBuffers(1, &b.vertexBuffer);
    gl3.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl3.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ShaderVertex)),
                   list.vertices.data(), GL_STATIC_DRAW);
    pointAttributes();
    gl3.GenBuffers(1, &b.indexBuffer);
    gl3.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    gl3.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                   list.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<int32_t>(list.indices.size());
    gl3.BindVertexArray(0);
    return b;
}

// The water sheet: corners and normals from two buffers laid out like the grid, a 16-bit
// index buffer of its triangles.
DrawBuffer makeSheetBuffer(uint32_t& normalBuffer)
{
    DrawBuffer b;
    gl3.GenVertexArrays(1, &b.vertexArray);
    gl3.BindVertexArray(b.vertexArray);
    gl3.GenBuffers(1, &b.vertexBuffer);
    gl3.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl3.BufferData(GL_ARRAY_BUFFER, sizeof(WaterSheet::corners), nullptr, GL_STREAM_DRAW);
    gl3.EnableVertexAttribArray(kPositionAttribute);
    gl3.VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl3.GenBuffers(1, &normalBuffer);
    gl3.BindBuffer(GL_ARRAY_BUFFER, normalBuffer);
    gl3.BufferData(GL_ARRAY_BUFFER, sizeof(WaterSheet::normals), nullptr, GL_STREAM_DRAW);
    gl3.EnableVertexAttribArray(kNormalAttribute);
    gl3.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl3.GenBuffers(1, &b.indexBuffer);
    gl3.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    gl3.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(ShaderPathState::sheetIndices), nullptr, GL_STREAM_DRAW);
    gl3.BindVertexArray(0);
    return b;
}

DrawBuffer makeStreamBuffer()
{
    DrawBuffer b;
    gl3.GenVertexArrays(1, &b.vertexArray);
    gl3.BindVertexArray(b.vertexArray);
    gl3.GenBuffers(1, &b.vertexBuffer);
    gl3.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl3.BufferData(GL_ARRAY_BUFFER, sizeof(ShaderPathState::streamScratch), nullptr, GL_STREAM_DRAW);
    pointAttributes();
    gl3.BindVertexArray(0);
    return b;
}

uint32_t makeTexture(int width, int height, const uint8_t* rgba, GLint wrap, GLint filter)
{
    uint32_t name = 0;
    gl3.GenTextures(1, &name);
    gl3.BindTexture(GL_TEXTURE_2D, name);
    gl3.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl3.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl3.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl3.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl3.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl3.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

void makeTextures(ShaderPathState& s)
{
    uint8_t checker[2 * 2 * 4];
    rgbaFromBgra(checkerTexture, 4, checker);
    s.checkerTexture = makeTexture(2, 2, checker, GL_REPEAT, GL_NEAREST);

    static uint8_t tileBgra[kTileBytes];
    static uint8_t tile[kTileBytes];
    fillTileImage(tileBgra);
    rgbaFromBgra(tileBgra, kTileSize * kTileSize, tile);
    s.tileTexture = makeTexture(kTileSize, kTileSize, tile, GL_REPEAT, GL_LINEAR);

    static uint8_t duck[64 * 64 * 4];
    rgbaFromRgb(kabrinoAsset_duck_texture_rgb, 64 * 64, duck);
    s.duckTexture = makeTexture(64, 64, duck, GL_CLAMP_TO_EDGE, GL_LINEAR);
}

// What one draw needs: the program's matrices and colour.
void setTransform(const ShaderPathProgram& p, const Matrix4& projection, const Matrix4& modelView)
{
    const Matrix4 mvp = multiply(projection, modelView);
    gl3.UniformMatrix4fv(p.modelViewProjection, 1, GL_FALSE, mvp.m);
    if (p.modelView >= 0)
        gl3.UniformMatrix4fv(p.modelView, 1, GL_FALSE, modelView.m);
    if (p.normalMatrix >= 0) {
        const Matrix3 n = normalMatrix(modelView);
        gl3.UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n.m);
    }
}

void setColour(const ShaderPathProgram& p, const float* rgb, float alpha = 1.0f)
{
    const float colour[4] = {rgb[0], rgb[1], rgb[2], alpha};
    gl3.Uniform4fv(p.colour, 1, colour);
}

void drawBuffer(const DrawBuffer& b)
{
    gl3.BindVertexArray(b.vertexArray);
    gl3.DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
}

constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};

void drawRoom(const ShaderPathState& s, const Matrix4& projection, const Matrix4& view)
{
    const ShaderPathProgram& p = s.programs.unlit;
    gl3.UseProgram(p.program);
    setTransform(p, projection, view);
    setColour(p, kWhite);
    gl3.Uniform1i(p.textured, 1);
    gl3.BindTexture(GL_TEXTURE_2D, s.checkerTexture);
    drawBuffer(s.floor);
    gl3.BindTexture(GL_TEXTURE_2D, s.tileTexture);
    drawBuffer(s.walls);
    gl3.Uniform1i(p.textured, 0);
    drawBuffer(s.ceiling);
}

Matrix4 duckTransform(const Matrix4& view, float x, float y, float z, float scale, const DuckMotion& motion)
{
    float tilts[3];
    duckTilts(motion, tilts);
    Matrix4 m = scaled(translated(view, x, y, z), scale, scale, scale);
    m = rotated(m, tilts[0], Axis::x);
    m = rotated(m, tilts[1], Axis::y);
    return rotated(m, tilts[2], Axis::z);
}

void drawDucks(const ShaderPathState& s, const ShowState& show, const Matrix4& projection, const Matrix4& view)
{
    const ShaderPathProgram& p = s.programs.textured;
    gl3.UseProgram(p.program);
    gl3.BindTexture(GL_TEXTURE_2D, s.duckTexture);
    setColour(p, kWhite);
    const DuckState& ducks = show.ducks;
    setTransform(p, projection,
                 duckTransform(view, kMainDuckPlace[0], ducks.mainDuckY, kMainDuckPlace[1], kMainDuckScale,
                               ducks.mainDuckMotion));
    drawBuffer(s.duck);
    if (show.scroller.bathVariant != 1)
        return;
    for (int i = 0; i < 2; ++i) {
        setTransform(p, projection,
                     duckTransform(view, kExtraDuckPlace[i][0], ducks.extraDuckY[i], kExtraDuckPlace[i][1],
                                   kExtraDuckScale, ducks.extraDuckMotion[i]));
        drawBuffer(s.duck);
    }
}

// Both streams go up in one write: rewriting a buffer that a queued draw still reads would
// make the software rasteriser finish that draw first.
void uploadStreams(ShaderPathState& s, const StreamState& streams)
{
    streamVertices(streams.triangles[0], s.streamScratch[0]);
    streamVertices(streams.triangles[1], s.streamScratch[1]);
    gl3.BindBuffer(GL_ARRAY_BUFFER, s.streams.vertexBuffer);
    gl3.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof s.streamScratch, s.streamScratch);
}

void drawStream(const ShaderPathState& s, int tap)
{
    gl3.BindVertexArray(s.streams.vertexArray);
    gl3.Enable(GL_BLEND);
    gl3.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl3.DrawArrays(GL_TRIANGLES, tap * kStreamVertices, kStreamVertices);
    gl3.Disable(GL_BLEND);
}

void drawTubAndTaps(ShaderPathState& s, const ShowState& show, const Matrix4& projection, const Matrix4& view)
{
    const ShaderPathProgram& p = s.programs.plain;
    const int32_t bath = show.scroller.bathVariant;
    gl3.UseProgram(p.program);
    setTransform(p, projection, view);
    setColour(p, kBathColour);
    drawBuffer(s.bath[bath]);
    setTransform(p, projection, translated(view, 0.0f, kFeetDrop, 0.0f));
    setColour(p, kFeetColour);
    drawBuffer(s.feet[bath]);

    if (show.streams.flowing != 0)
        uploadStreams(s, show.streams);
    const float tapZ[2] = {-kTapZ, kTapZ};
    for (int i = 0; i < 2; ++i) {
        const Matrix4 tapFrame = translated(view, kTapX, kTapHeight, tapZ[i]);
        if (show.streams.flowing != 0) {
            setTransform(p, projection, tapFrame);
            setColour(p, kWaterColour, kWaterColour[3]);
            drawStream(s, i);
        }
        const Matrix4 tap = scaled(rotated(tapFrame, kTapTurnDegrees, Axis::y), kTapScale, kTapScale, kTapScale);
        setTransform(p, projection, tap);
        setColour(p, kTapColour);
        drawBuffer(s.tap);
    }
}

void drawWater(ShaderPathState& s, const ShowState& show, const Matrix4& projection, const Matrix4& view)
{
    const int32_t bath = show.scroller.bathVariant;
    WaterSheet& sheet = s.waterSheet;
    buildWaterSheet(show.water, bath, sheet);
    const int32_t count = sheetTriangles(sheet, s.sheetIndices);
    if (count == 0)
        return;

    const ShaderPathProgram& p = s.programs.plain;
    const Matrix4 frame = scaled(translated(view, 0.0f, show.timeline.waterLevel, waterGridOffset[bath]), 1.0f,
                                 kSurfaceHeightScale, 1.0f);
    setTransform(p, projection, frame);
    setColour(p, kWaterColour, kWaterColour[3]);

    gl3.BindVertexArray(s.sheet.vertexArray);
    gl3.BindBuffer(GL_ARRAY_BUFFER, s.sheet.vertexBuffer);
    gl3.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof sheet.corners, sheet.corners);
    gl3.BindBuffer(GL_ARRAY_BUFFER, s.sheetNormalBuffer);
    gl3.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof sheet.normals, sheet.normals);
    gl3.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 2, s.sheetIndices);
    gl3.Enable(GL_BLEND);
    gl3.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl3.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    gl3.Disable(GL_BLEND);
}

}  // namespace

bool isEsVersion(const std::string& version)
{
    return version.rfind("OpenGL ES ", 0) == 0;
}

bool shaderPathServes(const std::string& version)
{
    const bool es = isEsVersion(version);
    int major = 0;
    int minor = 0;
    const char* numbers = version.c_str() + (es ? std::strlen("OpenGL ES ") : 0);
    if (std::sscanf(numbers, "%d.%d", &major, &minor) != 2)
        return false;
    return es ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
}

bool initShaderPath(GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    if (!loadGl3(loader, error))
        return false;
    const char* text = reinterpret_cast<const char*>(gl3.GetString(GL_VERSION));
    const std::string version = text != nullptr ? text : "";
    const bool es = isEsVersion(version);
    if (!shaderPathServes(version)) {
        error = "the shader drawing needs OpenGL ES 3.0 or OpenGL 3.3; the driver offers " +
                (version.empty() ? std::string("no version") : version);
        return false;
    }
    ShaderPathState& s = state;
    if (!buildShaderPathPrograms(es, report, s.programs)) {
        error = "the shader drawing's programs did not build";
        return false;
    }

    SceneState scene;
    buildScene(scene);
    for (int b = 0; b < 2; ++b) {
        s.bath[b] = upload(meshTriangles(scene.bathMesh[b]));
        s.feet[b] = upload(meshTriangles(scene.feetMesh[b]));
    }
    s.tap = upload(meshTriangles(scene.tapMesh));
    s.duck = upload(meshTriangles(scene.duckMesh));
    s.floor = upload(roomTriangles(&kFloor, 1, kFloorTexCoords));
    s.walls = upload(roomTriangles(kWalls, 4, kWallTexCoords));
    s.ceiling = upload(roomTriangles(&kCeiling, 1, nullptr));
    s.sheet = makeSheetBuffer(s.sheetNormalBuffer);
    s.streams = makeStreamBuffer();
    gl3.ActiveTexture(GL_TEXTURE0);
    makeTextures(s);

    gl3.Viewport(0, 0, kFrameWidth, kFrameHeight);
    gl3.DepthFunc(GL_LEQUAL);
    gl3.Enable(GL_DEPTH_TEST);
    gl3.Disable(GL_CULL_FACE);
    return true;
}

void drawShaderScene(const ShowState& show, float aspect)
{
    ShaderPathState& s = state;
    gl3.ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl3.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Matrix4 projection = cameraProjection(aspect);
    const Matrix4 view = cameraView(show.camera);

    drawRoom(s, projection, view);
    drawDucks(s, show, projection, view);
    drawTubAndTaps(s, show, projection, view);
    // The software rasteriser starts on what is queued only at a flush: it draws the
    // opaque scene while this thread works through the water's vertices.
    gl3.Flush();
    // Translucent, so last of all.
    drawWater(s, show, projection, view);
    gl3.BindVertexArray(0);
    gl3.UseProgram(0);
}

void warmUpShaderPath()
{
    static ShowState warmUpShow;
    buildScene(warmUpShow.scene);
    aimCamera(warmUpShow.camera, warmUpShow.timeline.waterLevel);
    drawShaderScene(warmUpShow, kFrameAspect);
    gl3.Finish();
}

void readShaderPathPixels(int width, int height, uint8_t* rgb)
{
    // RGBA is the one read format every ES context must take. A picture larger than the
    // window's is read in bands of rows that fit the buffer.
    static uint8_t rgba[kFrameWidth * kFrameHeight * 4];
    constexpr size_t kBufferPixels = sizeof rgba / 4;
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) > kBufferPixels)
        return;
    const int bandRows = static_cast<int>(kBufferPixels / static_cast<size_t>(width));
    gl3.PixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int row = 0; row < height; row += bandRows) {
        const int rows = std::min(bandRows, height - row);
        gl3.ReadPixels(0, row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        uint8_t* out = rgb + static_cast<size_t>(row) * width * 3;
        for (size_t i = 0; i < static_cast<size_t>(width) * rows; ++i) {
            out[i * 3 + 0] = rgba[i * 4 + 0];
            out[i * 3 + 1] = rgba[i * 4 + 1];
            out[i * 3 + 2] = rgba[i * 4 + 2];
        }
    }
}
