/*
 * Runs the show in a web page from one set of globals: startPage makes the context and the shader
 * drawing and asks the question, answerPage or playPageAgain starts a run and hands runFrame to
 * the browser's main loop, and endShow stops it. The checks on graphicsReady and running let a run
 * start only once the graphics are ready and no other run is on.
 */
#include "app/page_shell.h"

#include <cstdio>
#include <string>

#include <emscripten/emscripten.h>

#include "app/frame_clock.h"
#include "app/frame_step.h"
#include "app/run_state.h"
#include "app/show_start.h"
#include "app/show_texts.h"
#include "platform/web/page.h"
#include "platform/web/page_audio.h"
#include "render/shader/shader_scene.h"
#include "render/shader_report.h"
#include "show/media.h"

namespace {

// The page's one show, its drawing (made once at start-up), and where its run stands.
ShowState pageShow;
// Made once by startPage; every later run draws into the same one.
ShaderDrawing* pageDrawing = nullptr;
uint32_t lastFrame = 0;
bool graphicsReady = false;
bool running = false;

void reportShader(const char* log, void*)
{
    showPageMessage(kShaderReportCaption, log);
}

void endShow()
{
    // Both the quit handler and a frame that ends the show can call this; the running check makes
    // a second call do nothing.
    if (!running)
        return;
    running = false;
    quitRequested.store(true);
    emscripten_cancel_main_loop();
    closePageAudio();
    setMediaCommandHandler(nullptr);
    showPageEnd();
}

void drawFrame(const ShowState& show, void* drawing)
{
    // Always drawn at kFrameAspect, whatever the canvas's shape.
    drawShaderScene(*static_cast<ShaderDrawing*>(drawing), show, kFrameAspect);
}

void runFrame()
{
    const int32_t elapsed = pageFrameTime(pageTickCount(), lastFrame);
    // With no time counted since the last frame, nothing is stepped or drawn.
    if (elapsed == 0)
        return;
    // frameStep draws through this target; a true result means the show ended in this frame.
    FrameTarget target;
    target.draw = drawFrame;
    target.user = pageDrawing;
    // The browser shows the canvas once the callback returns.
    if (frameStep(pageShow, target, elapsed))
        endShow();
}

void beginShow()
{
    // endShow left quitRequested raised, so a replay starts by clearing both flags.
    quitRequested.store(false);
    sceneReady.store(false);
    setMediaCommandHandler(pageMediaCommand);
    startShow(pageShow, pageTickCount());
    // Taken after startShow, so the first frame's elapsed time leaves out the set-up.
    lastFrame = pageTickCount();
    running = true;
    // A rate of 0 lets the browser pace the frames; false makes the call return at once instead of
    // simulating an infinite loop.
    emscripten_set_main_loop(runFrame, 0, false);
}

}  // namespace

void startPage()
{
    setPageQuitHandler(endShow);
    std::string error;
    if (!createPageContext(error)) {
        const std::string reason = "no OpenGL context: " + error;
        std::fprintf(stderr, "kabrino: %s\n", reason.c_str());
        showPageMessage(kFailureCaption, reason.c_str());
        return;
    }
    pageDrawing = createShaderDrawing();
    // A failure here leaves graphicsReady false, so the question is never shown and any answer is
    // ignored.
    if (!initShaderPath(*pageDrawing, pageProcLoader(), ShaderReport{reportShader, nullptr}, error)) {
        std::fprintf(stderr, "kabrino: %s\n", error.c_str());
        showPageMessage(kFailureCaption, error.c_str());
        return;
    }
    warmUpShaderPath(*pageDrawing);
    graphicsReady = true;
    showPageQuestion(kQuestionCaption, kQuestionText);
}

void answerPage(bool fullScreen)
{
    if (!graphicsReady || running)
        return;
    showPageCanvas(fullScreen);
    beginShow();
}

void playPageAgain()
{
    if (!graphicsReady || running)
        return;
    showPageCanvas(false);
    beginShow();
}
