/*
 * Fills the scene's mesh slots from their embedded blobs: tub and feet for both bath variants,
 * then the tap and the duck.
 */
#include "scene/scene.h"

#include "data/asset_data.h"

void buildScene(SceneState& scene)
{
    scene.bathMesh[0] = buildMesh(kabrinoAsset_bath0_mesh);
    scene.bathMesh[1] = buildMesh(kabrinoAsset_bath1_mesh);
    scene.feetMesh[0] = buildMesh(kabrinoAsset_feet0_mesh);
    scene.feetMesh[1] = buildMesh(kabrinoAsset_feet1_mesh);
    scene.tapMesh = buildMesh(kabrinoAsset_tap_mesh);
    scene.duckMesh = buildMesh(kabrinoAsset_duck_mesh);
}
