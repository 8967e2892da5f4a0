// The page the show runs in: a canvas with a WebGL 2 context, the overlays that stand in for
// message boxes, the keys, clicks and full screen of the page, and the page's clock. Built on
// emscripten's html5.h and a few lines of the page's own script.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "render/gl_loader.h"

// The canvas' WebGL 2 context, made current. False, with a reason, where the browser has none.
bool createPageContext(std::string& error);
GlProcLoader pageProcLoader();

// The page's input as the desktop's window events: keys, buttons pressed on the canvas, and
// the end of the page's full screen or its close control as the window's end. The handler
// says whether the event was taken (the browser then does nothing else with the key).
using PageEventHandler = bool (*)(const PlatformEvent& event);
void setPageEventHandler(PageEventHandler handler);

// The browser took the canvas' WebGL context away (a phone does when its tab goes to the
// background, a desktop when its graphics driver resets), or gave it back empty: everything
// made in it is gone and must be made again. The page asks for it back.
using PageContextHandler = void (*)();
void setPageContextHandlers(PageContextHandler lost, PageContextHandler restored);

// The start-up question as an overlay with Yes and No; the page's script calls the program's
// kabrinoAnswer with the answer (asking the browser for full screen first on Yes, inside the
// click, where the browser allows it).
void showPageQuestion(const char* caption, const char* text);
// The canvas, in full screen or in the page at 1024 x 768 (smaller where the window is).
void showPageCanvas(bool fullScreen);
// The picture's size in pixels: 1024 x 768 in the page (scaled there to fit); in full screen the
// screen's own pixels (its size times the device's pixel ratio, the longer side at most
// `largestSide` when that is not 0), so the picture fills it at its shape, also once a phone
// is turned.
void pageViewSize(int& width, int& height);
void setPageLargestSide(int largestSide);
// A message in an overlay with one OK button, over whatever is shown.
void showPageMessage(const char* caption, const char* text);
// The show is over: full screen left, the canvas hidden, an overlay offers to play again (the
// page's script then calls kabrinoPlayAgain). `why` in place of the usual words, when given.
void showPageEnd(const char* why = nullptr);
// The page loaded anew: a fresh canvas, a fresh context, the question asked again.
void reloadPage();

// Milliseconds since the page loaded, wrapping at 2^32 as the desktop's tick count does.
uint32_t pageTickCount();
