// A GL context with no visible window (SDL's offscreen driver, Mesa through EGL), for the
// GL tests, the asset previews and the capture tool. Draws into an RGBA back buffer with
// a depth buffer, double-buffered like the demo's window.
#pragma once

#include <string>

#include "render/gl_loader.h"

class OffscreenGl {
public:
    OffscreenGl() = default;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    ~OffscreenGl();

    // Opens the context and makes it current on this thread; false with a reason otherwise.
    bool open(int width, int height, std::string& error,
              GlContextKind kind = GlContextKind::compatibility);
    void close();
    bool isOpen() const { return context_ != nullptr; }

    // Makes this context current on this thread again (after another one was).
    void makeCurrent();
    void swapBuffers();
    static void* procAddress(const char* name);

private:
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool ownsVideo_ = false;
};
