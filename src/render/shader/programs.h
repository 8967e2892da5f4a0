// The shader path's three programs: the room's unlit texturing, and the two Phong programs of
// the lit scene (plain, and multiplied by a texture) with the fixed light written out.
#pragma once

#include <cstdint>

#include "render/shader/gl3.h"
#include "render/shader_report.h"
#include "scene/light.h"

// Vertex attribute slots, the same in every program and vertex array.
constexpr uint32_t kPositionAttribute = 0;
constexpr uint32_t kNormalAttribute = 1;
constexpr uint32_t kTexCoordAttribute = 2;

struct ShaderPathProgram {
    uint32_t program = 0;
    int32_t modelView = -1;           // mat4
    int32_t modelViewProjection = -1; // mat4
    int32_t normalMatrix = -1;        // mat3, lit programs only
    int32_t colour = -1;              // vec4: what glColor was
    int32_t textured = -1;            // int: 1 multiplies by the texture (unlit program only)
};

struct ShaderPathPrograms {
    ShaderPathProgram unlit;     // floor, walls, ceiling
    ShaderPathProgram plain;     // bath, feet, taps, streams, water
    ShaderPathProgram textured;  // the ducks
};

// The texts, for a context of either kind: `es` picks "#version 300 es" with high float
// precision, otherwise "#version 330 core". Each is a version line followed by one body.
const char* shaderVersionLine(bool es);
extern const char unlitVertexBody[];
extern const char unlitFragmentBody[];
extern const char phongVertexBody[];
extern const char phongPlainFragmentBody[];
extern const char phongTexturedFragmentBody[];

// Compiles and links one program from its bodies and finds its uniforms. A failed compile or
// link is reported to `report` with its log; false then.
bool buildShaderPathProgram(const Gl3& gl, bool es, const char* vertexBody, const char* fragmentBody,
                            const ShaderReport& report, ShaderPathProgram& out);

// Compiles and links all three and sets their constant uniforms (the light, the texture
// unit). A failed compile or link is reported to `report` with its log; false then.
bool buildShaderPathPrograms(const Gl3& gl, bool es, const ShaderReport& report, ShaderPathPrograms& programs);

// Hands `light` to a lit program (and leaves it in use).
void setProgramLight(const Gl3& gl, const ShaderPathProgram& p, const SceneLight& light);
