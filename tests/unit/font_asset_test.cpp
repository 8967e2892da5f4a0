// The built-in font atlas and glyph table: layout, telling records and grey levels.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "data/asset_data.h"
#include "data/font.h"

namespace {

// First and last column of cell k of a band: six cells of 256/6 columns.
int cellFirst(int k) { return (k * 256 + 5) / 6; }
// For example, cell 0 spans columns 0 to 42, cell 1 spans 43 to 85, and cell 5 spans 214 to 255,
// so the six cells tile all 256 columns.
int cellLast(int k) { return ((k + 1) * 256 + 5) / 6 - 1; }

TEST(FontAssets, HaveTheirFixedSizes)
{
    // The atlas is 256 columns by 714 rows, which is 17 bands of 42. The table holds 96 records of
    // 16 bytes, for characters 32 to 127.
    EXPECT_EQ(kabrinoAsset_font_atlas_bin_size, 256u * 714u);
    EXPECT_EQ(kabrinoAsset_glyph_table_bin_size, 96u * 16u);
}

TEST(FontAssets, TellingRecordsHoldExactly)
{
    struct Row {
        int ch, x, y, width;
    };
    const Row rows[] = {
        {32, 14, 0, 13},   {33, 56, 0, 12},   {35, 139, 0, 15},  {38, 5, 42, 30},
        {65, 131, 210, 31}, {77, 128, 294, 37}, {96, 186, 420, 5}, {127, 222, 630, 16},
    };
    for (const Row& row : rows) {
        // Records are indexed by character code minus 32.
        const GlyphRecord& g = builtinGlyphTable()[row.ch - 32];
        EXPECT_EQ(g.x, row.x) << row.ch;
        EXPECT_EQ(g.y, row.y) << row.ch;
        EXPECT_EQ(g.width, row.width) << row.ch;
        EXPECT_EQ(g.height, 42) << row.ch;
    }
}

TEST(FontAssets, EveryBoxLiesInItsCellOfItsBand)
{
    int widest = 0, narrowest = 1000;
    for (int i = 0; i < 96; ++i) {
        const GlyphRecord& g = builtinGlyphTable()[i];
        // Glyph i sits in band i / 6, cell i % 6. For example, 'A' (i = 33) is in band 5 at y 210,
        // cell 3, which spans columns 128 to 170; its box, 131 to 161, fits.
        EXPECT_EQ(g.y, 42 * (i / 6)) << i + 32;
        EXPECT_EQ(g.height, 42) << i + 32;
        EXPECT_GE(g.width, 1) << i + 32;
        EXPECT_GE(g.x, cellFirst(i % 6)) << i + 32;
        EXPECT_LE(g.x + g.width - 1, cellLast(i % 6)) << i + 32;
        widest = std::max(widest, g.width);
        narrowest = std::min(narrowest, g.width);
    }
    EXPECT_EQ(widest, builtinGlyphTable()['M' - 32].width);
    EXPECT_EQ(narrowest, builtinGlyphTable()['`' - 32].width);
}

TEST(FontAssets, NoGlyphHasInkOutsideItsBox)
{
    // The stamp copies only the box: ink beside it in the cell would be a cut stroke.
    const uint8_t* atlas = builtinFontAtlas();
    for (int i = 0; i < 96; ++i) {
        const GlyphRecord& g = builtinGlyphTable()[i];
        int outside = 0;
        for (int r = 0; r < 42; ++r)
            for (int c = cellFirst(i % 6); c <= cellLast(i % 6); ++c)
                outside += (c < g.x || c >= g.x + g.width) && atlas[(g.y + r) * 256 + c] != 0;
        EXPECT_EQ(outside, 0) << "character " << i + 32 << " '" << static_cast<char>(i + 32) << "'";
    }
}

TEST(FontAssets, AtlasHoldsTwentyFiveGreyLevelsAndAnEmptyLastBand)
{
    const uint8_t* atlas = builtinFontAtlas();
    std::set<int> levels;
    for (int i = 0; i < 256 * 714; ++i)
        levels.insert(atlas[i]);
    // There are exactly 25 distinct values, running from 0 up to 255.
    EXPECT_EQ(levels.size(), 25u);
    EXPECT_EQ(*levels.begin(), 0);
    EXPECT_EQ(*levels.rbegin(), 255);
    // Rows 672 to 713 form the seventeenth band, which no glyph uses.
    for (int i = 256 * 672; i < 256 * 714; ++i)
        ASSERT_EQ(atlas[i], 0) << "row " << i / 256;
}

TEST(FontAssets, EveryCharacterOfTheMessageHasInkInItsBox)
{
    // Each letter, digit and mark the text may use shows something when stamped.
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!:_"; *c != '\0'; ++c) {
        const GlyphRecord& g = builtinGlyphTable()[*c - 32];
        int ink = 0;
        for (int r = 0; r < 42; ++r)
            for (int k = 0; k < g.width; ++k)
                ink += builtinFontAtlas()[(g.y + r) * 256 + g.x + k] != 0;
        // More than 20 inked pixels counts as visible.
        EXPECT_GT(ink, 20) << *c;
    }
    // Record 0 is the space, whose whole box must be empty.
    const GlyphRecord& space = builtinGlyphTable()[0];
    for (int r = 0; r < 42; ++r)
        for (int k = 0; k < space.width; ++k)
            EXPECT_EQ(builtinFontAtlas()[(space.y + r) * 256 + space.x + k], 0);
}

}  // namespace
