/*
 * Brings a fresh context to the state the classic path draws from. initGraphics checks for OpenGL
 * 2.0, fetches the shader entry points, then bumps the drawing's generation, sets the viewport and
 * fixed state, builds both programs and sets light 0. Failure stops it before the drawing's meshes
 * or generation change.
 */
#include "render/classic/graphics.h"

#include <cstdio>

#include <GL/gl.h>

#include "scene/light.h"

namespace {

// The context must really be 2.0 or newer: GLX hands out pointers even for names the
// driver cannot serve.
bool hasOpenGl20(std::string& error)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // A string such as "2.1" followed by vendor text parses to 2 and 1; one not starting with two
    // numbers fails here.
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) {
        error = "OpenGL reports no version";
        return false;
    }
    // Only the major number counts: 2.0 and every later version pass.
    if (major < 2) {
        error = std::string("OpenGL 2.0 is needed for the shaders; the driver offers ") + version;
        return false;
    }
    return true;
}

template <typename Function>
bool fetch(GlProcLoader loader, const char* name, Function& slot, std::string& error)
{
    // The loader's untyped pointer is cast to the slot's own function type.
    slot = reinterpret_cast<Function>(loader(name));
    if (slot != nullptr)
        return true;
    error = std::string("the OpenGL 2.0 shader entry point ") + name + " is missing";
    return false;
}

}  // namespace

bool loadShaderEntryPoints(GlProcLoader loader, ShaderEntryPoints& entryPoints, std::string& error)
{
    // Filled in a local copy so `entryPoints` changes only when all nine are found; the && chain
    // stops at the first missing name, whose error stands.
    ShaderEntryPoints e;
    const bool all = fetch(loader, "glCreateProgram", e.createProgram, error) &&
                     fetch(loader, "glCreateShader", e.createShader, error) &&
                     fetch(loader, "glShaderSource", e.shaderSource, error) &&
                     fetch(loader, "glCompileShader", e.compileShader, error) &&
                     fetch(loader, "glAttachShader", e.attachShader, error) &&
                     fetch(loader, "glLinkProgram", e.linkProgram, error) &&
                     fetch(loader, "glUseProgram", e.useProgram, error) &&
                     fetch(loader, "glGetShaderiv", e.getShaderiv, error) &&
                     fetch(loader, "glGetShaderInfoLog", e.getShaderInfoLog, error);
    if (!all)
        return false;
    entryPoints = e;
    return true;
}

void setUpLight(const SceneLight& light)
{
    glLightfv(GL_LIGHT0, GL_AMBIENT, light.ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light.diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light.specular);
    glLightfv(GL_LIGHT0, GL_POSITION, light.position);
}

bool initGraphics(ClassicDrawing& drawing, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report,
                  std::string& error)
{
    if (!hasOpenGl20(error) || !loadShaderEntryPoints(loader, drawing.shaderEntryPoints, error))
        return false;
    drawing.meshes = meshes;
    // Textures and lists kept from an earlier context mean nothing in this one.
    ++drawing.glObjectGeneration;

    // The viewport stays 1024 x 768 whatever the window or the display mode.
    glViewport(0, 0, 1024, 768);

    // Fixed state the frames rely on: LEQUAL lets a surface drawn again at equal depth pass,
    // NORMALIZE rescales normals after glScalef.
    glDepthRange(0.0, 1.0);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    const ShaderEntryPoints& gl = drawing.shaderEntryPoints;
    // Both programs share the Phong vertex shader and differ only in the fragment shader.
    drawing.plainProgram = buildShaderProgram(gl, phongVertexShader, plainFragmentShader, report);
    drawing.texturedProgram = buildShaderProgram(gl, phongVertexShader, texturedFragmentShader, report);

    setUpLight(kSceneLight);
    drawing.appliedLight = &kSceneLight;
    return true;
}
