#include "scene/scene.h"

#include "app/run_state.h"
#include "scene/asset_data.h"
#include "water/photons.h"

Mesh* bathMesh[2] = {nullptr, nullptr};
Mesh* feetMesh[2] = {nullptr, nullptr};
Mesh* tapMesh = nullptr;
Mesh* duckMesh = nullptr;

const uint8_t* duckTexture = nullptr;
const uint8_t* fontAtlas = nullptr;
const GlyphRecord* glyphTable = nullptr;

void buildScene()
{
    // The meshes in their fixed order; each is a view over its embedded blob.
    Mesh* bath0 = buildMesh(kabrinoAsset_bath0_mesh);
    Mesh* bath1 = buildMesh(kabrinoAsset_bath1_mesh);
    Mesh* feet0 = buildMesh(kabrinoAsset_feet0_mesh);
    Mesh* feet1 = buildMesh(kabrinoAsset_feet1_mesh);
    tapMesh = buildMesh(kabrinoAsset_tap_mesh);
    duckMesh = buildMesh(kabrinoAsset_duck_mesh);
    bathMesh[0] = bath0;
    bathMesh[1] = bath1;
    feetMesh[0] = feet0;
    feetMesh[1] = feet1;

    duckTexture = kabrinoAsset_duck_texture_rgb;
    fontAtlas = kabrinoAsset_font_atlas_bin;
    glyphTable = reinterpret_cast<const GlyphRecord*>(kabrinoAsset_glyph_table_bin);

    // The taps still run, so every photon starts at one of them.
    for (Photon& photon : photons)
        spawnPhoton(photon);

    sceneReady = true;
}
