/*
 * Sets up the shader path in a context and draws the bath scene with it straight from a frame
 * view. Set-up fetches the entry points, checks the version string, builds the programs, uploads
 * the meshes and room to static buffers, and reserves streaming buffers for the water sheet and
 * streams. It then makes the textures and sets the fixed depth state, and it must come before any
 * drawing. A frame draws the room, ducks, tub, taps and streams, flushes, and then draws the
 * translucent water. Pixels are read back through the drawing's own buffer in bands.
 */
#include "render/shader/shader_scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/asset_data.h"
#include "render/frame_size.h"
#include "render/shader/shader_drawing.h"
#include "scene/assets.h"
#include "util/matrix.h"

namespace {

void pointAttributes(const Gl3& gl)
{
    // Mesh vertices interleave position, normal and texture coordinate in one ShaderVertex. The
    // stride is therefore the whole struct, and each attribute starts at its field's offset.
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

// The vertex array is bound first, so that the attribute pointers taken below, and the element
// buffer binding, are recorded in it.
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
    // The element buffer is bound while the vertex array is still bound, which attaches it to that
    // array for later DrawElements calls.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    // These indices are 32-bit to match GL_UNSIGNED_INT at draw time; the water sheet's indices
    // are 16-bit.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                   list.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<int32_t>(list.indices.size());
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
    // Empty storage at the full grid size, rewritten every frame with BufferSubData. Corners and
    // normals are separate, tightly packed arrays of three floats, hence stride 0.
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(WaterSheet::corners), nullptr, GL_STREAM_DRAW);
    gl.EnableVertexAttribArray(kPositionAttribute);
    gl.VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.GenBuffers(1, &normalBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, normalBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(WaterSheet::normals), nullptr, GL_STREAM_DRAW);
    gl.EnableVertexAttribArray(kNormalAttribute);
    gl.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Only position and normal are enabled for the sheet, because the plain program it is drawn
    // with does not sample a texture.
    gl.GenBuffers(1, &b.indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    // Sized for the largest index array the sheet can have, so any frame's count fits.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(ShaderDrawing::sheetIndices), nullptr, GL_STREAM_DRAW);
    gl.BindVertexArray(0);
    return b;
}

DrawBuffer makeStreamBuffer(const Gl3& gl)
{
    DrawBuffer b;
    gl.GenVertexArrays(1, &b.vertexArray);
    gl.BindVertexArray(b.vertexArray);
    gl.GenBuffers(1, &b.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    // Room for both streams, one after the other, matching the scratch array that is uploaded in
    // one write.
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(ShaderDrawing::streamScratch), nullptr, GL_STREAM_DRAW);
    pointAttributes(gl);
    gl.BindVertexArray(0);
    return b;
}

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
    // Only level 0 is given, so the filters passed in must not need mipmaps. That is why only
    // GL_NEAREST or GL_LINEAR is used here.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

void makeTextures(ShaderDrawing& s)
{
    const Gl3& gl = s.gl;
    uint8_t checker[2 * 2 * 4];
    // Four BGRA texels become a 2 x 2 RGBA image. It is repeated across the floor and sampled with
    // GL_NEAREST, so its squares keep hard edges.
    rgbaFromBgra(checkerTexture, 4, checker);
    s.checkerTexture = makeTexture(gl, 2, 2, checker, GL_REPEAT, GL_NEAREST);

    // The tile image is made in BGRA in the drawing's own array and converted into a second array;
    // both are kept in the drawing.
    fillTileImage(s.tileBgra);
    rgbaFromBgra(s.tileBgra, kTileSize * kTileSize, s.tileRgba);
    s.tileTexture = makeTexture(gl, kTileSize, kTileSize, s.tileRgba, GL_REPEAT, GL_LINEAR);

    // The duck's texels arrive as RGB and are widened to RGBA. Clamping keeps the edges from
    // wrapping.
    rgbaFromRgb(kabrinoAsset_duck_texture_rgb, kDuckTextureTexels, s.duckRgba);
    s.duckTexture = makeTexture(gl, 64, 64, s.duckRgba, GL_CLAMP_TO_EDGE, GL_LINEAR);
}

// What one draw needs: the program's matrices and colour.
void setTransform(const Gl3& gl, const ShaderPathProgram& p, const Matrix4& projection, const Matrix4& modelView)
{
    const Matrix4 mvp = multiply(projection, modelView);
    gl.UniformMatrix4fv(p.modelViewProjection, 1, GL_FALSE, mvp.m);
    if (p.modelView >= 0)
        gl.UniformMatrix4fv(p.modelView, 1, GL_FALSE, modelView.m);
    if (p.normalMatrix >= 0) {
        const Matrix3 n = normalMatrix(modelView);
        gl.UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n.m);
    }
}

