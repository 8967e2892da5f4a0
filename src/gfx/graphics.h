// The GL state the whole show starts from: shader entry points, viewport, fixed state,
// the two Phong programs and the light.
#pragma once

#include <string>

using GlProcLoader = void* (*)(const char* name);

// Needs a current context. False, with a reason, when OpenGL 2.0 shaders are missing.
bool initGraphics(GlProcLoader loader, std::string& error);
