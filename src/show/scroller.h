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

// The text window in height-field columns and rows.
constexpr int kScrollFirstColumn = 10;
constexpr int kScrollEndColumn = 278;  // one past the last column
constexpr int kScrollFirstRow = 43;

extern const char* scrollText;    // the built-in text, NUL-terminated
extern const char* scrollCursor;  // first character not yet scrolled off at the left
extern int32_t scrollX;           // 16.16 fixed point column of that character's left edge
extern int32_t scrollPause;       // remaining pause in milliseconds
extern int32_t bathVariant;       // bath shown, 0 or 1; written only by the "b" code

// The next displayable character at `position`, which moves past it and past a control code
// in front of it.
char nextScrollChar(const char*& position);

// Adds the glyph of ch into the HeightField with its box's left edge at `column`, clipped to
// the text window. Returns the glyph's full width (its advance is width + 1).
int32_t stampGlyph(int32_t column, char ch);

// Stamps the visible text, then (unless paused) moves it by dtMs and acts on the codes that
// reach the window's left edge. The end code raises showEnded and stops at once.
void updateScroller(int32_t dtMs);

// Back to the state at start, with the cursor on the first character of scrollText.
void resetScroller();
