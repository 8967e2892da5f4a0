// The scroll text, pressed into the height field as a relief; its control codes pause it,
// switch the bath and end the show.
#pragma once

#include <cstdint>

// One glyph's box in the font atlas; the text advances by width + 1 columns a character.
struct GlyphRecord {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(GlyphRecord) == 16);

extern const char* scrollText;    // the built-in text, NUL-terminated
extern const char* scrollCursor;  // first character not yet scrolled off at the left
extern int32_t scrollX;           // 16.16 fixed point column of that character's left edge
extern int32_t scrollPause;       // remaining pause in milliseconds
extern int32_t bathVariant;       // bath shown, 0 or 1; written only by the "b" code

// Moves the text by dtMs, acts on codes that reach the left edge and stamps the visible glyphs.
void updateScroller(int32_t dtMs);

// Back to the state at start.
void resetScroller();
