/*
 * Creates a hidden SDL window on the offscreen video driver and a GL context for it. open() first
 * calls close(), so reopening releases the previous window, context and video subsystem. close()
 * deletes the context, then the window, and quits the video subsystem only when open() started it.
 * Once closed, makeCurrent and swapBuffers do nothing.
 */
#include "common/offscreen_gl.h"

#include <GL/gl.h>
#include <SDL.h>

#include "platform/sdl/sdl_gl_attributes.h"

OffscreenGl::~OffscreenGl()
{
    close();
}

bool OffscreenGl::open(int width, int height, std::string& error, GlContextKind kind)
{
    close();
    // The hint is read when the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem or SDL picks its usual driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    ownsVideo_ = true;

    // GL attributes apply to windows and contexts created afterwards, so they are set first.
    setGlContextAttributes(kind);

    SDL_Window* window = SDL_CreateWindow("kabrino offscreen", 0, 0, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        error = std::string("offscreen window: ") + SDL_GetError();
        // close() also quits the video subsystem started above, so a failed open leaves nothing
        // running.
        close();
        return false;
    }
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("GL context: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = context;
    SDL_GL_MakeCurrent(window, context);
    return true;
}

void OffscreenGl::close()
{
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void OffscreenGl::makeCurrent()
{
    if (context_ != nullptr)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void OffscreenGl::swapBuffers()
{
    if (window_ == nullptr)
        return;
    // An offscreen surface's swap neither shows nor waits for anything. Without a wait the
    // driver's finished frames are never retired, and the process grows by megabytes a frame.
    glFinish();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void* OffscreenGl::procAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}
