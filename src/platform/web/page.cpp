#include "platform/web/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

PageEventHandler eventHandler = nullptr;
bool inFullScreen = false;

bool deliver(const PlatformEvent& event)
{
    return eventHandler != nullptr && eventHandler(event);
}

PlatformEvent windowEnd()
{
    PlatformEvent event;
    event.kind = EventKind::windowClosed;
    return event;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*)
{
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
    down.button = event->button == 0 ? MouseButton::left : event->button == 1 ? MouseButton::middle : MouseButton::right;
    deliver(down);
    return EM_FALSE;
}

// The browser's own key for leaving full screen never reaches the page as a key.
EM_BOOL onFullScreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*)
{
    if (event->isFullscreen) {
        inFullScreen = true;
    } else if (inFullScreen) {
        inFullScreen = false;
        deliver(windowEnd());
    }
    return EM_FALSE;
}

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
EM_JS(void, pageShowEnd, (), {
    kabrinoPage.showEnd();
});
// clang-format on

}  // namespace

// The page's close control (touch screens, where a tap on the picture does not end the show).
extern "C" EMSCRIPTEN_KEEPALIVE void kabrinoClose()
{
    deliver(windowEnd());
}

bool createPageContext(std::string& error)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The capture tests read the picture back after it is shown.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        error = "WebGL 2 is not available in this browser";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouseDown);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                             onFullScreenChange);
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

void showPageQuestion(const char* caption, const char* text)
{
    pageShowOverlay("question", caption, text);
}

void showPageCanvas(bool fullScreen)
{
    pageShowCanvas(fullScreen ? 1 : 0);
}

void showPageMessage(const char* caption, const char* text)
{
    pageShowOverlay("message", caption, text);
}

void showPageEnd()
{
    inFullScreen = false;
    pageShowEnd();
}

uint32_t pageTickCount()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}
