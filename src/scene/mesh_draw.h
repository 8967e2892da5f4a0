// Drawing a mesh through the current GL context.
#pragma once

#include "data/mesh.h"

// Issues the whole mesh in immediate mode: the quads, then the (possibly empty) triangle batch.
void drawMesh(const Mesh& mesh);
