/*
 * Plays the platform from the test's script and records each call as a string. One mutex guards
 * the call list, the event queue, the ticks, sleeps and sounds, and the box and quit flags. One
 * condition variable wakes whichever side waits: runEventLoop for events or a quit, messageBox for
 * closeMessageBoxes, and waitForOpenBox for a box to open. Each of these waits gives up after ten
 * seconds. The clock moves only through tickAdvance and sleepMs, so time in a test follows the
 * script alone.
 */
#include "scripted_platform.h"

#include <chrono>
#include <condition_variable>

namespace {

void* noProcAddress(const char*)
{
    return nullptr;
}

}  // namespace

void ScriptedPlatform::record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls.push_back(call);
}

std::vector<std::string> ScriptedPlatform::callsSnapshot()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy taken under the lock, for reading while another thread still records.
    return calls;
}

bool ScriptedPlatform::open(std::string& error)
{
    record("open");
    // The error is written only on failure; a successful open leaves it as it was.
    if (!openSucceeds)
        error = "no display";
    return openSucceeds;
}

BoxAnswer ScriptedPlatform::messageBox(const char* text, const char* caption, BoxButtons buttons)
{
    // Recorded before the lock is taken, because record locks the same mutex itself.
    record(std::string("messageBox ") + caption);
    std::unique_lock<std::mutex> lock(mutex_);
    boxes.push_back(std::string(caption) + "|" + text);
    // Once boxes are closed, each later box returns none at once.
    if (boxesClosed_)
        return BoxAnswer::none;
    // Only OK-button reports can be held open; a yes/no question still returns at once.
    if (buttons == BoxButtons::ok && reportsStayOpen) {
        // boxesOpen rises before the wake so waitForOpenBox can see it, and it falls again whether
        // the box was closed or timed out.
        boxesOpen += 1;
        posted_.notify_all();
        // Bounded, so a shell that never closes the box fails the test instead of hanging it.
        if (!posted_.wait_for(lock, std::chrono::seconds(10), [this] { return boxesClosed_; }))
            boxesLeftOpen += 1;
        boxesOpen -= 1;
        return BoxAnswer::none;
    }
    // A yes/no question returns the scripted answer; any other box returns ok.
    return buttons == BoxButtons::yesNo ? answer : BoxAnswer::ok;
}

void ScriptedPlatform::closeMessageBoxes()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back("closeMessageBoxes");
        // The flag stays set, so every box after this one returns none too.
        boxesClosed_ = true;
    }
    posted_.notify_all();
}

void ScriptedPlatform::sendEvent(const PlatformEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events.push_back(event);
    }
    posted_.notify_all();
}

bool ScriptedPlatform::waitForOpenBox()
{
    std::unique_lock<std::mutex> lock(mutex_);
    return posted_.wait_for(lock, std::chrono::seconds(10), [this] { return boxesOpen > 0; });
}

bool ScriptedPlatform::changeDisplayMode(const DisplayModeRequest& mode)
{
    record("changeDisplayMode " + std::to_string(mode.width) + "x" + std::to_string(mode.height));
    // Every request is kept, whether it succeeds or not; only width and height are compared with
    // the changeable modes.
    modeRequests.push_back(mode);
    for (const DisplayModeInfo& m : changeableModes) {
        if (m.width == mode.width && m.height == mode.height)
            return true;
    }
    return false;
}

bool ScriptedPlatform::enumDisplayMode(uint32_t index, DisplayModeInfo& mode)
{
    // An index past the list ends the enumeration, at once when no modes are scripted.
    if (index >= modes.size())
        return false;
    mode = modes[index];
    return true;
}

void ScriptedPlatform::restoreDisplayMode()
{
    record("restoreDisplayMode");
}

bool ScriptedPlatform::desktopSize(int& width, int& height)
{
    width = desktopWidth;
    height = desktopHeight;
    // The sizes are written even when either is 0, but then the call reports that the system
    // cannot say.
    return desktopWidth > 0 && desktopHeight > 0;
}

