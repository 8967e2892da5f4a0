// The OpenGL ES 3.0 / GL 3.3 core entry points the shader path draws with, fetched by name
// through the platform's lookup, so the same code runs on a desktop core context, an ES
// context and WebGL 2.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

#include "render/gl_loader.h"

// The one list of entry points, as (pointer type, name without the gl prefix) pairs. It is
// expanded twice: once to declare a Gl3 member for each entry, and once in loadGl3 to fetch each
// entry. Adding an entry here therefore adds a member and also a required lookup, and a context
// that lacks the new function makes loadGl3 fail with its name. An entry's type and name must
// agree, because the fetched pointer is cast to that type without any check.
#define KABRINO_GL3_FUNCTIONS(X)                                  \
    X(PFNGLGETSTRINGPROC, GetString)                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                          \
    X(PFNGLVIEWPORTPROC, Viewport)                                \
    X(PFNGLCLEARCOLORPROC, ClearColor)                            \
    X(PFNGLCLEARPROC, Clear)                                      \
    X(PFNGLENABLEPROC, Enable)                                    \
    X(PFNGLDISABLEPROC, Disable)                                  \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                              \
    X(PFNGLDEPTHMASKPROC, DepthMask)                              \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                              \
    X(PFNGLFLUSHPROC, Flush)                                      \
    X(PFNGLFINISHPROC, Finish)                                    \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                          \
    X(PFNGLREADPIXELSPROC, ReadPixels)                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                            \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                            \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                      \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                  \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                  \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)  \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)          \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                            \
    X(PFNGLGENTEXTURESPROC, GenTextures)                          \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                      \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                            \
    X(PFNGLCREATESHADERPROC, CreateShader)                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)              \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                              \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                            \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                            \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)

// One function pointer per listed entry point. Each member is named without its gl prefix, so the
// drawing code calls gl.Clear, gl.DrawElements and so on. Every member is null until loadGl3 has
// succeeded into the table, so no member may be called before then.
struct Gl3 {
// Each entry becomes a member of its own pointer type, initialised to nullptr.
#define KABRINO_GL3_SLOT(type, name) type name = nullptr;
    KABRINO_GL3_FUNCTIONS(KABRINO_GL3_SLOT)
#undef KABRINO_GL3_SLOT
};

// Fetches every entry point into `table` (the drawing's); false, naming the first one
// missing, with `table` left as it was.
bool loadGl3(GlProcLoader loader, Gl3& table, std::string& error);
