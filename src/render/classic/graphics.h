// The GL state the whole show starts from: shader entry points, viewport, fixed state,
// the two Phong programs and the light; the entry points and programs kept in the drawing.
#pragma once

#include <string>

#include "render/classic/classic_drawing.h"
#include "render/gl_loader.h"
#include "render/shader_report.h"
#include "scene/light.h"

// Needs a current context; `meshes` are kept for the display lists. False, with a reason, when OpenGL 2.0 shaders are missing; a
// shader that does not compile is reported to `report` and set-up goes on. Textures and
// display lists `drawing` kept from an earlier context are made again in this one.
bool initGraphics(ClassicDrawing& drawing, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report, std::string& error);

// Fetches the nine OpenGL 2.0 shader entry points into `entryPoints`; false, naming the first
// one missing, with `entryPoints` left as it was.
bool loadShaderEntryPoints(GlProcLoader loader, ShaderEntryPoints& entryPoints, std::string& error);

// Light 0's colours and its position, fixed to the eye (needs the identity model-view).
void setUpLight(const SceneLight& light);
