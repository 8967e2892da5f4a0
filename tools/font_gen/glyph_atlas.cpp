#include "glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "glyph_boxes.h"

namespace {

// Rows inside a band: capitals stand on the baseline and are kCapRows tall, which leaves room
// below for the tails of commas, Q and the lower-case descenders.
constexpr int kBaselineRow = 33;
constexpr int kCapRows = 30;

// FreeType's 0..255 coverage on the nearest of 25 evenly spaced grey levels.
uint8_t quantise(int coverage)
{
    const int level = (coverage * (kGreyLevels - 1) + 127) / 255;
    return static_cast<uint8_t>((level * 255 + (kGreyLevels - 1) / 2) / (kGreyLevels - 1));
}

int floorDiv2(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// A rendered glyph and the extent of the ink that survives the grey quantisation.
struct Bitmap {
    int left = 0;   // pen-relative column of the first bitmap column
    int top = 0;    // rows above the baseline of the first bitmap row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
    int inkFirst = -1;  // first and last inked column, -1 when there is no ink
    int inkLast = -1;
    int inkTop = 0;     // first and last inked bitmap row
    int inkBottom = -1;

    int inkWidth() const { return inkFirst < 0 ? 0 : inkLast - inkFirst + 1; }
};

// Renders ch with the outline scaled by xScale and yScale (16.16).
bool renderChar(FT_Face face, int ch, FT_Fixed xScale, FT_Fixed yScale, Bitmap& out)
{
    out = Bitmap{};
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (index == 0)
        return true;  // the typeface has nothing for it: an empty box
    FT_Matrix matrix{xScale, 0, 0, yScale};
    FT_Set_Transform(face, &matrix, nullptr);
    // Unhinted outlines keep the raster independent of the hinting engine's version.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int r = 0; r < out.rows; ++r) {
        for (int c = 0; c < out.width; ++c) {
            const uint8_t v = bm.buffer[r * bm.pitch + c];
            out.coverage[static_cast<size_t>(r) * out.width + c] = v;
            if (quantise(v) == 0)
                continue;
            if (out.inkFirst < 0 || c < out.inkFirst)
                out.inkFirst = c;
            out.inkLast = std::max(out.inkLast, c);
            if (out.inkBottom < 0)
                out.inkTop = r;
            out.inkBottom = r;
        }
    }
    return true;
}

// True when the glyph's ink fits the box's width and the band's rows.
bool fits(const Bitmap& bm, int boxWidth)
{
    if (bm.inkFirst < 0)
        return true;
    const int firstRow = kBaselineRow - bm.top + bm.inkTop;
    const int lastRow = kBaselineRow - bm.top + bm.inkBottom;
    return bm.inkWidth() <= boxWidth && firstRow >= 0 && lastRow < kBandHeight;
}

// Renders ch as large as the face's size allows inside the box: a glyph too wide for its box
// is condensed, one too tall for the band is shrunk, until all its ink is inside.
bool renderFitted(FT_Face face, int ch, int boxWidth, Bitmap& bm)
{
    FT_Fixed xScale = 0x10000, yScale = 0x10000;
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (!renderChar(face, ch, xScale, yScale, bm))
            return false;
        if (fits(bm, boxWidth))
            return true;
        if (bm.inkWidth() > boxWidth)
            xScale = xScale * boxWidth / bm.inkWidth() - 0x100;
        const int firstRow = kBaselineRow - bm.top + bm.inkTop;
        const int lastRow = kBaselineRow - bm.top + bm.inkBottom;
        if (firstRow < 0 || lastRow >= kBandHeight) {
            const FT_Fixed shrink = 0x10000 - 0x800;
            xScale = xScale * shrink >> 16;
            yScale = yScale * shrink >> 16;
        }
    }
    return false;
}

// Copies the bitmap with its column `firstColumn` at atlas column `atlasColumn`, clipped to
// the box and the band (nothing is clipped once the glyph fits).
void paste(GlyphAtlas& atlas, const Bitmap& bm, int atlasColumn, const GlyphBox& box)
{
    const int top = box.y + kBaselineRow - bm.top;
    for (int r = 0; r < bm.rows; ++r) {
        const int row = top + r;
        if (row < box.y || row >= box.y + kBandHeight)
            continue;
        for (int c = 0; c < bm.width; ++c) {
            const int column = atlasColumn + c;
            if (column < box.x || column >= box.x + box.width)
                continue;
            const uint8_t v = quantise(bm.coverage[static_cast<size_t>(r) * bm.width + c]);
            uint8_t& dst = atlas.pixels[static_cast<size_t>(row) * kAtlasWidth + column];
            dst = std::max(dst, v);
        }
    }
}

// Sets the face's size so that a capital H is kCapRows tall.
bool sizeByCapitals(FT_Face face, std::string& error)
{
    constexpr FT_F26Dot6 kProbe = 100 * 64;
    if (FT_Set_Char_Size(face, 0, kProbe, 72, 72) != 0) {
        error = "the font cannot be scaled";
        return false;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    const FT_UInt index = FT_Get_Char_Index(face, 'H');
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        error = "the font has no H to measure its capitals by";
        return false;
    }
    const double capHeight = static_cast<double>(face->glyph->metrics.height) / 64.0;
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(kProbe * kCapRows / capHeight));
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) {
        error = "the font cannot be scaled";
        return false;
    }
    return true;
}

}  // namespace

int cellLeft(int k) { return (k * kAtlasWidth + kCellsPerBand - 1) / kCellsPerBand; }
int cellRight(int k) { return cellLeft(k + 1) - 1; }

bool renderGlyphAtlas(const std::string& fontPath, GlyphAtlas& atlas, std::string& error)
{
    atlas.pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType did not start";
        return false;
    }
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, fontPath.c_str(), 0, &face) == 0;
    if (!ok)
        error = fontPath + ": not a font FreeType can open";
    if (ok)
        ok = sizeByCapitals(face, error);
    for (int i = 0; ok && i < kGlyphCount; ++i) {
        const int ch = 32 + i;
        GlyphBox& box = atlas.boxes[i];
        box.x = kGlyphColumns[i].x;
        box.y = (i / kCellsPerBand) * kBandHeight;
        box.width = kGlyphColumns[i].width;
        box.height = kBandHeight;
        Bitmap bm;
        if (!renderFitted(face, ch, box.width, bm)) {
            error = "character " + std::to_string(ch) + " did not render";
            ok = false;
            break;
        }
        // The ink is centred on the box.
        if (bm.inkFirst >= 0)
            paste(atlas, bm, box.x + floorDiv2(box.width - bm.inkWidth()) - bm.inkFirst, box);
    }
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

std::vector<uint8_t> encodeGlyphTable(const GlyphAtlas& atlas)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(kGlyphCount * 16);
    for (const GlyphBox& box : atlas.boxes) {
        for (int32_t field : {box.x, box.y, box.width, box.height}) {
            const uint32_t u = static_cast<uint32_t>(field);
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<uint8_t>(u >> (8 * b)));
        }
    }
    return bytes;
}
