// Names of GL objects (textures, display lists) that drawing code makes once and then reuses.
// Each initGraphics starts a new generation: a name made under an earlier context is made
// again rather than used in a context that never saw it.
#pragma once

#include <cstdint>

struct GlObjectName {
    uint32_t name = 0;
    uint32_t generation = 0;
};

// Bumped by initGraphics; 0 before the first one, which no made name ever carries.
extern uint32_t glObjectGeneration;

// True when `object` was made in the current generation and can be used as it is.
inline bool isMadeNow(const GlObjectName& object)
{
    return object.generation == glObjectGeneration && glObjectGeneration != 0;
}

// Records `name` as made in the current generation.
inline void markMadeNow(GlObjectName& object, uint32_t name)
{
    object.name = name;
    object.generation = glObjectGeneration;
}

// Binds the 2D texture kept in `texture`. The first time in a context it is made: `fill`
// runs with it bound and sets its parameters and uploads its image, once.
void bindKeptTexture(GlObjectName& texture, void (*fill)());
