// The scene's built-in content and its one-time set-up.
#pragma once

#include <cstdint>

#include "scene/mesh.h"

#include "show/scroller.h"

extern Mesh* bathMesh[2];  // indexed by bathVariant
extern Mesh* feetMesh[2];
extern Mesh* tapMesh;
extern Mesh* duckMesh;

extern const uint8_t* duckTexture;       // 64 x 64 RGB
extern const uint8_t* fontAtlas;         // 256 x 714, one byte a pixel
extern const GlyphRecord* glyphTable;    // 96 records, characters 32..127

// Meshes, asset pointers, every photon spawned at the taps, then sceneReady.
void buildScene();
