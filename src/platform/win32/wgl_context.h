// The window's OpenGL context through WGL: a double-buffered RGBA pixel format with a depth
// buffer on the window's own device context, the context current on the calling thread,
// entry points by name, and the swap interval where the driver offers the extension.
#pragma once

#include <windows.h>

#include <string>

class WglContext {
public:
    // Sets the window's pixel format, creates the context and makes it current on this
    // thread; false with a reason otherwise.
    bool create(HWND window, std::string& error);
    void makeCurrent();
    void swapBuffers();
    void setSwapInterval(int interval);
    // Releases the context from this thread and deletes it.
    void destroy();

    // An entry point by name: wglGetProcAddress, which knows only what came after
    // OpenGL 1.1, then opengl32.dll's own exports.
    static void* procAddress(const char* name);

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};

// The system's text for GetLastError's code, for error messages.
std::string lastErrorText();
