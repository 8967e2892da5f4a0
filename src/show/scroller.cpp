#include "show/scroller.h"

#include "app/run_state.h"
#include "scene/asset_data.h"
#include "show/font.h"
#include "util/numeric.h"
#include "water/grid.h"

const char* scrollText = reinterpret_cast<const char*>(kabrinoAsset_scroll_text_txt);
const char* scrollCursor = scrollText;
int32_t scrollX = kScrollFirstColumn << 16;
int32_t scrollPause = 0;
int32_t bathVariant = 0;

namespace {

constexpr int32_t kFixedOne = 65536;
constexpr int32_t kStepPerMs = 8192;  // 0.125 column a millisecond in 16.16

const GlyphRecord& glyphOf(char ch)
{
    return builtinGlyphTable()[static_cast<unsigned char>(ch) - kFirstGlyphChar];
}

// The column of a 16.16 value, rounded towards minus infinity.
int32_t columnOf(int32_t fixed) { return fixed >> 16; }

// Acts on the code whose number sign is at scrollCursor and moves the cursor past it.
// Returns false when the code ends the show.
bool applyCode()
{
    const char letter = scrollCursor[1];
    const int32_t digit = scrollCursor[2] - '0';
    switch (letter) {
    case 'p':
        scrollPause = digit * 1000;
        break;
    case 'b':
        bathVariant = digit;
        break;
    case 'x':
        showEnded.store(true);
        return false;
    default:
        break;  // an unknown letter is passed over
    }
    scrollCursor = findChar(scrollCursor + 1, '#') + 1;
    if (*scrollCursor == '\0')
        scrollCursor = scrollText;
    return true;
}

// Drops every character that has left the window at the left, acting on the codes behind them.
void dropCharacters()
{
    int32_t c = columnOf(scrollX);
    while (c < 0) {
        const int32_t w = glyphOf(*scrollCursor).width;
        if (kScrollFirstColumn - c < w)
            return;  // its last column still reaches into the window
        scrollX += (w + 1) * kFixedOne;
        c = columnOf(scrollX);
        ++scrollCursor;
        if (*scrollCursor == '\0') {
            scrollCursor = scrollText;
        } else if (*scrollCursor == '#') {
            if (!applyCode())
                return;
        }
    }
}

}  // namespace

char nextScrollChar(const char*& position)
{
    char c = *position++;
    if (c != '#')
        return c;
    while (*position++ != '#') {
    }
    return *position++;
}

int32_t stampGlyph(int32_t column, char ch)
{
    const GlyphRecord& g = glyphOf(ch);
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
            float* target = HeightField + gridIndex(dx, kScrollFirstRow + r);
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

void updateScroller(int32_t dtMs)
{
    // The text is stamped first, so a paused frame still shows it.
    const char* position = scrollCursor;
    for (int32_t c = columnOf(scrollX); c < kScrollEndColumn;) {
        if (*position == '\0')
            position = scrollText;  // a text without an end code goes on from its start
        const char ch = nextScrollChar(position);
        c = c + stampGlyph(c, ch) + 1;
    }

    scrollPause -= dtMs;
    if (scrollPause > 0)
        return;
    scrollPause = 0;  // what is left of dtMs after the pause is not kept: the text moves by all of it

    scrollX -= dtMs * kStepPerMs;
    dropCharacters();
}

void resetScroller()
{
    scrollCursor = scrollText;
    scrollX = kScrollFirstColumn << 16;
    scrollPause = 0;
    bathVariant = 0;
}
