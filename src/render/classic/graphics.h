// The GL state the whole show starts from: shader entry points, viewport, fixed state,
// the two Phong programs and the light.
#pragma once

#include <string>

#include "render/gl_loader.h"
#include "render/shader_report.h"

// Needs a current context. False, with a reason, when OpenGL 2.0 shaders are missing; a
// shader that does not compile is reported to `report` and set-up goes on.
bool initGraphics(GlProcLoader loader, const ShaderReport& report, std::string& error);

// Fetches the nine OpenGL 2.0 shader entry points; false, naming the first one missing.
bool loadShaderEntryPoints(GlProcLoader loader, std::string& error);

// Light 0's colours and its position, fixed to the eye (needs the identity model-view).
void setUpLight();
