#include "platform/platform_backend.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <SDL.h>
#include "platform/sdl/box_process.h"
#include "platform/sdl/display_lost.h"
#include "platform/sdl/sound_player.h"
#include "platform/sdl/message_boxes.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/sdl_gl_attributes.h"

namespace {

InputKey inputKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE: return InputKey::escape;
    case SDLK_F2: return InputKey::f2;
    default: return InputKey::other;
    }
}

// The event an SDL event stands for; false for events of no interest.
bool translate(const SDL_Event& event, PlatformEvent& out)
{
    out = PlatformEvent{};
    switch (event.type) {
    case SDL_QUIT:
        out.kind = EventKind::windowClosed;
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            out.kind = EventKind::windowClosed;
            return true;
        }
        return false;
    case SDL_KEYDOWN:
        out.kind = EventKind::keyDown;
        out.key = inputKey(event.key.keysym.sym);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT &&
            event.button.button != SDL_BUTTON_MIDDLE)
            return false;
        out.kind = EventKind::buttonDown;
        out.button = event.button.button == SDL_BUTTON_LEFT    ? MouseButton::left
                     : event.button.button == SDL_BUTTON_RIGHT ? MouseButton::right
                                                               : MouseButton::middle;
        return true;
    default:
        return false;
    }
}

void* procAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

