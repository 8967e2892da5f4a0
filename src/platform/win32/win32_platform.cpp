// The platform on Windows: USER for the window, its messages, display modes, message boxes
// and the cursor; WGL for the GL context; WinMM for the clock, the timer period and sound.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/platform_backend.h"
#include "platform/sound_channel.h"
#include "platform/win32/mci_media.h"
#include "platform/win32/window_messages.h"
#include "platform/win32/wgl_context.h"

namespace {

// How long a quit waits for the boxes still open to take their close.
constexpr DWORD kBoxCloseWaitMs = 2000;
// Wakes the main thread's message loop for a quit from another thread.
constexpr UINT kQuitFromOtherThread = WM_APP + 1;

class Win32Platform final : public Platform {
public:
    ~Win32Platform() override { close(); }

    bool open(std::string& error) override
    {
        instance_ = GetModuleHandleA(nullptr);
        mainThread_ = GetCurrentThreadId();
        WNDCLASSA windowClass{};
        // Its own device context: the render thread keeps one for the window's whole life.
        windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = instance_;
        windowClass.lpszClassName = kClassName;
        if (RegisterClassA(&windowClass) == 0) {
            error = "no window class: " + lastErrorText();
            return false;
        }
        classRegistered_ = true;
        timeBeginPeriod(1);
        timerPeriodSet_ = true;
        return true;
    }

    BoxAnswer messageBox(const char* text, const char* caption, BoxButtons buttons) override
    {
        if (boxesClosed_.load())
            return BoxAnswer::none;
        const size_t slot = enterBox(GetCurrentThreadId());
        const int answer = MessageBoxA(nullptr, text, caption, buttons == BoxButtons::yesNo ? MB_YESNO : MB_OK);
        leaveBox(slot);
        if (boxesClosed_.load())
            return BoxAnswer::none;
        switch (answer) {
        case IDYES: return BoxAnswer::yes;
        case IDNO: return BoxAnswer::no;
        case IDOK: return BoxAnswer::ok;
        default: return BoxAnswer::none;
        }
    }

    // A box is a dialog of the thread that waits in it: closing it ends that thread's wait.
    // The box may appear a moment after the flag is set, so the close is repeated until every
    // thread has left its box.
    void closeMessageBoxes() override
    {
        boxesClosed_.store(true);
        const DWORD start = GetTickCount();
        for (;;) {
            bool anyOpen = false;
            {
                const std::lock_guard<std::mutex> lock(boxThreadsMutex_);
                for (DWORD thread : boxThreads_) {
                    if (thread == 0)
                        continue;
                    anyOpen = true;
                    EnumThreadWindows(thread, closeDialog, 0);
                }
            }
            if (!anyOpen || GetTickCount() - start >= kBoxCloseWaitMs)
                return;
            Sleep(10);
        }
    }

    bool changeDisplayMode(const DisplayModeRequest& request) override
    {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmPelsWidth = request.width;
        mode.dmPelsHeight = request.height;
        mode.dmBitsPerPel = request.bitsPerPixel;
        mode.dmDisplayFrequency = request.refreshRate;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
        const bool changed = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
        modeChanged_ = modeChanged_ || changed;
        return changed;
    }

    bool enumDisplayMode(uint32_t index, DisplayModeInfo& info) override
    {
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsA(nullptr, index, &mode))
            return false;
        info.width = mode.dmPelsWidth;
        info.height = mode.dmPelsHeight;
        return true;
    }

    // Back to the mode stored in the system, once a change was made: a start that changed
    // nothing (the window, the desktop's full screen) asks nothing of the display.
    void restoreDisplayMode() override
    {
        if (!modeChanged_)
            return;
        ChangeDisplaySettingsA(nullptr, 0);
        modeChanged_ = false;
    }

