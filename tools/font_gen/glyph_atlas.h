// Renders characters 32..127 of a typeface into the scroll text's font atlas and glyph table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kAtlasWidth = 256;
constexpr int kAtlasHeight = 714;    // 17 bands; the last one stays empty
constexpr int kBandHeight = 42;
constexpr int kCellsPerBand = 6;
constexpr int kGlyphCount = 96;      // characters 32..127
constexpr int kGreyLevels = 25;      // 0 and 24 further steps up to 255

struct GlyphBox {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct GlyphAtlas {
    std::vector<uint8_t> pixels;  // kAtlasWidth x kAtlasHeight, row-major
    GlyphBox boxes[kGlyphCount];
};

// First and last column (inclusive) of cell k of a band: cells are 256/6 columns wide.
int cellLeft(int k);
int cellRight(int k);

// Renders the atlas from the font file. On failure returns false with a reason.
bool renderGlyphAtlas(const std::string& fontPath, GlyphAtlas& atlas, std::string& error);

// The glyph table as stored: 96 records of four little-endian int32.
std::vector<uint8_t> encodeGlyphTable(const GlyphAtlas& atlas);
