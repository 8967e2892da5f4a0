// The two Phong programs (plain, and multiplied by a texture), their GLSL texts, compile
// error reports, and switching programs on and off while drawing.
#pragma once

#include <cstdint>

#include <GL/gl.h>
#include <GL/glext.h>

#include "render/shader_report.h"

struct ShaderProgram {
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
};

// The OpenGL 2.0 entry points the programs are built and switched with, fetched by name into
// the drawing.
struct ShaderEntryPoints {
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLGETSHADERIVPROC getShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC getShaderInfoLog = nullptr;
};
extern const char phongVertexShader[];
extern const char plainFragmentShader[];
extern const char texturedFragmentShader[];

// Compiles both shaders (reporting failures to `report`), attaches them and links; the link
// status is not examined.
ShaderProgram buildShaderProgram(const ShaderEntryPoints& gl, const char* vertexText, const char* fragmentText,
                                 const ShaderReport& report);

// Reports the shader's log when its compile failed; "(no log)" when the driver gave none.
void checkShaderCompile(const ShaderEntryPoints& gl, uint32_t shader, const ShaderReport& report);

void useProgram(const ShaderEntryPoints& gl, const ShaderProgram& program);
void unuseProgram(const ShaderEntryPoints& gl);