    bool desktopSize(int& width, int& height) override
    {
        // The display's own pixels rather than a scaled desktop's: the picture is drawn at the
        // panel's size instead of being enlarged by the system. Looked up, as older systems
        // lack it.
        using SetAware = BOOL(WINAPI*)();
        if (const HMODULE user = GetModuleHandleA("user32.dll"); user != nullptr) {
            if (const auto setAware = reinterpret_cast<SetAware>(
                    reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware")));
                setAware != nullptr)
                setAware();
        }
        RECT monitor;
        if (!primaryMonitor(monitor))
            return false;
        width = monitor.right - monitor.left;
        height = monitor.bottom - monitor.top;
        return width > 0 && height > 0;
    }

    bool createWindow(const WindowRequest& request, std::string& error) override
    {
        destroyWindow();
        onEvent_ = request.onEvent;
        eventUser_ = request.eventUser;
        DWORD style = kStyle;
        DWORD extendedStyle = kExtendedStyle;
        int x = request.x;
        int y = request.y;
        RECT rect{0, 0, request.width, request.height};
        if (request.coverScreen) {
            // The desktop's full screen: a borderless window over the whole monitor, in its mode.
            RECT monitor;
            if (primaryMonitor(monitor)) {
                rect = RECT{0, 0, monitor.right - monitor.left, monitor.bottom - monitor.top};
                x = monitor.left;
                y = monitor.top;
            }
        } else if (request.resizable) {
            style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
            extendedStyle = 0;
        }
        AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
        if (request.resizable) {
            // The frame around the client area, which stays where it was asked to be.
            x += rect.left;
            y += rect.top;
        }
        window_ = CreateWindowExA(extendedStyle, kClassName, request.title, style, x, y,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  instance_, this);
        if (window_ == nullptr) {
            error = "no window: " + lastErrorText();
            onEvent_ = nullptr;
            return false;
        }
        return true;
    }

    void showWindow() override
    {
        if (window_ == nullptr)
            return;
        ShowWindow(window_, SW_SHOWNORMAL);
        ShowWindow(window_, SW_RESTORE);
        UpdateWindow(window_);
    }

    // A counter on Windows: each false needs its own true.
    void showCursor(bool visible) override { ShowCursor(visible ? TRUE : FALSE); }

    uint32_t tickCount() override { return timeGetTime(); }
    void sleepMs(uint32_t milliseconds) override { Sleep(milliseconds); }

    bool createGlContext(std::string& error) override { return gl_.create(window_, error); }
    void makeCurrent() override { gl_.makeCurrent(); }
    void swapBuffers() override { gl_.swapBuffers(); }
    void setSwapInterval(int interval) override { gl_.setSwapInterval(interval); }
    void destroyGlContext() override { gl_.destroy(); }
    GlProcLoader glProcLoader() override { return WglContext::procAddress; }

    bool runEventLoop() override
    {
        MSG msg;
        // The flag as well as WM_QUIT: a message loop of the system's own (while the music
        // opens, say) may take the WM_QUIT of a quit that came before this loop ran.
        while (!quitPosted_.load()) {
            const BOOL result = GetMessageA(&msg, nullptr, 0, 0);
            if (result == 0 || result == -1)
                return result == 0;
            // A thread message (the render thread's quit) has no window to go to.
            if (msg.hwnd == nullptr && msg.message == kQuitFromOtherThread)
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return true;
    }

    void postQuit() override
    {
        quitPosted_.store(true);
        // PostQuitMessage reaches the calling thread's own queue only.
        if (GetCurrentThreadId() == mainThread_)
            PostQuitMessage(0);
        else
            PostThreadMessageA(mainThread_, kQuitFromOtherThread, 0, 0);
    }

    // Decided and posted under one lock: repeats stay on the caller's thread, cues keep their order.
    void playSound(SoundCue cue) override
    {
        const std::lock_guard<std::mutex> lock(soundMutex_);
        if (soundChannel_.take(cue) != nullptr)
            postMciCue(cue);
    }

private:
    static constexpr const char* kClassName = "KABRINO";
    static constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE;
    static constexpr DWORD kExtendedStyle = WS_EX_TOPMOST;

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self == nullptr || self->onEvent_ == nullptr)
            return DefWindowProcA(window, message, wParam, lParam);
        return self->handle(window, message, wParam, lParam);
    }

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Closing destroys the window only once the render thread is done with it: the
        // shell hears of it as the window's end, and the window goes in close().
        const MessageOutcome outcome = windowMessageOutcome(message, wParam, lParam);
        if (outcome.isEvent)
            onEvent_(*this, outcome.event, eventUser_);
        // Nothing paints the window but the frames; an update region left in place would
        // bring WM_PAINT back at once, forever.
        if (message == WM_PAINT)
            ValidateRect(window, nullptr);
        return outcome.answered ? outcome.result : DefWindowProcA(window, message, wParam, lParam);
    }

    static bool primaryMonitor(RECT& rect)
    {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        if (monitor == nullptr || !GetMonitorInfoA(monitor, &info))
            return false;
        rect = info.rcMonitor;
        return true;
    }

    void destroyWindow()
    {
        // Its last messages are no longer the shell's business.
        onEvent_ = nullptr;
        if (window_ != nullptr)
            DestroyWindow(window_);
        window_ = nullptr;
    }

    void close()
    {
        closeMciMedia();
        {
            const std::lock_guard<std::mutex> lock(soundMutex_);
            soundChannel_.reset();
        }
        destroyWindow();
        if (timerPeriodSet_)
            timeEndPeriod(1);
        timerPeriodSet_ = false;
        if (classRegistered_)
            UnregisterClassA(kClassName, instance_);
        classRegistered_ = false;
    }

    static BOOL CALLBACK closeDialog(HWND window, LPARAM)
    {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::strcmp(className, "#32770") == 0)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return TRUE;
    }

    // The threads waiting in a box; the program has two threads, so two slots would do.
    size_t enterBox(DWORD thread)
    {
        const std::lock_guard<std::mutex> lock(boxThreadsMutex_);
        for (size_t slot = 0; slot < kBoxThreadSlots; ++slot) {
            if (boxThreads_[slot] == 0) {
                boxThreads_[slot] = thread;
                return slot;
            }
        }
        return kBoxThreadSlots;
    }

    void leaveBox(size_t slot)
    {
        const std::lock_guard<std::mutex> lock(boxThreadsMutex_);
        if (slot < kBoxThreadSlots)
            boxThreads_[slot] = 0;
    }

    static constexpr size_t kBoxThreadSlots = 4;
    std::atomic<bool> boxesClosed_{false};
    std::mutex boxThreadsMutex_;
    DWORD boxThreads_[kBoxThreadSlots] = {};
    HINSTANCE instance_ = nullptr;
    DWORD mainThread_ = 0;
    bool classRegistered_ = false;
    bool timerPeriodSet_ = false;
    bool modeChanged_ = false;  // by changeDisplayMode, until restored
    HWND window_ = nullptr;
    EventHandler onEvent_ = nullptr;
    void* eventUser_ = nullptr;
    std::atomic<bool> quitPosted_{false};
    WglContext gl_;
    // Cued from start-up and from the render thread.
    std::mutex soundMutex_;
    SoundChannel soundChannel_;
};

}  // namespace

std::unique_ptr<Platform> createPlatform()
{
    return std::make_unique<Win32Platform>();
}
