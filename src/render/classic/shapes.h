// The geometry of each kind of thing a draw list names, sent through GL 1.x: the room's quads
// in immediate mode, the meshes from display lists kept in the drawing, the streams' triangles
// and the water sheet's vertex arrays. Under whatever matrix, colour and state are current.
#pragma once

#include "render/classic/classic_drawing.h"
#include "show/draw_list.h"

void drawShape(ClassicDrawing& drawing, const DrawItem& item);

// Binds the texture kept for `texture` (made once per context; the tile image on first use).
void bindTexture(ClassicDrawing& drawing, Texture texture);