void setColour(const Gl3& gl, const ShaderPathProgram& p, const float* rgb, float alpha = 1.0f)
{
    // Alpha defaults to 1 for opaque parts. Water passes kWaterColour's fourth value, which the
    // blending then uses.
    const float colour[4] = {rgb[0], rgb[1], rgb[2], alpha};
    gl.Uniform4fv(p.colour, 1, colour);
}

void drawBuffer(const Gl3& gl, const DrawBuffer& b)
{
    gl.BindVertexArray(b.vertexArray);
    gl.DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
}

constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};

// The room uses the unlit program with the view alone as its transform. The floor gets the checker
// and the walls the tile, then texturing is switched off for the ceiling.
void drawRoom(const ShaderDrawing& s, const Matrix4& projection, const Matrix4& view)
{
    const Gl3& gl = s.gl;
    const ShaderPathProgram& p = s.programs.unlit;
    gl.UseProgram(p.program);
    setTransform(gl, p, projection, view);
    setColour(gl, p, kWhite);
    // Unlike in executeShaderList, the switch is set without checking its location, since this is
    // always the unlit program.
    gl.Uniform1i(p.textured, 1);
    gl.BindTexture(GL_TEXTURE_2D, s.checkerTexture);
    drawBuffer(gl, s.floor);
    gl.BindTexture(GL_TEXTURE_2D, s.tileTexture);
    drawBuffer(gl, s.walls);
    gl.Uniform1i(p.textured, 0);
    drawBuffer(gl, s.ceiling);
}

Matrix4 duckTransform(const Matrix4& view, float x, float y, float z, float scale, const DuckMotion& motion)
{
    float tilts[3];
    duckTilts(motion, tilts);
    // Translate to the duck's place and scale it, then tilt about x, y and z in turn, each applied
    // to the matrix built so far.
    Matrix4 m = scaled(translated(view, x, y, z), scale, scale, scale);
    m = rotated(m, tilts[0], Axis::x);
    m = rotated(m, tilts[1], Axis::y);
    return rotated(m, tilts[2], Axis::z);
}

void drawDucks(const ShaderDrawing& s, const FrameView& frame, const Matrix4& projection, const Matrix4& view)
{
    const Gl3& gl = s.gl;
    const ShaderPathProgram& p = s.programs.textured;
    gl.UseProgram(p.program);
    gl.BindTexture(GL_TEXTURE_2D, s.duckTexture);
    setColour(gl, p, kWhite);
    const DuckState& ducks = *frame.ducks;
    setTransform(gl, p, projection,
                 duckTransform(view, kMainDuckPlace[0], ducks.mainDuckY, kMainDuckPlace[1], kMainDuckScale,
                               ducks.mainDuckMotion));
    drawBuffer(gl, s.duck);
    // Only bath variant 1 has the two extra ducks.
    if (frame.bathVariant != 1)
        return;
    for (int i = 0; i < 2; ++i) {
        setTransform(gl, p, projection,
                     duckTransform(view, kExtraDuckPlace[i][0], ducks.extraDuckY[i], kExtraDuckPlace[i][1],
                                   kExtraDuckScale, ducks.extraDuckMotion[i]));
        drawBuffer(gl, s.duck);
    }
}

// Both streams go up in one write: rewriting a buffer that a queued draw still reads would
// make the software rasteriser finish that draw first.
void uploadStreams(ShaderDrawing& s, const StreamState& streams)
{
    const Gl3& gl = s.gl;
    streamVertices(streams.triangles[0], s.streamScratch[0]);
    streamVertices(streams.triangles[1], s.streamScratch[1]);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.streams.vertexBuffer);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof s.streamScratch, s.streamScratch);
}

void drawStream(const ShaderDrawing& s, int tap)
{
    const Gl3& gl = s.gl;
    gl.BindVertexArray(s.streams.vertexArray);
    // Blending is on only for this draw; the stream's alpha comes from the colour set before it.
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DrawArrays(GL_TRIANGLES, tap * kStreamVertices, kStreamVertices);
    gl.Disable(GL_BLEND);
}

