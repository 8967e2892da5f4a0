// Where each character's box lies in its cell and how wide it is: the stamped columns and the
// text's advance.
#pragma once

constexpr int kGlyphBoxCount = 96;  // characters 32..127

struct GlyphColumns {
    int x;      // first atlas column of the box
    int width;  // columns stamped; the text advances by width + 1
};

extern const GlyphColumns kGlyphColumns[kGlyphBoxCount];
