// The scene set-up owns the bath meshes; until it is linked into a program the two
// baths are absent. Its own definition takes precedence over this weak one.
#include "scene/scene.h"

__attribute__((weak)) Mesh* bathMesh[2] = {nullptr, nullptr};