void drawTubAndTaps(ShaderDrawing& s, const FrameView& frame, const Matrix4& projection, const Matrix4& view)
{
    const Gl3& gl = s.gl;
    const ShaderPathProgram& p = s.programs.plain;
    const int32_t bath = frame.bathVariant;
    const StreamState& streams = *frame.streams;
    gl.UseProgram(p.program);
    setTransform(gl, p, projection, view);
    setColour(gl, p, kBathColour);
    drawBuffer(gl, s.bath[bath]);
    // The feet use the bath's view lowered by kFeetDrop.
    setTransform(gl, p, projection, translated(view, 0.0f, kFeetDrop, 0.0f));
    setColour(gl, p, kFeetColour);
    drawBuffer(gl, s.feet[bath]);

    // The streams are uploaded and drawn only while flowing; otherwise only the taps are drawn.
    if (streams.flowing != 0)
        uploadStreams(s, streams);
    // The two taps mirror each other across z. Stream i is drawn in tap i's frame before the tap
    // itself.
    const float tapZ[2] = {-kTapZ, kTapZ};
    for (int i = 0; i < 2; ++i) {
        const Matrix4 tapFrame = translated(view, kTapX, kTapHeight, tapZ[i]);
        if (streams.flowing != 0) {
            setTransform(gl, p, projection, tapFrame);
            setColour(gl, p, kWaterColour, kWaterColour[3]);
            drawStream(s, i);
        }
        // The tap mesh is turned and scaled within the tap's frame, while its stream uses the
        // frame unturned.
        const Matrix4 tap = scaled(rotated(tapFrame, kTapTurnDegrees, Axis::y), kTapScale, kTapScale, kTapScale);
        setTransform(gl, p, projection, tap);
        setColour(gl, p, kTapColour);
        drawBuffer(gl, s.tap);
    }
}

void drawWater(ShaderDrawing& s, const FrameView& frame, const Matrix4& projection, const Matrix4& view)
{
    const Gl3& gl = s.gl;
    const int32_t bath = frame.bathVariant;
    WaterSheet& sheet = s.waterSheet;
    buildWaterSheet(frame.heights, frame.collisionMap, bath, sheet);
    // Here the indices are rebuilt every frame. If no cell holds water, nothing is drawn.
    const int32_t count = sheetTriangles(sheet, s.sheetIndices);
    if (count == 0)
        return;

    const ShaderPathProgram& p = s.programs.plain;
    // The sheet sits at the water level, shifted along z by the bath's grid offset, with its
    // heights stretched in y alone by kSurfaceHeightScale.
    const Matrix4 sheetFrame = scaled(translated(view, 0.0f, frame.waterLevel, waterGridOffset[bath]), 1.0f,
                                      kSurfaceHeightScale, 1.0f);
    setTransform(gl, p, projection, sheetFrame);
    setColour(gl, p, kWaterColour, kWaterColour[3]);

    // The sheet's vertex array is bound before the index upload, since GL_ELEMENT_ARRAY_BUFFER
    // then names the buffer that the array holds.
    gl.BindVertexArray(s.sheet.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.sheet.vertexBuffer);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof sheet.corners, sheet.corners);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.sheetNormalBuffer);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof sheet.normals, sheet.normals);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 2, s.sheetIndices);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    gl.Disable(GL_BLEND);
}

}  // namespace

bool isEsVersion(const std::string& version)
{
    // rfind from position 0 only tests whether the string starts with the prefix.
    return version.rfind("OpenGL ES ", 0) == 0;
}

bool shaderPathServes(const std::string& version)
{
    const bool es = isEsVersion(version);
    int major = 0;
    int minor = 0;
    // ES strings carry the number after the prefix, while desktop strings start with it. For
    // example, "4.6 ..." gives major 4 and serves, "3.2 ..." fails on its minor, and "OpenGL ES
    // 3.0 ..." serves on its major alone.
    const char* numbers = version.c_str() + (es ? std::strlen("OpenGL ES ") : 0);
    // A string that does not begin with major.minor after the prefix is refused.
    if (std::sscanf(numbers, "%d.%d", &major, &minor) != 2)
        return false;
    return es ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
}

ShaderDrawing* createShaderDrawing()
{
    return new ShaderDrawing();
}

void destroyShaderDrawing(ShaderDrawing* drawing)
{
    delete drawing;
}

