#include "show/scroller.h"

#include "util/numeric.h"
#include "water/grid.h"

namespace {

constexpr int32_t kFixedOne = 65536;
constexpr int32_t kStepPerMs = 8192;  // 0.125 column a millisecond in 16.16
constexpr int32_t kLongestMoveMs = 100000;  // 12,500 columns: far inside 16.16's range

// A character without a glyph counts as an empty glyph of width 0.
int32_t glyphWidth(char ch)
{
    const GlyphRecord* glyph = glyphFor(ch);
    return glyph != nullptr ? glyph->width : 0;
}

// The column of a 16.16 value, rounded towards minus infinity.
int32_t columnOf(int32_t fixed) { return fixed >> 16; }

// Acts on the code whose number sign is at the cursor and moves the cursor past it.
// Returns false when the code ends the show.
bool applyCode(ScrollerState& s, ScrollEvents& events)
{
    const char letter = s.scrollCursor[1];
    const int32_t digit = letter != '\0' ? s.scrollCursor[2] - '0' : 0;
    switch (letter) {
    case 'p':
        s.scrollPause = digit * 1000;
        break;
    case 'b':
        // The bath variant indexes the meshes: only the two baths there are.
        if (digit == 0 || digit == 1)
            events.bathVariant = digit;
        break;
    case 'x':
        return false;
    default:
        break;  // an unknown letter is passed over
    }
    const char* closing = letter != '\0' ? findChar(s.scrollCursor + 1, '#') : nullptr;
    s.scrollCursor = closing != nullptr ? closing + 1 : s.scrollText;
    if (*s.scrollCursor == '\0')
        s.scrollCursor = s.scrollText;
    return true;
}

// Drops every character that has left the window at the left, acting on the codes behind
// them. Returns false when the end code was reached.
bool dropCharacters(ScrollerState& s, ScrollEvents& events)
{
    int32_t c = columnOf(s.scrollX);
    while (c < 0) {
        const int32_t w = glyphWidth(*s.scrollCursor);
        if (kScrollFirstColumn - c < w)
            return true;  // its last column still reaches into the window
        s.scrollX += (w + 1) * kFixedOne;
        c = columnOf(s.scrollX);
        ++s.scrollCursor;
        if (*s.scrollCursor == '\0') {
            s.scrollCursor = s.scrollText;
        } else if (*s.scrollCursor == '#') {
            if (!applyCode(s, events))
                return false;
        }
    }
    return true;
}

}  // namespace

char nextScrollChar(const char*& position)
{
    char c = *position++;
    if (c != '#')
        return c;
    while (*position != '\0' && *position++ != '#') {
    }
    return *position != '\0' ? *position++ : '\0';
}

int32_t stampGlyph(float* heights, int32_t column, char ch)
{
    const GlyphRecord* glyph = glyphFor(ch);
    if (glyph == nullptr)
        return 0;
    const GlyphRecord& g = *glyph;
    int32_t sx = g.x;
    int32_t n = g.width;
    int32_t dx = column;
    if (column < kScrollFirstColumn) {
        sx += kScrollFirstColumn - column;
        n -= kScrollFirstColumn - column;
        dx = kScrollFirstColumn;
    } else if (column + g.width >= kScrollEndColumn) {
        n = kScrollEndColumn - column;
    }
    if (n > 0) {
        const uint8_t* atlas = builtinFontAtlas();
        for (int32_t r = 0; r < kGlyphRows; ++r) {
            const uint8_t* source = atlas + (g.y + r) * kFontAtlasWidth + sx;
            float* target = heights + gridIndex(dx, kScrollFirstRow + r);
            for (int32_t k = 0; k < n; ++k) {
                const uint8_t v = source[k];
                if (v == 0)
                    continue;
                const float ink = 4.0f - (static_cast<float>(255 - v) * 0.003921569f) * 4.0f;
                target[k] = target[k] + ink;
            }
        }
    }
    return g.width;
}

ScrollEvents updateScroller(ScrollerState& scroller, float* heights, int32_t dtMs)
{
    // The text is stamped first, so a paused frame still shows it.
    const char* position = scroller.scrollCursor;
    for (int32_t c = columnOf(scroller.scrollX); c < kScrollEndColumn;) {
        if (*position == '\0')
            position = scroller.scrollText;  // a text without an end code goes on from its start
        const char ch = nextScrollChar(position);
        c = c + stampGlyph(heights, c, ch) + 1;
    }

    // A frame of minutes (a suspended machine, a debugger) moves the text in pieces, so its
    // 16.16 column cannot overflow; any frame the show normally sees is one piece.
    ScrollEvents events;
    int32_t left = dtMs;
    do {
        const int32_t piece = left < kLongestMoveMs ? left : kLongestMoveMs;
        left -= piece;
        scroller.scrollPause -= piece;
        if (scroller.scrollPause > 0)
            continue;
        scroller.scrollPause = 0;  // what is left of the piece after the pause is not kept: the text moves by all of it
        scroller.scrollX -= piece * kStepPerMs;
        events.ended = !dropCharacters(scroller, events);
    } while (left > 0 && !events.ended);
    return events;
}
