// The scene's meshes are built once per test program (they live for the whole run).
#pragma once

// Seeds the generator with 1 and builds the scene on the first call; later calls do nothing.
void buildSceneOnce();
