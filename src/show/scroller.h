// The scroll text, pressed into the height field as a relief; its control codes pause it,
// switch the bath and end the show.
#pragma once

#include <cstdint>

extern int32_t bathVariant;  // bath shown, 0 or 1; written only by the "b" code

// Moves the text by dtMs, acts on codes that reach the left edge and stamps the visible glyphs.
void updateScroller(int32_t dtMs);

// Back to the state at start.
void resetScroller();
