// The scroll text's built-in font: the glyph table and the grey-level atlas it points into.
#pragma once

#include <cstdint>

#include "show/scroller.h"

constexpr int kFontAtlasWidth = 256;
constexpr int kFontAtlasHeight = 714;
constexpr int kGlyphRows = 42;       // every glyph is stamped 42 rows tall
constexpr int kFirstGlyphChar = 32;  // the table covers characters 32..127
constexpr int kGlyphRecordCount = 96;

// 96 records, record i for character 32 + i.
const GlyphRecord* builtinGlyphTable();

// 256 x 714 bytes, row-major; 0 is background, 255 full ink.
const uint8_t* builtinFontAtlas();
