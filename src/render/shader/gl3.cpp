/*
 * Fills a Gl3 by looking up each listed entry point as "gl" followed by its name.
 */
#include "render/shader/gl3.h"

bool loadGl3(GlProcLoader loader, Gl3& out, std::string& error)
{
    Gl3 table;
#define KABRINO_GL3_FETCH(type, name)                                              \
    table.name = reinterpret_cast<type>(loader("gl" #name));                      \
    if (table.name == nullptr) {                                                   \
        error = "the OpenGL entry point gl" #name " is missing";                  \
        return false;                                                              \
    }
    // The lookups go into a local table, so a miss returns early and `out` keeps its old contents.
    KABRINO_GL3_FUNCTIONS(KABRINO_GL3_FETCH)
#undef KABRINO_GL3_FETCH
    out = table;
    return true;
}
