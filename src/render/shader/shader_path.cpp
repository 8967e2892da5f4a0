/*
 * Adapts the shader path to the generic PathExecutor table. Each entry casts the Drawing it
 * receives to the ShaderDrawing that this table's create made, then forwards to the shader path's
 * own functions. The casts hold only for Drawings made by this create and released by this
 * destroy.
 */
#include "render/shader/shader_path.h"

#include "render/shader/shader_drawing.h"
#include "render/shader/shader_execute.h"
#include "render/shader/shader_setup.h"

namespace {

ShaderDrawing& shader(Drawing& drawing)
{
    return static_cast<ShaderDrawing&>(drawing);
}

Drawing* create()
{
    return new ShaderDrawing();
}

void destroy(Drawing* drawing)
{
    // The Drawing is deleted as the ShaderDrawing type that create allocated.
    delete static_cast<ShaderDrawing*>(drawing);
}

bool init(Drawing& drawing, const SceneState& meshes, GlProcLoader loader, const ShaderReport& report,
          std::string& error)
{
    return initShaderPath(shader(drawing), meshes, loader, report, error);
}

void execute(Drawing& drawing, const DrawList& list)
{
    executeShaderList(shader(drawing), list);
}

// Nothing of the show's state is touched: drawn and waited for.
void warmUp(Drawing& drawing, const DrawList& list)
{
    executeShaderList(shader(drawing), list);
    // Finish blocks until every command of the drawn list has completed.
    shader(drawing).gl.Finish();
}

void readPixels(Drawing& drawing, int width, int height, uint8_t* rgb)
{
    readShaderPathPixels(shader(drawing), width, height, rgb);
}

// Looked up by name: the context may not be set up for the path yet.
int largestPictureSide(GlProcLoader loader)
{
    const auto getIntegers = reinterpret_cast<PFNGLGETINTEGERVPROC>(loader("glGetIntegerv"));
    if (getIntegers == nullptr)
        return 0;
    // GL_MAX_VIEWPORT_DIMS writes two values, so limits[1] and limits[2] receive the viewport's
    // width and height limits after the renderbuffer limit.
    GLint limits[3] = {0, 0, 0};
    getIntegers(GL_MAX_RENDERBUFFER_SIZE, &limits[0]);
    getIntegers(GL_MAX_VIEWPORT_DIMS, &limits[1]);
    return pictureSideWithin(limits[0], limits[1], limits[2]);
}

void setViewport(Drawing& drawing, int width, int height)
{
    shader(drawing).gl.Viewport(0, 0, width, height);
}

}  // namespace

const PathExecutor kShaderExecutor = {create, destroy, init, execute, warmUp, readPixels, largestPictureSide,
                                      setViewport};