bool initShaderPath(ShaderDrawing& s, GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    // The entry points come first, because the version query and everything after it call through
    // the table.
    if (!loadGl3(loader, s.gl, error))
        return false;
    const Gl3& gl = s.gl;
    const char* text = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    // A null version becomes an empty string. shaderPathServes then refuses it, and the error says
    // "no version".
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

    // Set-up only: the meshes as built, turned into vertex buffers.
    SceneState scene;
    // A scene built only for its meshes; it is a local and is gone after set-up.
    buildScene(scene);
    for (int b = 0; b < 2; ++b) {
        s.bath[b] = upload(gl, meshTriangles(scene.bathMesh[b]));
        s.feet[b] = upload(gl, meshTriangles(scene.feetMesh[b]));
    }
    s.tap = upload(gl, meshTriangles(scene.tapMesh));
    s.duck = upload(gl, meshTriangles(scene.duckMesh));
    s.floor = upload(gl, roomTriangles(&kFloor, 1, kFloorTexCoords));
    s.walls = upload(gl, roomTriangles(kWalls, 4, kWallTexCoords));
    s.ceiling = upload(gl, roomTriangles(&kCeiling, 1, nullptr));
    s.sheet = makeSheetBuffer(gl, s.sheetNormalBuffer);
    s.streams = makeStreamBuffer(gl);
    // Unit 0 is made active before the textures are bound, matching the samplers set to 0, and it
    // stays active from then on.
    gl.ActiveTexture(GL_TEXTURE0);
    makeTextures(s);

    // The window's size; other picture sizes set their own viewport afterwards.
    gl.Viewport(0, 0, kFrameWidth, kFrameHeight);
    // LEQUAL lets a surface drawn again at the same depth pass. With culling off, both sides of
    // every face are drawn.
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    return true;
}

void drawShaderScene(ShaderDrawing& s, const FrameView& frame, float aspect)
{
    const Gl3& gl = s.gl;
    // The background is cleared to white.
    gl.ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Matrix4 projection = cameraProjection(aspect);
    const Matrix4 view = cameraView(frame.camera);

    drawRoom(s, projection, view);
    drawDucks(s, frame, projection, view);
    drawTubAndTaps(s, frame, projection, view);
    // The software rasteriser starts on what is queued only at a flush: it draws the
    // opaque scene while this thread works through the water's vertices.
    gl.Flush();
    // Translucent, so last of all.
    drawWater(s, frame, projection, view);
    // Leaves no vertex array or program bound.
    gl.BindVertexArray(0);
    gl.UseProgram(0);
}

void warmUpShaderPath(ShaderDrawing& s)
{
    // A show of its own: the demo's show is being started meanwhile.
    ShowState& warmUpShow = s.warmUpShow;
    buildScene(warmUpShow.scene);
    aimCamera(warmUpShow.camera, warmUpShow.timeline.waterLevel);
    // Drawn at the window's aspect, and Finish waits until it has completed.
    drawShaderScene(s, viewOfShow(warmUpShow, warmUpShow.water.HeightField), kFrameAspect);
    s.gl.Finish();
}

void readShaderPathPixels(ShaderDrawing& s, int width, int height, uint8_t* rgb)
{
    // A picture larger than the window's is read in bands of rows that fit the buffer.
    uint8_t* rgba = s.readBack;
    // The number of pixels the read-back buffer holds, one window's worth.
    constexpr size_t kBufferPixels = sizeof s.readBack / 4;
    // Nothing is read for an empty size, or for a width greater than the buffer's whole pixel
    // count.
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) > kBufferPixels)
        return;
    // For example, with the 1024 x 768 window's buffer and a 2048-wide picture, 786432 / 2048
    // gives bands of 384 rows.
    const int bandRows = static_cast<int>(kBufferPixels / static_cast<size_t>(width));
    // Rows are read with no padding, so the loop below can index pixels straight through a band.
    s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int row = 0; row < height; row += bandRows) {
        const int rows = std::min(bandRows, height - row);
        // Rows count up from the bottom of the frame, as GL reads them, and the output keeps that
        // order.
        s.gl.ReadPixels(0, row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Each band lands at its first row's offset in `rgb`, which must hold width * height * 3
        // bytes.
        uint8_t* out = rgb + static_cast<size_t>(row) * width * 3;
        // RGBA to RGB: each pixel's alpha byte is dropped.
        for (size_t i = 0; i < static_cast<size_t>(width) * rows; ++i) {
            out[i * 3 + 0] = rgba[i * 4 + 0];
            out[i * 3 + 1] = rgba[i * 4 + 1];
            out[i * 3 + 2] = rgba[i * 4 + 2];
        }
    }
}
