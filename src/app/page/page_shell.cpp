#include "app/page/page_shell.h"

#include <cstdio>
#include <string>

#include <emscripten/emscripten.h>

#include "app/page/frame_clock.h"
#include "app/show_frames.h"
#include "app/show_texts.h"
#include "platform/web/page.h"
#include "platform/web/page_audio.h"
#include "render/frame_size.h"
#include "render/render_path.h"
#include "render/shader_report.h"
#include "show/frame_step.h"
#include "show/show_start.h"

namespace {

// The page's one run: its show, the scratch its frames use, its drawing (made once at
// start-up) and where the run stands. The page's script and the browser's main loop call in
// without a context of their own, so the run lives here, for the whole page.
struct PageRun {
    ShowRun run;
    ShowFrames frames;
    uint32_t lastFrame = 0;
    PageFrameCosts costs{};
    bool graphicsReady = false;
    bool running = false;
};
PageRun page;

void reportShader(const char* log, void*)
{
    showPageMessage(kShaderReportCaption, log);
}

void endShow()
{
    if (!page.running)
        return;
    page.running = false;
    emscripten_cancel_main_loop();
    closePageAudio();
    showPageEnd();
}

bool handlePageEvent(const PlatformEvent& event)
{
    if (!endsShow(event))
        return false;
    endShow();
    return true;
}

// The browser shows the canvas once the callback returns.
void runFrame()
{
    const int32_t elapsed = pageFrameTime(pageTickCount(), page.lastFrame);
    if (elapsed == 0)
        return;
    if (!runShowFrame(page.frames, elapsed, kFrameAspect)) {
        endShow();
        return;
    }
    page.costs.frames += 1.0;
    page.costs.simulationMs = page.frames.steppingMs;
    page.costs.drawingMs = page.frames.drawingMs;
}

void beginShow()
{
    playPageSound(startShow(page.run.show, pageTickCount()));
    page.lastFrame = pageTickCount();
    page.costs = PageFrameCosts{};
    page.frames.steppingMs = 0.0;
    page.frames.drawingMs = 0.0;
    page.running = true;
    emscripten_set_main_loop(runFrame, 0, false);
}

}  // namespace

void startPage()
{
    setPageEventHandler(handlePageEvent);
    std::string error;
    if (!createPageContext(error)) {
        const std::string reason = "no OpenGL context: " + error;
        std::fprintf(stderr, "kabrino: %s\n", reason.c_str());
        showPageMessage(kFailureCaption, reason.c_str());
        return;
    }
    ShowFrames& frames = page.frames;
    frames.run = &page.run;
    frames.path = renderPathRow(RenderPath::shader).executor;
    frames.drawing = frames.path->create();
    frames.play = [](SoundCue cue, void*) { playPageSound(cue); };
    frames.clock = emscripten_get_now;
    if (!initShowFrames(frames, pageProcLoader(), ShaderReport{reportShader, nullptr}, error)) {
        std::fprintf(stderr, "kabrino: %s\n", error.c_str());
        showPageMessage(kFailureCaption, error.c_str());
        return;
    }
    warmUpShowFrames(frames);
    page.graphicsReady = true;
    showPageQuestion(kQuestionCaption, kQuestionText);
}

void answerPage(bool fullScreen)
{
    if (!page.graphicsReady || page.running)
        return;
    showPageCanvas(fullScreen);
    beginShow();
}

const PageFrameCosts& pageFrameCosts()
{
    return page.costs;
}

void playPageAgain()
{
    if (!page.graphicsReady || page.running)
        return;
    showPageCanvas(false);
    beginShow();
}
