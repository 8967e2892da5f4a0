/*
 * Holds the GLSL texts of the shader path's three programs and builds them for the context's kind.
 * Each shader is compiled with the matching version line placed ahead of its body, then attached.
 * The program is linked, its uniform locations are looked up, and its sampler is pointed at
 * texture unit 0. The two Phong programs then receive the scene light. Any failed compile or link
 * sends the driver's log to the report, and the caller's outputs are written only after every step
 * has succeeded.
 */
#include "render/shader/programs.h"

#include <cmath>

#include "scene/light.h"
#include "render/shader/gl3.h"
#include "render/shader_report.h"

// ES needs a default float precision, which the core text does without. Both lines end in a
// newline, so the body that follows starts on a line of its own.
const char* shaderVersionLine(bool es)
{
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

// Position sits at location 0 and texture coordinate at 2, the same slots the vertex arrays are
// set up with. The normal at slot 1 is simply not read here.
const char unlitVertexBody[] = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 texCoord;
uniform mat4 modelViewProjection;
out vec2 surfaceTexCoord;
void main()
{
    surfaceTexCoord = texCoord;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// With textured at 0 the sampler is never read and the colour alone is written, as for the
// ceiling. Otherwise the colour tints the texel.
const char unlitFragmentBody[] = R"(
in vec2 surfaceTexCoord;
uniform vec4 colour;
uniform int textured;
uniform sampler2D image;
out vec4 fragmentColour;
void main()
{
    fragmentColour = textured != 0 ? colour * texture(image, surfaceTexCoord) : colour;
}
)";

// The light is fixed to the eye: its position and half vector arrive in eye space.
const char phongVertexBody[] = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
uniform mat4 modelView;
uniform mat4 modelViewProjection;
uniform mat3 normalMatrix;
uniform vec4 lightPosition;
uniform vec3 lightHalfVector;
out vec3 surfaceNormal;
out vec3 lightDir;
out vec3 halfVector;
out vec2 surfaceTexCoord;
void main()
{
    surfaceNormal = normalize(normalMatrix * normal);
    vec4 ecPos = modelView * vec4(position, 1.0);
    lightDir = normalize(vec3(lightPosition - ecPos));
    halfVector = normalize(lightHalfVector);
    surfaceTexCoord = texCoord;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// One fragment text in two variants, which differ only in what follows `lit * colour`. Ambient
// light always counts. Diffuse and specular, with an exponent of 10, count only where the surface
// faces the light. In that case the alpha is reset to 1, so a lit fragment's alpha comes from the
// colour alone, while an unlit one's is the ambient alpha times it.
#define KABRINO_PHONG_FRAGMENT(textureFactor)                                       \
    "\nin vec3 surfaceNormal;\n"                                                   \
    "in vec3 lightDir;\n"                                                          \
    "in vec3 halfVector;\n"                                                        \
    "in vec2 surfaceTexCoord;\n"                                                   \
    "uniform vec4 lightAmbient;\n"                                                 \
    "uniform vec4 lightDiffuse;\n"                                                 \
    "uniform vec4 lightSpecular;\n"                                                \
    "uniform vec4 colour;\n"                                                       \
    "uniform sampler2D image;\n"                                                   \
    "out vec4 fragmentColour;\n"                                                   \
    "void main()\n"                                                                \
    "{\n"                                                                          \
    "    vec4 lit = lightAmbient;\n"                                               \
    "    vec3 n = normalize(surfaceNormal);\n"                                     \
    "    float NdotL = max(dot(n, normalize(lightDir)), 0.0);\n"                   \
    "    if (NdotL > 0.0) {\n"                                                     \
    "        lit += lightDiffuse * NdotL;\n"                                       \
    "        float NdotHV = max(dot(n, normalize(halfVector)), 0.0);\n"            \
    "        lit += lightSpecular * pow(NdotHV, 10.0);\n"                          \
    "        lit = vec4(vec3(lit), 1.0);\n"                                        \
    "    }\n"                                                                      \
    "    fragmentColour = lit * colour" textureFactor ";\n"                        \
    "}\n"

const char phongPlainFragmentBody[] = KABRINO_PHONG_FRAGMENT("");
const char phongTexturedFragmentBody[] = KABRINO_PHONG_FRAGMENT(" * texture(image, surfaceTexCoord)");

namespace {

// True when the shader's or program's status is set; otherwise its log is reported. Shaders
// and programs answer through entry points of the same shape.
bool succeeded(uint32_t object, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog,
               const ShaderReport& report)
{
    GLint value = 0;
    getStatus(object, status, &value);
    if (value != 0)
        return true;
    // The log is cut to fit 4096 bytes, terminator included.
    char log[4096] = "";
    getLog(object, sizeof log, nullptr, log);
    reportShaderLog(report, log);
    return false;
}

bool compile(const Gl3& gl, GLenum kind, bool es, const char* body, uint32_t program, const ShaderReport& report)
{
    const uint32_t shader = gl.CreateShader(kind);
    // The two strings are given with no lengths, so both must be null-terminated; the driver joins
    // them in order.
    const char* texts[2] = {shaderVersionLine(es), body};
    gl.ShaderSource(shader, 2, texts, nullptr);
    gl.CompileShader(shader);
    if (!succeeded(shader, GL_COMPILE_STATUS, gl.GetShaderiv, gl.GetShaderInfoLog, report))
        return false;
    // Only a shader that compiled is attached.
    gl.AttachShader(program, shader);
    return true;
}

}  // namespace

bool buildShaderPathProgram(const Gl3& gl, bool es, const char* vertexBody, const char* fragmentBody,
                            const ShaderReport& report, ShaderPathProgram& out)
{
    const uint32_t program = gl.CreateProgram();
    // The vertex shader is compiled first, and its failure stops before the fragment shader is
    // tried, so only the first log is reported.
    if (!compile(gl, GL_VERTEX_SHADER, es, vertexBody, program, report) ||
        !compile(gl, GL_FRAGMENT_SHADER, es, fragmentBody, program, report))
        return false;
    gl.LinkProgram(program);
    if (!succeeded(program, GL_LINK_STATUS, gl.GetProgramiv, gl.GetProgramInfoLog, report))
        return false;
    // A uniform that the program lacks, or that the compiler dropped, gets -1. The drawing code
    // checks modelView, normalMatrix and textured for -1 before setting them.
    out.program = program;
    out.modelView = gl.GetUniformLocation(program, "modelView");
    out.modelViewProjection = gl.GetUniformLocation(program, "modelViewProjection");
    out.normalMatrix = gl.GetUniformLocation(program, "normalMatrix");
    out.colour = gl.GetUniformLocation(program, "colour");
    out.textured = gl.GetUniformLocation(program, "textured");
    // Uniforms belong to the program, so it must be in use before the sampler is set to unit 0. It
    // is still in use on return.
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "image"), 0);
    return true;
}

