// The scroll text's built-in font: the glyph table and the grey-level atlas it points into.
#pragma once

#include <cstdint>

#include "data/asset_data.h"

// One glyph's box in the font atlas; the text advances by width + 1 columns a character.
struct GlyphRecord {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(GlyphRecord) == 16);

constexpr int kFontAtlasWidth = 256;
constexpr int kFontAtlasHeight = 714;
constexpr int kGlyphRows = 42;       // every glyph is stamped 42 rows tall
constexpr int kFirstGlyphChar = 32;  // the table covers characters 32..127
constexpr int kGlyphRecordCount = 96;

// 96 records, record i for character 32 + i.
const GlyphRecord* builtinGlyphTable();

// The record of ch, or null for a character the table does not cover. Inline: the scroller
// asks for every character it stamps.
inline const GlyphRecord* glyphFor(char ch)
{
    const int index = static_cast<unsigned char>(ch) - kFirstGlyphChar;
    if (index < 0 || index >= kGlyphRecordCount)
        return nullptr;
    return reinterpret_cast<const GlyphRecord*>(kabrinoAsset_glyph_table_bin) + index;
}

// The built-in scroll text, NUL-terminated.
const char* builtinScrollText();

// 256 x 714 bytes, row-major; 0 is background, 255 full ink.
const uint8_t* builtinFontAtlas();
