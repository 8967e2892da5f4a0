// How the demo is shown: after the start-up question (the default), full screen at the
// desktop's own size without a mode change, or in a window of a given size; the last two
// fit the view to the picture's shape.
#pragma once

#include <cstdint>

#include "render/frame_size.h"

struct DisplayChoice {
    enum class Kind : uint8_t { ask, fullScreen, window };
    Kind kind = Kind::ask;
    int width = kFrameWidth;  // the window's size (Kind::window)
    int height = kFrameHeight;
};

// The largest side a window may be asked for; the screen usually refuses less.
constexpr int kLargestWindowSide = 16384;