bool environmentNames(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

constexpr const char* kNoDisplay = "no display to show the demo on: start it in an X11 or Wayland session "
                                   "(is DISPLAY or WAYLAND_DISPLAY set?)";

// The window's class, as the Win32 backend registers it.
constexpr const char* kWindowClassName = "KABRINO";

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override { close(); }

    bool open(std::string& error) override
    {
        // The window class name, as X11 sees it when the window is made (a user's own choice
        // is kept). Set here, while the program has one thread: the render thread's driver
        // reads the environment, and changing it under a reader can crash it.
        setenv("SDL_VIDEO_X11_WMCLASS", kWindowClassName, 0);
        // Said before SDL probes its drivers, whose own complaints (libwayland's about
        // XDG_RUNTIME_DIR) would otherwise come first; a driver named by the user is tried.
        if (!environmentNames("DISPLAY") && !environmentNames("WAYLAND_DISPLAY") &&
            !environmentNames("SDL_VIDEODRIVER")) {
            error = kNoDisplay;
            return false;
        }
        endWhenDisplayGoes();
        // The start-up question's process loads while SDL starts.
        boxes_.startSpare();
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // A click that reaches the window with (or right after) its focus counts as any other:
        // SDL would drop a click read within 10 ms of the focus event, which is every click
        // queued while the window comes up and the message loop has not started yet.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display to show the demo on (") + SDL_GetError() + ")";
            return false;
        }
        initialised_ = true;
        // Without a display SDL quietly settles for a driver that shows nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
            std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0) {
            error = kNoDisplay;
            close();
            return false;
        }
        quitEvent_ = SDL_RegisterEvents(1);
        watchQuitSignals();
        return true;
    }

    BoxAnswer messageBox(const char* text, const char* caption, BoxButtons buttons) override
    {
        return boxes_.show(text, caption, buttons);
    }

    void closeMessageBoxes() override { boxes_.closeAll(); }

    bool changeDisplayMode(const DisplayModeRequest& request) override
    {
        // Only a mode the display really has; SDL would otherwise settle for the nearest.
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0)
                continue;
            const bool size = static_cast<uint32_t>(mode.w) == request.width &&
                              static_cast<uint32_t>(mode.h) == request.height;
            const bool depth = SDL_BYTESPERPIXEL(mode.format) * 8u == request.bitsPerPixel;
            const bool rate = mode.refresh_rate == 0 ||
                              static_cast<uint32_t>(mode.refresh_rate) == request.refreshRate;
            if (size && depth && rate) {
                fullScreenMode_ = mode;
                haveFullScreenMode_ = true;
                return true;
            }
        }
        return false;
    }

    bool enumDisplayMode(uint32_t index, DisplayModeInfo& info) override
    {
        SDL_DisplayMode mode;
        if (index > 0x7FFFFFFFu || SDL_GetDisplayMode(0, static_cast<int>(index), &mode) != 0)
            return false;
        info.width = static_cast<uint32_t>(mode.w);
        info.height = static_cast<uint32_t>(mode.h);
        return true;
    }

    void restoreDisplayMode() override
    {
        // Only a mode of our own; the desktop's full screen changed nothing.
        if (window_ != nullptr &&
            (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(window_, 0);
        haveFullScreenMode_ = false;
    }

    bool desktopSize(int& width, int& height) override
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            return false;
        width = mode.w;
        height = mode.h;
        return true;
    }

    bool createWindow(const WindowRequest& request, std::string& error) override
    {
        const std::lock_guard<std::mutex> lock(windowMutex_);
        destroyWindow();
        onEvent_ = request.onEvent;
        eventUser_ = request.eventUser;
        setGlContextAttributes(glContextKind_);
        const bool fullScreen = request.fullScreen && haveFullScreenMode_;
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                       (fullScreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        int x = request.x;
        int y = request.y;
        const bool fitted = request.coverScreen || request.resizable;
        if (request.coverScreen) {
            // The desktop's own full screen: a window over the display, no mode change.
            flags = SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(0, &bounds) == 0) {
                x = bounds.x;
                y = bounds.y;
            }
        } else if (request.resizable) {
            flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        }
        window_ = SDL_CreateWindow(request.title, x, y, request.width, request.height, flags);
        if (window_ == nullptr) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        // Where the display scales windows, the picture has more pixels than the window's size.
        if (fitted)
            tellDrawableSize(request.width, request.height);
        if (fullScreen) {
            if (SDL_SetWindowDisplayMode(window_, &fullScreenMode_) != 0 ||
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
                error = std::string("no full-screen mode: ") + SDL_GetError();
                destroyWindow();
                return false;
            }
            SDL_ShowWindow(window_);
        }
        return true;
    }

    void showWindow() override
    {
        if (window_ == nullptr)
            return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }

    void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    uint32_t tickCount() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    void sleepMs(uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    bool setGlContextKind(GlContextKind kind) override
    {
        glContextKind_ = kind;
        return true;
    }

    bool createEarlyGlContext(int width, int height) override
    {
        boxes_.waitForQuestion();
        const std::lock_guard<std::mutex> lock(windowMutex_);
        // A hidden window of the frame's size, untitled, that only carries the context until
        // the real window is there; both are made with the same attributes, so the context
        // fits either.
        setGlContextAttributes(glContextKind_);
        stagingWindow_ = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (stagingWindow_ == nullptr)
            return false;
        context_ = SDL_GL_CreateContext(stagingWindow_);
        if (context_ == nullptr)
            return false;
        if (SDL_GL_MakeCurrent(stagingWindow_, context_) != 0) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
            return false;
        }
        return true;
    }

    bool createGlContext(std::string& error) override
    {
        const std::lock_guard<std::mutex> lock(windowMutex_);
        if (window_ == nullptr) {
            error = "there is no window";
            return false;
        }
        if (context_ != nullptr) {
            // Made early: it moves onto the window, set up as it is.
            if (SDL_GL_MakeCurrent(window_, context_) != 0) {
                error = SDL_GetError();
                return false;
            }
            return true;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        return true;
    }

    void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void swapBuffers() override { SDL_GL_SwapWindow(window_); }
    // Where the driver cannot sync to the display, its default stays.
    void setSwapInterval(int interval) override { SDL_GL_SetSwapInterval(interval); }

    void destroyGlContext() override
    {
        if (context_ == nullptr)
            return;
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }

    GlProcLoader glProcLoader() override { return procAddress; }

    bool runEventLoop() override
    {
        for (;;) {
            if (quitPosted_.load())
                return true;
            SDL_Event event;
            // The timeout only guards against a lost wake-up event.
            if (SDL_WaitEventTimeout(&event, 100) == 0)
                continue;
            if (event.type == quitEvent_)
                continue;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                tellDrawableSize(0, 0);
                continue;
            }
            PlatformEvent said;
            if (translate(event, said) && onEvent_ != nullptr)
                onEvent_(*this, said, eventUser_);
        }
    }

    void postQuit() override
    {
        quitPosted_.store(true);
        SDL_Event event;
        SDL_zero(event);
        event.type = quitEvent_;
        SDL_PushEvent(&event);
    }

    void playSound(SoundCue cue) override { playShowSound(cue); }

private:
    // The window's drawable size, as an event, unless it is `knownWidth` x `knownHeight`.
    void tellDrawableSize(int knownWidth, int knownHeight)
    {
        PlatformEvent resized;
        resized.kind = EventKind::windowResized;
        SDL_GL_GetDrawableSize(window_, &resized.width, &resized.height);
        if ((resized.width != knownWidth || resized.height != knownHeight) && onEvent_ != nullptr)
            onEvent_(*this, resized, eventUser_);
    }

    void destroyWindow()
    {
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    void close()
    {
        shutDownSoundPlayer();
        boxes_.endSpare();
        if (!initialised_)
            return;
        restoreDisplayMode();
        destroyWindow();
        // Only now: while the message loop runs, SDL's list of windows is the main thread's.
        if (stagingWindow_ != nullptr)
            SDL_DestroyWindow(stagingWindow_);
        stagingWindow_ = nullptr;
        SDL_ShowCursor(SDL_ENABLE);
        unwatchQuitSignals();
        SDL_Quit();
        initialised_ = false;
    }

    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Window* stagingWindow_ = nullptr;  // carries an early context until the window exists
    std::mutex windowMutex_;               // window and context creation on two threads
    SDL_GLContext context_ = nullptr;
    EventHandler onEvent_ = nullptr;
    void* eventUser_ = nullptr;
    GlContextKind glContextKind_ = GlContextKind::compatibility;
    SDL_DisplayMode fullScreenMode_{};
    bool haveFullScreenMode_ = false;
    Uint32 quitEvent_ = 0;
    std::atomic<bool> quitPosted_{false};
    MessageBoxes boxes_;
};

}  // namespace

std::unique_ptr<Platform> createPlatform()
{
    // This program's file also serves as the process that shows a message box.
    runBoxProcessIfAsked();
    return std::make_unique<SdlPlatform>();
}
