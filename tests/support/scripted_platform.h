// A platform whose answers a test sets up beforehand and whose calls it reads back: the
// question's answer, the display's modes and which changes succeed, a clock that moves
// only when slept on or told to, and a queue of window events.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

class ScriptedPlatform : public Platform {
public:
    // --- the script ---
    bool openSucceeds = true;
    BoxAnswer answer = BoxAnswer::no;            // what every question returns
    std::vector<DisplayModeInfo> modes;          // the display's modes, in order
    std::vector<DisplayModeInfo> changeableModes;  // sizes a mode change succeeds for
    int desktopWidth = 0;   // the desktop's size; 0: the system cannot say
    int desktopHeight = 0;
    bool windowFails = false;
    bool fullScreenWindowFails = false;
    bool glContextFails = false;
    bool earlyContext = false;   // createEarlyGlContext succeeds (and is recorded)
    std::deque<uint32_t> ticks;  // tickCount answers first these, then the clock
    uint32_t clock = 1000;
    uint32_t tickAdvance = 0;    // added to the clock on every tickCount
    std::deque<PlatformEvent> events;
    // When the event queue runs dry: wait for a posted quit (the render thread ends the
    // show), or fail like a broken event loop.
    bool waitForQuitWhenEmpty = true;
    // An OK box (a report) stays open until closeMessageBoxes, as if nobody answered it.
    bool reportsStayOpen = false;

    // --- what happened, in order ---
    std::vector<std::string> calls;
    std::vector<DisplayModeRequest> modeRequests;
    std::vector<WindowRequest> windows;
    std::vector<std::string> boxes;  // "caption|text"
    std::vector<uint32_t> sleeps;
    int quitPosts = 0;
    int boxesOpen = 0;       // shown and not yet answered or closed
    int boxesLeftOpen = 0;   // never closed: gave up waiting after a while
    bool cursorVisible = true;

    void record(const std::string& call);
    std::vector<std::string> callsSnapshot();
    // From another thread while the program runs: queue a window event.
    void sendEvent(const PlatformEvent& event);
    // Waits (boundedly) until a message box is open; false when none opened.
    bool waitForOpenBox();

    bool open(std::string& error) override;
    BoxAnswer messageBox(const char* text, const char* caption, BoxButtons buttons) override;
    void closeMessageBoxes() override;
    bool changeDisplayMode(const DisplayModeRequest& mode) override;
    bool enumDisplayMode(uint32_t index, DisplayModeInfo& mode) override;
    void restoreDisplayMode() override;
    bool desktopSize(int& width, int& height) override;
    bool createWindow(const WindowRequest& request, std::string& error) override;
    void showWindow() override;
    void showCursor(bool visible) override;
    uint32_t tickCount() override;
    void sleepMs(uint32_t milliseconds) override;
    bool createEarlyGlContext(int width, int height) override;
    bool createGlContext(std::string& error) override;
    void makeCurrent() override;
    void swapBuffers() override;
    void setSwapInterval(int interval) override;
    void destroyGlContext() override;
    GlProcLoader glProcLoader() override;
    bool runEventLoop() override;
    void postQuit() override;
    void playSound(SoundCue cue) override;

    // The cues asked to be heard, in order.
    std::vector<SoundCue> sounds;

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    bool quitPosted_ = false;
    bool boxesClosed_ = false;
};
