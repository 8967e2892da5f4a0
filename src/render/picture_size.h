// Pictures at other sizes than the window's 1024 x 768 (the capture tool's --size and
// --supersample): the viewport they are drawn in, and the largest side the context can take.
// Either path's context; the entry points are looked up by name.
#pragma once

#include "render/gl_loader.h"

// The largest width or height the current context can draw and read back (the smallest of
// its renderbuffer and viewport limits); 0 when it does not say.
int largestPictureSide(GlProcLoader loader);

// Draws the following frames into width x height from the lower left corner; the paths set
// 1024 x 768 themselves when they start.
void setPictureViewport(GlProcLoader loader, int width, int height);
