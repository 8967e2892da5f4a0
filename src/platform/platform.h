// What the shell needs from the system: message boxes, display modes, the one window, the
// cursor, a millisecond clock and sleep, a GL context, and the window's events. Plain C++:
// the build picks one backend's folder (sdl/ or win32/; the page in web/ runs the browser's
// loop instead of this seam), tests script their own.
#pragma once

#include <cstdint>
#include <string>

#include "render/gl_loader.h"
#include "show/sound_cue.h"

// What the window tells the program, in the program's own words: each backend turns its
// system's events into these, and the shell decides what they mean.
enum class EventKind : uint8_t {
    windowClosed,  // closed by the user or the system: the window's end
    keyDown,
    buttonDown,    // a mouse button pressed over the window
    windowResized, // the window's drawable now has width x height pixels
};
enum class InputKey : uint8_t { escape, f2, other };
enum class MouseButton : uint8_t { left, right, middle };

struct PlatformEvent {
    EventKind kind = EventKind::keyDown;
    InputKey key = InputKey::other;          // keyDown only
    MouseButton button = MouseButton::left;  // buttonDown only
    int width = 0;                           // windowResized only
    int height = 0;
};

// Message boxes: which buttons, and which was pressed (none: no box could be shown, or it
// was closed by closeMessageBoxes).
enum class BoxButtons : uint8_t { ok, yesNo };
enum class BoxAnswer : uint8_t { none, ok, yes, no };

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

// Where the window's events go, on the thread that runs the event loop.
using EventHandler = void (*)(Platform& platform, const PlatformEvent& event, void* user);

struct WindowRequest {
    const char* title = "";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;  // in the mode of the last successful changeDisplayMode
    // Over the whole primary display in the desktop's own mode, borderless, with no mode
    // change (x, y, width and height are the desktop's); its size may come as windowResized.
    bool coverScreen = false;
    // Framed, and the user may resize it: each new size comes as windowResized.
    bool resizable = false;
    // Every event of this window, whether the system sends it while the window is made or
    // the event loop takes it from the queue.
    EventHandler onEvent = nullptr;
    void* eventUser = nullptr;  // handed to onEvent with every event
};

class Platform {
public:
    virtual ~Platform() = default;

    // Connects to the display; false, with a reason, when there is no real one.
    virtual bool open(std::string& error) = 0;

    // Blocks the calling thread until answered; none when no box could be shown or it was
    // closed by closeMessageBoxes.
    virtual BoxAnswer messageBox(const char* text, const char* caption, BoxButtons buttons) = 0;
    // Closes the boxes other threads are waiting in (each answers none) and answers every
    // later one with none at once: once the program is ending nobody is left to read them.
    virtual void closeMessageBoxes() = 0;

    // Switches the primary display to exactly this mode; false when it has no such mode.
    virtual bool changeDisplayMode(const DisplayModeRequest& mode) = 0;
    // The primary display's modes, 0, 1, 2, ...; false past the last one.
    virtual bool enumDisplayMode(uint32_t index, DisplayModeInfo& mode) = 0;
    // Back to the desktop's own mode (harmless when nothing was changed).
    virtual void restoreDisplayMode() = 0;
    // The primary display's size in its desktop mode, in pixels; false where the system cannot
    // say. The Windows backend reads it as a program aware of the display's scaling, and stays so.
    virtual bool desktopSize(int& width, int& height)
    {
        (void)width;
        (void)height;
        return false;
    }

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

    // Hands the window's events to its onEvent until a quit is posted (then true) or the
    // system's event loop fails (then false). On the thread that made the window.
    virtual bool runEventLoop() = 0;
    // Ends the event loop after the events already queued; callable from any thread.
    virtual void postQuit() = 0;

    // Starts what the cue asks to be heard; never waits for the file or the sound device.
    virtual void playSound(SoundCue cue) = 0;
};
