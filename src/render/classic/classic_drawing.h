// Everything the classic path keeps between calls, in one plain struct that its owner makes
// once and hands to every call: the shader entry points and programs, the names of the
// textures and display lists made in the current context, the scene's meshes, the tile image, the water sheet's
// scratch. Large (the show in its base): made on the heap, never per frame.
#pragma once

#include <cstdint>

#include "render/classic/gl_objects.h"
#include "render/classic/shaders.h"
#include "render/path_executor.h"
#include "scene/room_geometry.h"
#include "scene/scene.h"
#include "scene/light.h"
#include "water/surface.h"

struct ClassicDrawing : Drawing {
    ShaderEntryPoints shaderEntryPoints;
    ShaderProgram plainProgram;     // bath, feet, taps, streams, water
    ShaderProgram texturedProgram;  // the ducks
    SceneState meshes;  // as handed to initGraphics; kept in display lists on first use

    // Bumped by each initGraphics; 0 before the first one, which no made name ever carries.
    uint32_t glObjectGeneration = 0;
    GlObjectName checkerTextureObject;
    GlObjectName tileTextureObject;
    GlObjectName duckTextureObject;
    GlObjectName bathLists[2];
    GlObjectName feetLists[2];
    GlObjectName duckList;
    GlObjectName tapList;

    // The 32 x 32 wall tile (blue, green, red, alpha bytes), made by the first drawWalls.
    bool tileTextureMade = false;
    uint8_t tileTexture[kTileBytes] = {};

    WaterSheet waterSheet = {};  // rebuilt for every water sheet drawn
    const SceneLight* appliedLight = nullptr;  // what light 0 holds now
};
