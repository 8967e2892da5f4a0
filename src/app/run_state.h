// The flags that the main thread and the render thread share while the demo runs. The shell
// owns one for the whole run and hands it to both threads.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/frame_size.h"

struct RunFlags {
    // Raised once the show is started; the render thread waits for it.
    std::atomic<bool> sceneReady{false};
    // Set when the program is to end; read after each frame.
    std::atomic<bool> quitRequested{false};
    // Projection aspect ratio, fixed by the display set-up before the scene is ready.
    float aspectRatio = kFrameAspect;
    // Where the view follows the window (--fullscreen, --window): its drawable's size, width
    // in the high 16 bits, height in the low ones, set by the display set-up and each resize;
    // the render thread fits the viewport and the aspect to it. 0: the frame's own 1024 x 768
    // viewport at aspectRatio, as the question's answers draw.
    std::atomic<uint32_t> viewSize{0};
};

constexpr uint32_t packViewSize(int width, int height)
{
    return (static_cast<uint32_t>(width) & 0xFFFFu) << 16 | (static_cast<uint32_t>(height) & 0xFFFFu);
}
