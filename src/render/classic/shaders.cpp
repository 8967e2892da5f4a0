/*
 * Builds the GLSL Phong programs through entry points fetched at run time. Compile failures are
 * reported, and building carries on regardless. buildShaderProgram compiles and attaches the
 * vertex shader, then the fragment shader, then links. checkShaderCompile copies a failed shader's
 * log into a terminated buffer for the report. useProgram and unuseProgram switch between a
 * program and the fixed pipeline.
 */
#include "render/classic/shaders.h"

#include <cstdio>
#include <cstdlib>

#include "render/shader_report.h"

// Passes on to the fragment shaders: the eye-space normal, the direction from the vertex to light
// 0, the light's half vector, its diffuse and ambient parts, texture coordinate 0 and the vertex
// colour.
const char phongVertexShader[] =
    "varying vec4 diffuse, ambient;varying vec3 normal,lightDir,halfVector;void main() {vec3 "
    "aux;vec4 ecPos;normal = normalize(gl_NormalMatrix * gl_Normal);ecPos = gl_ModelViewMatrix "
    "* gl_Vertex;aux = vec3(gl_LightSource[0].position-ecPos);lightDir = normalize(aux);"
    "halfVector = normalize(gl_LightSource[0].halfVector.xyz);diffuse = "
    "gl_LightSource[0].diffuse;ambient = gl_LightSource[0].ambient;gl_TexCoord[0] = "
    "gl_MultiTexCoord0;gl_FrontColor = gl_Color;gl_Position = ftransform();}";

// Colour is ambient, plus diffuse times N·L and specular times (N·H)^10 where N·L > 0. For
// example, ambient 0.3, diffuse 0.5 and N·L = 0.5 give 0.55 before specular. Alpha is forced to 1
// only on that lit side. The result is multiplied by the vertex colour.
const char plainFragmentShader[] =
    "varying vec4 diffuse,ambient;varying vec3 normal,lightDir,halfVector;varying float "
    "dist;void main() {vec3 n,halfV;float NdotL,NdotHV;vec4 color = ambient;n = "
    "normalize(normal);NdotL = max(dot(n,normalize(lightDir)),0.0);if (NdotL > 0.0) {color "
    "+= diffuse * NdotL;halfV = normalize(halfVector);NdotHV = max(dot(n,halfV),0.0);color "
    "+= gl_LightSource[0].specular * pow(NdotHV, 10.0);color=vec4(vec3(color),1.0);}"
    "gl_FragColor = color * gl_Color;}";

// The same sum, also multiplied by the texture sampled through tex2. tex2 is never set here, so it
// keeps its default of texture unit 0.
const char texturedFragmentShader[] =
    "varying vec4 diffuse,ambient;varying vec3 normal,lightDir,halfVector;varying float "
    "dist;uniform sampler2D tex2;void main() {vec3 n,halfV;float NdotL,NdotHV;vec4 color = "
    "ambient;n = normalize(normal);NdotL = max(dot(n,normalize(lightDir)),0.0);if (NdotL > "
    "0.0) {color += diffuse * NdotL;halfV = normalize(halfVector);NdotHV = "
    "max(dot(n,halfV),0.0);color += gl_LightSource[0].specular * pow(NdotHV, "
    "10.0);color=vec4(vec3(color),1.0);}gl_FragColor = color * gl_Color * "
    "texture2D(tex2,vec2(gl_TexCoord[0]));}";

namespace {

uint32_t compileShader(const ShaderEntryPoints& gl, GLenum kind, const char* text, const ShaderReport& report)
{
    // The shader name is returned even when compiling fails; the failure only reaches the report.
    const uint32_t shader = gl.createShader(kind);
    gl.shaderSource(shader, 1, &text, nullptr);
    gl.compileShader(shader);
    checkShaderCompile(gl, shader, report);
    return shader;
}

}  // namespace

ShaderProgram buildShaderProgram(const ShaderEntryPoints& gl, const char* vertexText, const char* fragmentText,
                                 const ShaderReport& report)
{
    ShaderProgram record;
    record.program = gl.createProgram();
    record.vertexShader = compileShader(gl, GL_VERTEX_SHADER, vertexText, report);
    gl.attachShader(record.program, record.vertexShader);
    record.fragmentShader = compileShader(gl, GL_FRAGMENT_SHADER, fragmentText, report);
    gl.attachShader(record.program, record.fragmentShader);
    gl.linkProgram(record.program);
    return record;
}

void checkShaderCompile(const ShaderEntryPoints& gl, uint32_t shader, const ShaderReport& report)
{
    GLint status = 0;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return;

    GLint length = 0;
    gl.getShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver may give no log at all; the box still needs a terminated text.
    char* log = length > 1 ? static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1)) : nullptr;
    if (log != nullptr) {
        // The buffer is terminated first in case the driver writes nothing. It is terminated again
        // at `length`, which the extra allocated byte keeps inside the buffer.
        log[0] = '\0';
        gl.getShaderInfoLog(shader, length, nullptr, log);
        log[length] = '\0';
    }
    // log is null when the driver gave no log or the allocation failed; free does nothing with
    // null.
    reportShaderLog(report, log);
    std::free(log);
}

void useProgram(const ShaderEntryPoints& gl, const ShaderProgram& program)
{
    gl.useProgram(program.program);
}

void unuseProgram(const ShaderEntryPoints& gl)
{
    // Program 0 returns drawing to the fixed-function pipeline.
    gl.useProgram(0);
}
