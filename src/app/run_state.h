// The flags that the main thread and the render thread share while the demo runs. The shell
// owns one for the whole run and hands it to both threads.
#pragma once

#include <atomic>

#include "render/frame_size.h"

struct RunFlags {
    // Raised once the show is started; the render thread waits for it.
    std::atomic<bool> sceneReady{false};
    // Set when the program is to end; read after each frame.
    std::atomic<bool> quitRequested{false};
    // Projection aspect ratio, fixed by the display set-up before the scene is ready.
    float aspectRatio = kFrameAspect;
};
