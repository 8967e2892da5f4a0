// The scene's meshes, each a view over its embedded blob, and their one-time set-up.
#pragma once

#include "data/mesh.h"

struct SceneState {
    Mesh bathMesh[2] = {};  // indexed by the bath variant
    Mesh feetMesh[2] = {};
    Mesh tapMesh = {};
    Mesh duckMesh = {};
};

// Builds the meshes in their fixed order.
void buildScene(SceneState& scene);
