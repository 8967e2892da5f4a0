#include "glyph_atlas.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Rendered size and the baseline's row inside a band: capitals reach up to row 1 and the
// tails of G, J and Y down to row 41.
constexpr int kPixelSize = 38;
constexpr int kBaselineRow = 31;

// A column belongs to a glyph's body when it holds ink that survives the grey quantisation.
constexpr int kBodyCoverage = 6;

// M's box is the widest; a glyph whose body is wider (W) is condensed to fit it. The grave
// accent's box is the narrowest; a thinner body gets a box that wide around it.
constexpr int kWidestBody = 37;
constexpr int kNarrowestBox = 5;

// Boxes fixed by hand: the advance of the space, the narrowest and the widest characters and
// a few others are part of the text's timing, so they do not follow the rendering.
struct FixedBox {
    int ch;
    int x;
    int width;
};
constexpr FixedBox kFixedBoxes[] = {
    {32, 14, 13}, {33, 56, 12}, {35, 139, 15}, {38, 5, 30},
    {65, 131, 31}, {77, 128, 37}, {96, 186, 5}, {127, 222, 16},
};

const FixedBox* fixedBoxFor(int ch)
{
    for (const FixedBox& box : kFixedBoxes)
        if (box.ch == ch)
            return &box;
    return nullptr;
}

// FreeType's 0..255 coverage on the nearest of 25 evenly spaced grey levels.
uint8_t quantise(int coverage)
{
    const int level = (coverage * (kGreyLevels - 1) + 127) / 255;
    return static_cast<uint8_t>((level * 255 + (kGreyLevels - 1) / 2) / (kGreyLevels - 1));
}

int floorDiv2(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

struct Bitmap {
    int left = 0;   // pen-relative column of the first bitmap column
    int top = 0;    // rows above the baseline of the first bitmap row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
    int bodyFirst = -1;  // first and last body column, -1 when there is no ink
    int bodyLast = -1;
};

// Renders ch, condensed horizontally by xScale (16.16).
bool renderChar(FT_Face face, int ch, FT_Fixed xScale, Bitmap& out)
{
    out = Bitmap{};
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (index == 0)
        return true;  // the typeface has nothing for it: an empty cell
    FT_Matrix matrix{xScale, 0, 0, 0x10000};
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
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.width; ++c)
            out.coverage[static_cast<size_t>(r) * out.width + c] = bm.buffer[r * bm.pitch + c];
    for (int c = 0; c < out.width; ++c) {
        for (int r = 0; r < out.rows; ++r) {
            if (out.coverage[static_cast<size_t>(r) * out.width + c] >= kBodyCoverage) {
                if (out.bodyFirst < 0)
                    out.bodyFirst = c;
                out.bodyLast = c;
                break;
            }
        }
    }
    return true;
}

// Copies the bitmap with its column `firstColumn` at atlas column `atlasColumn`, clipped to
// the glyph's cell and band so that no ink reaches a neighbour.
void paste(GlyphAtlas& atlas, const Bitmap& bm, int atlasColumn, int band, int cell)
{
    const int bandTop = band * kBandHeight;
    const int top = bandTop + kBaselineRow - bm.top;
    for (int r = 0; r < bm.rows; ++r) {
        const int row = top + r;
        if (row < bandTop || row >= bandTop + kBandHeight)
            continue;
        for (int c = 0; c < bm.width; ++c) {
            const int column = atlasColumn + c;
            if (column < cellLeft(cell) || column > cellRight(cell))
                continue;
            const uint8_t v = quantise(bm.coverage[static_cast<size_t>(r) * bm.width + c]);
            uint8_t& dst = atlas.pixels[static_cast<size_t>(row) * kAtlasWidth + column];
            dst = std::max(dst, v);
        }
    }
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
    if (ok && FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        error = "the font has no size " + std::to_string(kPixelSize);
        ok = false;
    }
    for (int i = 0; ok && i < kGlyphCount; ++i) {
        const int ch = 32 + i;
        const int band = i / kCellsPerBand;
        const int cell = i % kCellsPerBand;
        Bitmap bm;
        FT_Fixed scale = 0x10000;
        ok = renderChar(face, ch, scale, bm);
        // Condense a glyph that is too wide, narrowing the scale until its body fits.
        for (int width = bm.bodyLast - bm.bodyFirst + 1; ok && width > kWidestBody;
             width = bm.bodyLast - bm.bodyFirst + 1) {
            scale = scale * kWidestBody / width - 0x100;
            ok = renderChar(face, ch, scale, bm);
        }
        if (!ok) {
            error = "character " + std::to_string(ch) + " did not render";
            break;
        }
        const int cellWidth = cellRight(cell) - cellLeft(cell) + 1;
        const int bodyWidth = bm.bodyFirst < 0 ? 0 : bm.bodyLast - bm.bodyFirst + 1;
        GlyphBox& box = atlas.boxes[i];
        box.y = band * kBandHeight;
        box.height = kBandHeight;
        if (const FixedBox* fixed = fixedBoxFor(ch)) {
            box.x = fixed->x;
            box.width = fixed->width;
        } else {
            box.width = std::min(std::max(bodyWidth, kNarrowestBox), cellWidth);
            box.x = cellLeft(cell) + (cellWidth - box.width) / 2;
        }
        // The body is centred on the box.
        if (bodyWidth > 0)
            paste(atlas, bm, box.x + floorDiv2(box.width - bodyWidth) - bm.bodyFirst, band, cell);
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
