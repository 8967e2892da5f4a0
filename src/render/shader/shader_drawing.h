// Everything the shader path keeps between calls, in one plain struct that its owner makes
// once and hands to every call: the entry points, the programs, the buffers and textures made
// in the context, the frame's scratch, the texture images and read-back rows. Large (some
// megabytes): made on the heap, never per frame.
#pragma once

#include <cstdint>

#include "render/frame_size.h"
#include "render/path_executor.h"
#include "render/shader/gl3.h"
#include "render/shader/programs.h"
#include "render/shader/vertex_data.h"
#include "scene/room_geometry.h"
#include "scene/light.h"
#include "water/surface.h"

struct DrawBuffer {
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int32_t indexCount = 0;
};

constexpr int kDuckTextureTexels = 64 * 64;

struct ShaderDrawing : Drawing {
    Gl3 gl;  // fetched by initShaderPath
    ShaderPathPrograms programs;
    DrawBuffer bath[2], feet[2], tap, duck;
    DrawBuffer floor, walls, ceiling;
    DrawBuffer sheet;  // corners and normals in one buffer each, rewritten a frame
    uint32_t sheetNormalBuffer = 0;
    DrawBuffer streams;  // both streams' vertices, rewritten a frame
    uint32_t checkerTexture = 0, tileTexture = 0, duckTexture = 0;

    // The frame's scratch.
    WaterSheet waterSheet = {};
    uint16_t sheetIndices[kSheetTriangleIndices] = {};
    // The collision map the sheet's triangles in the index buffer were made from: they change
    // only where the shore moves, and go up again only then.
    uint8_t sheetIndicesMap[kGridCells] = {};
    int32_t sheetIndexCount = -1;  // none made yet
    ShaderVertex streamScratch[2][kStreamVertices] = {};

    // The texture images as uploaded, made at set-up.
    uint8_t tileBgra[kTileBytes] = {};
    uint8_t tileRgba[kTileBytes] = {};
    uint8_t duckRgba[kDuckTextureTexels * 4] = {};

    const SceneLight* appliedLight = nullptr;  // what the lit programs hold now

    // RGBA is the one read format every ES context must take; a picture is read in bands of
    // rows that fit here.
    uint8_t readBack[kFrameWidth * kFrameHeight * 4] = {};
};
