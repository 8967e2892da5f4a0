/*
 * Connects the program to its web page. createPageContext must run first: it makes the WebGL 2
 * context current and registers the emscripten callbacks on the window, canvas and document. Those
 * callbacks turn keys, clicks and full-screen changes into PlatformEvents for the one handler set
 * by setPageEventHandler, and pass context loss and restoration to their own handlers. File-scope
 * state, shared by the callbacks and the public functions, records whether the page is in full
 * screen and the canvas' current pixel size, which pageViewSize reports. Overlays, sound-free page
 * changes and reload go through small EM_JS functions that call the page's script object.
 */
#include "platform/web/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "render/frame_size.h"

namespace {

// Null until setPageEventHandler is called; until then events go nowhere and count as not taken.
PageEventHandler eventHandler = nullptr;
PageContextHandler contextLostHandler = nullptr;
PageContextHandler contextRestoredHandler = nullptr;
// Set only by the browser's full-screen change event, and cleared when full screen is left or by
// showPageEnd; onResize refits the canvas only while it is set.
bool inFullScreen = false;
// The canvas' pixels, as pageViewSize tells them.
int viewWidth = kFrameWidth;
int viewHeight = kFrameHeight;
// 0 means the longer side has no cap; set by setPageLargestSide.
int largestViewSide = 0;

// Records the size as well as applying it, so fitCanvasToScreen can skip a size that is already in
// place.
void setCanvasSize(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
    emscripten_set_canvas_element_size("#canvas", width, height);
}

// In full screen the canvas is as large as the screen (the page's style): its pixels become
// the screen's.
void fitCanvasToScreen()
{
    // If the lookup fails or a side is under one CSS pixel, the canvas keeps its size.
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1.0 || cssHeight < 1.0)
        return;
    // A ratio that is zero, negative or NaN fails the check below and falls back to 1.
    double scale = emscripten_get_device_pixel_ratio();
    if (!(scale > 0.0))
        scale = 1.0;
    // Example: a 800 x 600 CSS box at ratio 2 gives a longer side of 1600; with largestViewSide
    // 1024, scale becomes 2 * 1024 / 1600 = 1.28, so the canvas gets 1024 x 768.
    const double longer = (cssWidth > cssHeight ? cssWidth : cssHeight) * scale;
    if (largestViewSide > 0 && longer > largestViewSide)
        scale *= largestViewSide / longer;
    const int width = static_cast<int>(std::lround(cssWidth * scale));
    const int height = static_cast<int>(std::lround(cssHeight * scale));
    // Only a real change is applied; the same size again is skipped.
    if (width >= 1 && height >= 1 && (width != viewWidth || height != viewHeight))
        setCanvasSize(width, height);
}

// A phone turned, or the browser's window changed, while in full screen.
EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    if (inFullScreen)
        fitCanvasToScreen();
    // The resize is never consumed.
    return EM_FALSE;
}

bool deliver(const PlatformEvent& event)
{
    // False when no handler is set, so the browser's default for the key goes ahead.
    return eventHandler != nullptr && eventHandler(event);
}

// The end of full screen and the close control both reach the shell as the window closing.
PlatformEvent windowEnd()
{
    PlatformEvent event;
    event.kind = EventKind::windowClosed;
    return event;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*)
{
    // Only Escape and F2 are told apart; every other key arrives as other. A taken key returns
    // true, which stops the browser's own use of it.
    const std::string key = event->key;
    PlatformEvent down;
    down.kind = EventKind::keyDown;
    down.key = key == "Escape" ? InputKey::escape : key == "F2" ? InputKey::f2 : InputKey::other;
    return deliver(down) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void*)
{
    PlatformEvent down;
    down.kind = EventKind::buttonDown;
    // Button 0 is left and 1 is middle; any other number counts as right.
    down.button = event->button == 0 ? MouseButton::left : event->button == 1 ? MouseButton::middle : MouseButton::right;
    // The click's default is left to the browser, whatever the handler answers.
    deliver(down);
    return EM_FALSE;
}

