// Drawing a mesh through the current GL context.
#pragma once

#include "data/mesh.h"
#include "render/classic/gl_objects.h"

// Issues the whole mesh in immediate mode: the quads, then the (possibly empty) triangle batch.
void drawMesh(const Mesh& mesh);

// The same calls, compiled into the display list `list` on first use in `generation` (the
// drawing's current context) and replayed from it after that: the same vertices in the same
// order, and the same current normal and texture coordinate afterwards, without resending the
// mesh every frame.
void drawKeptMesh(const Mesh& mesh, GlObjectName& list, uint32_t generation);
