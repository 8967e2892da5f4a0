// The embedded asset files (see cmake/EmbedAssets.cmake): each file's bytes, then a NUL
// that is not counted, and its byte count.
#pragma once

#include <cstdint>

#define KABRINO_DECLARE_ASSET(ident)                          \
    extern "C" const unsigned char kabrinoAsset_##ident[];    \
    extern "C" const uint32_t kabrinoAsset_##ident##_size;

KABRINO_DECLARE_ASSET(font_atlas_bin)
KABRINO_DECLARE_ASSET(glyph_table_bin)
KABRINO_DECLARE_ASSET(scroll_text_txt)
KABRINO_DECLARE_ASSET(bath0_mesh)
KABRINO_DECLARE_ASSET(bath1_mesh)
KABRINO_DECLARE_ASSET(feet0_mesh)
KABRINO_DECLARE_ASSET(feet1_mesh)
KABRINO_DECLARE_ASSET(tap_mesh)
KABRINO_DECLARE_ASSET(duck_mesh)
KABRINO_DECLARE_ASSET(duck_texture_rgb)
