// The picture the demo's window and the capture tool draw: 1024 x 768, whatever the window
// or the display mode.
#pragma once

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
constexpr float kFrameAspect = static_cast<float>(kFrameWidth) / static_cast<float>(kFrameHeight);
