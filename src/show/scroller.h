// The scroll text, pressed into the height field as a relief; its control codes pause it,
// switch the bath and end the show.
#pragma once

#include <cstdint>

#include "data/font.h"

// The text window in height-field columns and rows.
constexpr int kScrollFirstColumn = 10;
constexpr int kScrollEndColumn = 278;  // one past the last column
constexpr int kScrollFirstRow = 43;

struct ScrollerState {
    const char* scrollText = builtinScrollText();  // NUL-terminated
    const char* scrollCursor = scrollText;  // first character not yet scrolled off at the left
    int32_t scrollX = kScrollFirstColumn << 16;  // 16.16 fixed point column of that character's left edge
    int32_t scrollPause = 0;                     // remaining pause in milliseconds
};

// What a scroller step brought about, for the frame step to act on.
struct ScrollEvents {
    bool ended = false;  // the end code reached the window's left edge
    int32_t bathVariant = -1;  // the bath the last "b" code acted on asks for, 0 or 1; -1 for none
};

// The next displayable character at `position`, which moves past it and past a control code
// in front of it (an unclosed code ends at the text's NUL).
char nextScrollChar(const char*& position);

// Adds the glyph of ch into `heights` with its box's left edge at `column`, clipped to the
// text window. Returns the glyph's full width (its advance is width + 1); a character
// without a glyph stamps nothing and has width 0.
int32_t stampGlyph(float* heights, int32_t column, char ch);

// Stamps the visible text into `heights`, then (unless paused) moves it by dtMs and acts on
// the codes that reach the window's left edge. The end code stops it at once. A character
// without a glyph counts as an empty glyph of width 0; a "b" code for a bath other than 0
// or 1 is passed over.
ScrollEvents updateScroller(ScrollerState& scroller, float* heights, int32_t dtMs);
