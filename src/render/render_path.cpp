#include "render/render_path.h"

#include <iterator>

#include "render/classic/classic_path.h"
#include "render/no_drawing.h"
#include "render/shader/shader_path.h"

namespace {

// The shader path is tested where a browser runs it: on OpenGL ES 3.0.
constexpr RenderPathRow kRenderPaths[] = {
    {RenderPath::classic, "classic", kClassicPathHere, true, GlContextKind::compatibility,
     GlContextKind::compatibility, kClassicPathHere ? kClassicExecutorHere : &kNoDrawingExecutor},
    {RenderPath::shader, "shader", true, true, GlContextKind::core33, GlContextKind::es3, &kShaderExecutor},
    {RenderPath::none, "none", true, false, GlContextKind::compatibility, GlContextKind::compatibility,
     &kNoDrawingExecutor},
};

constexpr bool rowsInPathOrder()
{
    for (int i = 0; i < kRenderPathCount; ++i)
        if (static_cast<int>(kRenderPaths[i].path) != i)
            return false;
    return true;
}

// (An executor's address is no constant under the sanitizers: the unit test checks each row has one.)
static_assert(std::size(kRenderPaths) == kRenderPathCount, "one row a path");
static_assert(rowsInPathOrder(), "each row at its path's index");

}  // namespace

const RenderPathRow& renderPathRow(RenderPath path)
{
    return kRenderPaths[static_cast<int>(path)];
}

bool renderPathByName(const std::string& name, RenderPath& path)
{
    for (const RenderPathRow& row : kRenderPaths) {
        if (row.supported && row.offered && name == row.name) {
            path = row.path;
            return true;
        }
    }
    return false;
}

const char* renderPathName(RenderPath path)
{
    return renderPathRow(path).name;
}
