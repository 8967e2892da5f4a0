// How the drawing finds OpenGL's entry points (the platform's lookup by name), and the kinds
// of context the drawing paths ask the platform for.
#pragma once

#include <cstdint>

using GlProcLoader = void* (*)(const char* name);

enum class GlContextKind : uint8_t {
    compatibility,  // OpenGL 2.0 or newer with the fixed-function pipeline
    es3,            // OpenGL ES 3.0 (what WebGL 2 is)
    core33,         // desktop OpenGL 3.3 core profile
};
