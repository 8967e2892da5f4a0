#include "render/render_path.h"

bool renderPathByName(const std::string& name, RenderPath& path)
{
    if (name == "classic")
        path = RenderPath::classic;
    else if (name == "shader")
        path = RenderPath::shader;
    else
        return false;
    return true;
}

const char* renderPathName(RenderPath path)
{
    return path == RenderPath::shader ? "shader" : "classic";
}
