/*
 * Fills the executor table with calls that do nothing. The one execute serves both the execute and
 * warmUp slots. init always succeeds without touching the error, and largestPictureSide always
 * reports 0.
 */
#include "render/no_drawing.h"

namespace {

Drawing* create()
{
    return new Drawing();
}

void destroy(Drawing* drawing)
{
    delete drawing;
}

bool init(Drawing&, const SceneState&, GlProcLoader, const ShaderReport&, std::string&)
{
    return true;
}

void execute(Drawing&, const DrawList&) {}

void readPixels(Drawing&, int, int, uint8_t*) {}

int largestPictureSide(GlProcLoader)
{
    return 0;
}

void setViewport(Drawing&, int, int) {}

}  // namespace

const PathExecutor kNoDrawingExecutor = {create, destroy, init, execute, execute, readPixels, largestPictureSide,
                                         setViewport};