void setProgramLight(const Gl3& gl, const ShaderPathProgram& p, const SceneLight& light)
{
    // The light's locations are looked up on every call rather than kept in ShaderPathProgram.
    gl.UseProgram(p.program);
    gl.Uniform4fv(gl.GetUniformLocation(p.program, "lightPosition"), 1, light.position);
    gl.Uniform3fv(gl.GetUniformLocation(p.program, "lightHalfVector"), 1, light.halfVector);
    gl.Uniform4fv(gl.GetUniformLocation(p.program, "lightAmbient"), 1, light.ambient);
    gl.Uniform4fv(gl.GetUniformLocation(p.program, "lightDiffuse"), 1, light.diffuse);
    gl.Uniform4fv(gl.GetUniformLocation(p.program, "lightSpecular"), 1, light.specular);
}

bool buildShaderPathPrograms(const Gl3& gl, bool es, const ShaderReport& report, ShaderPathPrograms& programs)
{
    // Built into a local set, so `programs` changes only when all three programs have succeeded.
    ShaderPathPrograms made;
    if (!buildShaderPathProgram(gl, es, unlitVertexBody, unlitFragmentBody, report, made.unlit) ||
        !buildShaderPathProgram(gl, es, phongVertexBody, phongPlainFragmentBody, report, made.plain) ||
        !buildShaderPathProgram(gl, es, phongVertexBody, phongTexturedFragmentBody, report, made.textured))
        return false;
    // Only the two Phong programs have light uniforms; the unlit program has none.
    setProgramLight(gl, made.plain, kSceneLight);
    setProgramLight(gl, made.textured, kSceneLight);
    // setProgramLight left the textured program in use; this leaves none.
    gl.UseProgram(0);
    programs = made;
    return true;
}
