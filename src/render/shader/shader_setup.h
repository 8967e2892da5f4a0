// The shader path's set-up and read-back: vertex buffers and GLSL ES 3.00 / GLSL 3.30
// programs only, what runs on OpenGL ES 3, WebGL 2 and a desktop core context. All it keeps
// is in a ShaderDrawing (shader_drawing.h) that its owner makes once and hands to every call.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "render/shader_report.h"
#include "scene/scene.h"

struct ShaderDrawing;

// Needs a current context of OpenGL ES 3.0 or OpenGL 3.3 or newer. Loads the entry points,
// builds the programs, uploads `meshes`, the room and the textures into `drawing`. False,
// with a reason, when the context cannot serve this path or a program fails (its log reported
// to `report`).
bool initShaderPath(ShaderDrawing& drawing, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report, std::string& error);

// Whether a context reporting `version` (GL_VERSION's text) can serve this path: OpenGL ES
// 3.0 or newer ("OpenGL ES 3.0 Mesa ..."), or desktop OpenGL 3.3 or newer ("4.5 (Core
// Profile) Mesa ...").
bool shaderPathServes(const std::string& version);
bool isEsVersion(const std::string& version);

// The picture just drawn, bottom row first, as RGB.
void readShaderPathPixels(ShaderDrawing& drawing, int width, int height, uint8_t* rgb);
