// The GL context every window of ours asks for: double-buffered RGBA with a depth buffer,
// and OpenGL 2.0 or newer with the compatibility profile, OpenGL ES 3.0, or OpenGL 3.3 core.
// Set before the window is created.
#pragma once

#include "render/gl_loader.h"

void setGlContextAttributes(GlContextKind kind = GlContextKind::compatibility);
