// Names of GL objects (textures, display lists) that drawing code makes once and then reuses.
// Each initGraphics starts a new generation of its drawing: a name made under an earlier
// context is made again rather than used in a context that never saw it.
#pragma once

#include <cstdint>

struct GlObjectName {
    uint32_t name = 0;
    uint32_t generation = 0;
};

// True when `object` was made in `generation` (the drawing's current one, 0 before its first
// initGraphics) and can be used as it is.
inline bool isMadeNow(const GlObjectName& object, uint32_t generation)
{
    return object.generation == generation && generation != 0;
}

// Records `name` as made in `generation`.
inline void markMadeNow(GlObjectName& object, uint32_t name, uint32_t generation)
{
    object.name = name;
    object.generation = generation;
}

// Binds the 2D texture kept in `texture`. The first time in a generation it is made: `fill`
// runs with it bound, given `image`, and sets its parameters and uploads the image, once.
void bindKeptTexture(GlObjectName& texture, uint32_t generation, void (*fill)(const uint8_t* image),
                     const uint8_t* image);
