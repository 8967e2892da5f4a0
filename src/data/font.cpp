#include "data/font.h"

#include "data/asset_data.h"

// The embedded bytes are 16-byte aligned and hold the records in the machine's little-endian
// layout, so the table is read in place.
const GlyphRecord* builtinGlyphTable()
{
    return reinterpret_cast<const GlyphRecord*>(kabrinoAsset_glyph_table_bin);
}

const uint8_t* builtinFontAtlas()
{
    return kabrinoAsset_font_atlas_bin;
}

const char* builtinScrollText()
{
    return reinterpret_cast<const char*>(kabrinoAsset_scroll_text_txt);
}
