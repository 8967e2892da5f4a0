/*
 * Sets up WGL rendering on one window. create picks the pixel format closest to the request,
 * checks that it has what the show needs, sets it on the window's device context, and makes a new
 * context current on the calling thread. The window, device context and context are kept as
 * members, so makeCurrent, swapBuffers and destroy work on the same ones; destroy undoes create in
 * reverse order. procAddress is static and relies on a current context, as wglGetProcAddress does
 * for extension functions such as the swap interval.
 */
#include "platform/win32/wgl_context.h"

#include <cstdint>

namespace {

using SwapIntervalProc = BOOL(WINAPI*)(int interval);

PIXELFORMATDESCRIPTOR pixelFormatRequest()
{
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    // The same three flags that usable insists on.
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    // The colour, accumulation and depth sizes are only wishes: ChoosePixelFormat may return less,
    // and only a nonzero depth is checked afterwards.
    format.cColorBits = 32;
    format.cAccumBits = 32;
    format.cDepthBits = 32;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

// ChoosePixelFormat gives the closest match, which may lack what the show needs.
bool usable(const PIXELFORMATDESCRIPTOR& format)
{
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // Any depth size passes; the 32 bits asked for are not required.
    return (format.dwFlags & needed) == needed && format.iPixelType == PFD_TYPE_RGBA &&
           format.cDepthBits > 0;
}

}  // namespace

std::string lastErrorText()
{
    // Read first, before any other call can overwrite the thread's last error.
    const DWORD code = GetLastError();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string result = "error " + std::to_string(code);
    if (length > 0) {
        std::string message(text, length);
        // System messages end in a line break and often a period, which would look wrong inside
        // the parentheses. For example, code 5 becomes "error 5 (Access is denied)".
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == ' ' || message.back() == '.'))
            message.pop_back();
        result += " (" + message + ")";
    }
    return result;
}

bool WglContext::create(HWND window, std::string& error)
{
    if (window == nullptr) {
        error = "there is no window";
        return false;
    }
    window_ = window;
    // The class has its own device context, so this one stays valid for the window's life.
    dc_ = GetDC(window);
    const PIXELFORMATDESCRIPTOR request = pixelFormatRequest();
    // 0 means no format matched at all.
    const int format = ChoosePixelFormat(dc_, &request);
    PIXELFORMATDESCRIPTOR chosen{};
    if (format == 0 || DescribePixelFormat(dc_, format, sizeof chosen, &chosen) == 0 ||
        !usable(chosen)) {
        error = "no double-buffered RGBA pixel format with a depth buffer";
        return false;
    }
    // A window's pixel format can be set only once, so a second create on the same window fails
    // here.
    if (!SetPixelFormat(dc_, format, &chosen)) {
        error = "the window refuses its pixel format: " + lastErrorText();
        return false;
    }
    context_ = wglCreateContext(dc_);
    if (context_ == nullptr) {
        error = "wglCreateContext failed: " + lastErrorText();
        return false;
    }
    if (!wglMakeCurrent(dc_, context_)) {
        error = "wglMakeCurrent failed: " + lastErrorText();
        destroy();
        return false;
    }
    return true;
}

void WglContext::makeCurrent()
{
    // Checking the current context first skips a needless wglMakeCurrent when the context is
    // already current on this thread.
    if (context_ != nullptr && wglGetCurrentContext() != context_)
        wglMakeCurrent(dc_, context_);
}

void WglContext::swapBuffers()
{
    // Shows the back buffer drawn since the last swap.
    SwapBuffers(dc_);
}

void WglContext::setSwapInterval(int interval)
{
    // Without the extension the driver's own interval stays.
    const auto swapInterval = reinterpret_cast<SwapIntervalProc>(procAddress("wglSwapIntervalEXT"));
    if (swapInterval != nullptr)
        swapInterval(interval);
}

void WglContext::destroy()
{
    if (context_ != nullptr) {
        // The context is released from the calling thread before it is deleted.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context_);
        context_ = nullptr;
    }
    if (dc_ != nullptr)
        ReleaseDC(window_, dc_);
    dc_ = nullptr;
    window_ = nullptr;
}

void* WglContext::procAddress(const char* name)
{
    PROC proc = wglGetProcAddress(name);
    // Some drivers answer small numbers instead of null for names they do not know.
    const intptr_t value = reinterpret_cast<intptr_t>(proc);
    // Values from -1 to 3 count as failure; for those names, OpenGL 1.1 functions such as glClear
    // are taken from opengl32.dll's own exports instead.
    if (value >= -1 && value <= 3)
        proc = GetProcAddress(GetModuleHandleA("opengl32.dll"), name);
    return reinterpret_cast<void*>(proc);
}
