// A frame drawn unseen before the show starts, on the context the show will use: Mesa
// generates its shader code for the scene's states, and the buffers, display lists and
// textures the frame needs are made and touched. The first frame shown then costs what any
// other does.
#pragma once

#include "render/classic/classic_drawing.h"

// Needs the context after initGraphics. Draws the start of the scene (the first bath, still
// water, no streams) into the back buffer, waits for it, and leaves every bit of GL state,
// matrices and current program as it found them; the next frame's clear wipes the picture.
// Draws no random numbers, so the show's own sequence is untouched. Draws the drawing's own
// warm-up show.
void drawWarmUpFrame(ClassicDrawing& drawing);
