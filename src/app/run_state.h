// The flags that the main thread and the render thread share.
#pragma once

#include <atomic>

// Set by the scene set-up as its last act; the render thread and frameStep wait for it.
extern std::atomic<bool> sceneReady;

// Set by the window procedure when the program is to end; read after each frame.
extern std::atomic<bool> quitRequested;

// Projection aspect ratio, fixed at start-up before the render thread exists.
extern float aspectRatio;