bool ScriptedPlatform::createWindow(const WindowRequest& request, std::string& error)
{
    record(std::string("createWindow") + (request.fullScreen ? " fullScreen" : "") +
           (request.coverScreen ? " coverScreen" : "") + (request.resizable ? " resizable" : ""));
    // windowFails fails every window, while fullScreenWindowFails fails only full-screen requests,
    // so a later windowed request can still succeed.
    if (windowFails || (request.fullScreen && fullScreenWindowFails)) {
        error = "scripted failure";
        return false;
    }
    windows.push_back(request);
    return true;
}

void ScriptedPlatform::showWindow()
{
    record("showWindow");
}

void ScriptedPlatform::showCursor(bool visible)
{
    record(visible ? "showCursor" : "hideCursor");
    cursorVisible = visible;
}

uint32_t ScriptedPlatform::tickCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Queued ticks come first and leave the clock alone. After that the clock is advanced before
    // it is read: from 1000 with tickAdvance 16 the answers are 1016, 1032 and so on, and with 0
    // the same time repeats.
    if (!ticks.empty()) {
        const uint32_t t = ticks.front();
        ticks.pop_front();
        return t;
    }
    clock += tickAdvance;
    return clock;
}

void ScriptedPlatform::sleepMs(uint32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sleeps.push_back(milliseconds);
    // Sleeping moves the clock, so the next tickCount sees the time slept plus any tickAdvance.
    clock += milliseconds;
}

bool ScriptedPlatform::createEarlyGlContext(int width, int height)
{
    // Recorded only when offered: otherwise the render thread's call would land anywhere
    // among the main thread's.
    if (earlyContext)
        record("createEarlyGlContext " + std::to_string(width) + "x" + std::to_string(height));
    return earlyContext;
}

bool ScriptedPlatform::createGlContext(std::string& error)
{
    record("createGlContext");
    if (glContextFails)
        error = "scripted failure";
    return !glContextFails;
}

void ScriptedPlatform::makeCurrent() {}

void ScriptedPlatform::swapBuffers()
{
    record("swapBuffers");
}

void ScriptedPlatform::setSwapInterval(int interval)
{
    record("setSwapInterval " + std::to_string(interval));
}

void ScriptedPlatform::destroyGlContext()
{
    record("destroyGlContext");
}

GlProcLoader ScriptedPlatform::glProcLoader()
{
    // Every GL name resolves to null through this loader.
    return noProcAddress;
}

bool ScriptedPlatform::runEventLoop()
{
    for (;;) {
        PlatformEvent event;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A posted quit wins over queued events, which then stay unhandled.
            if (quitPosted_)
                return true;
            if (events.empty()) {
                // When the loop is not told to wait, an empty queue ends it as a failure.
                if (!waitForQuitWhenEmpty)
                    return false;
                // Bounded, so a broken shell fails the test instead of hanging it.
                posted_.wait_for(lock, std::chrono::seconds(10), [this] { return quitPosted_ || !events.empty(); });
                if (quitPosted_)
                    return true;
                // A queue that is still empty after the wait means it timed out without a quit,
                // and that is reported as a failure.
                if (events.empty())
                    return false;
            }
            // Events are taken from the front, in the order they were sent. They go to the last
            // created window's handler and are dropped when there is no window or it has no
            // handler.
            event = events.front();
            events.pop_front();
        }
        // Outside the lock: the handler posts the quit.
        if (!windows.empty() && windows.back().onEvent != nullptr)
            windows.back().onEvent(*this, event, windows.back().eventUser);
    }
}

void ScriptedPlatform::postQuit()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back("postQuit");
        // quitPosts counts every post; quitPosted_ stays set, so any later runEventLoop returns
        // true at once.
        quitPosts += 1;
        quitPosted_ = true;
    }
    posted_.notify_all();
}

void ScriptedPlatform::playSound(SoundCue cue)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The call list names the cue and sounds keeps it, both appended in one locked step so their
    // orders agree.
    calls.push_back(std::string("playSound ") + soundCueName(cue));
    sounds.push_back(cue);
}
