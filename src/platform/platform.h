// What the shell needs from the system: message boxes, display modes, the one window, the
// cursor, a millisecond clock and sleep, a GL context, and the window messages. Plain C++:
// the build picks one implementation (SDL in sdl_platform.cpp, Win32 in win32/), tests
// script their own.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "show/media.h"

// Window messages, with the numbers the window procedure's table is written in.
constexpr uint32_t kWmNull = 0x0000;
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmPaint = 0x000F;
constexpr uint32_t kWmEraseBackground = 0x0014;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmTimer = 0x0113;
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLeftButtonDown = 0x0201;
constexpr uint32_t kWmLeftButtonUp = 0x0202;
constexpr uint32_t kWmRightButtonDown = 0x0204;
constexpr uint32_t kWmRightButtonUp = 0x0205;
constexpr uint32_t kWmMiddleButtonDown = 0x0207;
constexpr uint32_t kWmMiddleButtonUp = 0x0208;

// Virtual key codes carried by key messages.
constexpr uintptr_t kVkReturn = 0x0D;
constexpr uintptr_t kVkEscape = 0x1B;
constexpr uintptr_t kVkSpace = 0x20;
constexpr uintptr_t kVkF1 = 0x70;
constexpr uintptr_t kVkF2 = 0x71;

// Message box buttons and answers.
constexpr int kMbOk = 0;
constexpr int kMbYesNo = 4;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

struct WindowMessage {
    uint32_t message = kWmNull;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A full-screen mode as asked for: size, bits per pixel and refresh rate.
struct DisplayModeRequest {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t refreshRate = 0;
};

struct DisplayModeInfo {
    uint32_t width = 0;
    uint32_t height = 0;
};

class Platform;

// The window's procedure: a message and its parameters in, the message's result out.
using WindowProcedure = int32_t (*)(Platform& platform, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam);

struct WindowRequest {
    const char* className = "";
    const char* title = "";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;  // in the mode of the last successful changeDisplayMode
    // Called by a system that dispatches messages to windows itself (Win32), for every
    // message of this window, sent or posted.
    WindowProcedure procedure = nullptr;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Connects to the display; false, with a reason, when there is no real one.
    virtual bool open(std::string& error) = 0;

    // Blocks the calling thread until answered; 0 when no box could be shown or it was
    // closed by closeMessageBoxes.
    virtual int messageBox(const char* text, const char* caption, int buttons) = 0;
    // Closes the boxes other threads are waiting in (each answers 0) and answers every later
    // one with 0 at once: once the program is ending nobody is left to read them.
    virtual void closeMessageBoxes() = 0;

    // Switches the primary display to exactly this mode; false when it has no such mode.
    virtual bool changeDisplayMode(const DisplayModeRequest& mode) = 0;
    // The primary display's modes, 0, 1, 2, ...; false past the last one.
    virtual bool enumDisplayMode(uint32_t index, DisplayModeInfo& mode) = 0;
    // Back to the desktop's own mode (harmless when nothing was changed).
    virtual void restoreDisplayMode() = 0;

    virtual bool createWindow(const WindowRequest& request, std::string& error) = 0;
    virtual void showWindow() = 0;
    virtual void showCursor(bool visible) = 0;

    // Monotonic milliseconds, wrapping at 2^32.
    virtual uint32_t tickCount() = 0;
    virtual void sleepMs(uint32_t milliseconds) = 0;

    // The kind of GL context the windows and contexts made from now on carry; false where
    // the system cannot make that kind (only the compatibility one is made everywhere).
    virtual bool setGlContextKind(GlContextKind kind) { return kind == GlContextKind::compatibility; }

    // Called on the render thread, before the window exists: a context of width x height
    // made while the start-up question is open (waits until the question is on the screen,
    // or answered), current on the render thread, so the graphics set-up and a first unseen
    // frame overlap the user's answer. createGlContext later moves it onto the window. False
    // where the system offers no such thing: createGlContext then makes the context itself.
    virtual bool createEarlyGlContext(int width, int height)
    {
        (void)width;
        (void)height;
        return false;
    }
    // Called on the render thread: the context is current on it until destroyed.
    virtual bool createGlContext(std::string& error) = 0;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual void setSwapInterval(int interval) = 0;
    virtual void destroyGlContext() = 0;
    // Entry points of the current context by name (valid on any thread holding it).
    virtual GlProcLoader glProcLoader() = 0;

    // The next window message for the caller to hand to the window procedure: > 0 with a
    // message, 0 once a quit was posted, -1 on error. A system that dispatches messages to
    // the window's own procedure (Win32) does so in here and returns only 0 or -1.
    virtual int getMessage(WindowMessage& message) = 0;
    // What the system does with a message the window procedure leaves to it (Win32's
    // DefWindowProcA); nothing where the platform has already done it, as SDL has.
    virtual intptr_t defaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        (void)message;
        (void)wParam;
        (void)lParam;
        return 0;
    }
    // Ends the message loop after the messages already queued; callable from any thread.
    virtual void postQuitMessage(int exitCode) = 0;

    // The command interpreter that plays the music.
    virtual MediaCommandHandler mediaCommandHandler() = 0;
};