// The browser's own key for leaving full screen never reaches the page as a key.
EM_BOOL onFullScreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*)
{
    if (event->isFullscreen) {
        inFullScreen = true;
        fitCanvasToScreen();
    } else if (inFullScreen) {
        inFullScreen = false;
        deliver(windowEnd());
    }
    return EM_FALSE;
}

// True: the event's default is prevented, which asks the browser to restore the context.
EM_BOOL onContextLost(int, const void*, void*)
{
    if (contextLostHandler != nullptr)
        contextLostHandler();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*)
{
    if (contextRestoredHandler != nullptr)
        contextRestoredHandler();
    return EM_TRUE;
}

// Wrapped so that pageProcLoader can return a plain function pointer.
void* procAddress(const char* name)
{
    return emscripten_webgl_get_proc_address(name);
}

// clang-format off
EM_JS(void, pageShowOverlay, (const char* id, const char* caption, const char* text), {
    kabrinoPage.showOverlay(UTF8ToString(id), UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, pageShowCanvas, (int fullScreen), {
    kabrinoPage.showCanvas(fullScreen !== 0);
});
EM_JS(void, pageShowEnd, (const char* why), {
    kabrinoPage.showEnd(why ? UTF8ToString(why) : null);
});
EM_JS(void, pageReload, (), {
    location.reload();
});
// clang-format on

}  // namespace

// The page's close control (touch screens, where a tap on the picture does not end the show).
extern "C" EMSCRIPTEN_KEEPALIVE void kabrinoClose()
{
    // Delivered like the end of full screen, so the shell handles one kind of end for both.
    deliver(windowEnd());
}

bool createPageContext(std::string& error)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Major version 2 asks for WebGL 2, which matches the error text below.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // With no alpha channel, the page behind does not show through the picture.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The capture tests read the picture back after it is shown.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    // A handle of 0 or less means creation failed.
    if (context <= 0) {
        error = "WebGL 2 is not available in this browser";
        return false;
    }
    // Callbacks are registered only once a context exists, so without WebGL 2 nothing is hooked
    // up.
    emscripten_webgl_make_context_current(context);
    // Keys are heard on the whole window, clicks only on the canvas, and full-screen changes on
    // the document.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouseDown);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                             onFullScreenChange);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, onContextRestored);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onResize);
    return true;
}

GlProcLoader pageProcLoader()
{
    return procAddress;
}

void setPageEventHandler(PageEventHandler handler)
{
    eventHandler = handler;
}

void setPageContextHandlers(PageContextHandler lost, PageContextHandler restored)
{
    contextLostHandler = lost;
    contextRestoredHandler = restored;
}

void showPageQuestion(const char* caption, const char* text)
{
    pageShowOverlay("question", caption, text);
}

void showPageCanvas(bool fullScreen)
{
    // Full screen comes (or is refused) after this: the page's own size until then.
    if (!inFullScreen)
        setCanvasSize(kFrameWidth, kFrameHeight);
    pageShowCanvas(fullScreen ? 1 : 0);
}

void pageViewSize(int& width, int& height)
{
    width = viewWidth;
    height = viewHeight;
}

void setPageLargestSide(int largestSide)
{
    largestViewSide = largestSide;
}

void showPageMessage(const char* caption, const char* text)
{
    pageShowOverlay("message", caption, text);
}

void showPageEnd(const char* why)
{
    // Cleared first, so the full-screen leave that follows delivers no second window end.
    inFullScreen = false;
    // Back to the frame size, which is the size the page shows the canvas at.
    setCanvasSize(kFrameWidth, kFrameHeight);
    pageShowEnd(why);
}

void reloadPage()
{
    pageReload();
}

uint32_t pageTickCount()
{
    // emscripten_get_now gives fractional milliseconds. Going through 64 bits drops the fraction,
    // and the cast to 32 bits wraps: 4294967396 ms becomes 100.
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}
