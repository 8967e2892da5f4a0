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
    // The picture's size the drawing was last fitted to, and its shape.
    int viewWidth = kFrameWidth;
    int viewHeight = kFrameHeight;
    float aspect = kFrameAspect;
    PageFrameCosts costs{};
    bool graphicsReady = false;
    bool running = false;
    // The context was taken away and the drawing is not made again yet: no frame runs.
    bool drawingLost = false;
    int32_t lostWaitMs = 0;  // page time the show has stood still for it
};
PageRun page;

// How long the show waits, while the page is seen, for the browser to give the context
// back; where it can, it does so within a second.
constexpr int32_t kContextWaitMs = 5000;
constexpr const char* kContextGoneText =
    "The show stopped: the browser took its graphics away, and they could not be made again. "
    "Play again to load the page anew.";

void reportShader(const char* log, void*)
{
    showPageMessage(kShaderReportCaption, log);
}

void endShow(const char* why)
{
    if (!page.running)
        return;
    page.running = false;
    emscripten_cancel_main_loop();
    closePageAudio();
    showPageEnd(why);
}

// Nothing can be drawn: the show stands still, its sound held, so it goes on where it was.
// The browser calls for no frames while the tab is hidden, so only time seen waiting counts.
void waitForDrawing(int32_t elapsed)
{
    page.lostWaitMs += elapsed;
    if (page.lostWaitMs >= kContextWaitMs) {
        std::fprintf(stderr, "kabrino: the WebGL context was lost and not restored within %d ms\n",
                     static_cast<int>(kContextWaitMs));
        endShow(kContextGoneText);
    }
}

void loseDrawing()
{
    page.drawingLost = true;
    page.lostWaitMs = 0;
    holdPageAudio();
}

// The context is back, empty: the drawing makes its programs, buffers and textures again;
// the show is untouched and the next frame steps from now, not from when it was lost.
void restoreDrawing()
{
    std::string error;
    if (!initShowFrames(page.frames, pageProcLoader(), ShaderReport{reportShader, nullptr}, error)) {
        std::fprintf(stderr, "kabrino: the WebGL context came back, but %s\n", error.c_str());
        if (page.running)
            endShow(kContextGoneText);
        return;
    }
    page.drawingLost = false;
    // The set-up put the viewport back to its first size: the next frame fits it again.
    page.viewWidth = 0;
    page.viewHeight = 0;
    page.lastFrame = pageTickCount();
    releasePageAudio();
}

bool handlePageEvent(const PlatformEvent& event)
{
    if (!endsShow(event))
        return false;
    endShow(nullptr);
    return true;
}

// The browser shows the canvas once the callback returns.
void runFrame()
{
    const int32_t elapsed = pageFrameTime(pageTickCount(), page.lastFrame);
    if (elapsed == 0)
        return;
    if (page.drawingLost) {
        waitForDrawing(elapsed);
        return;
    }
    // Full screen, or leaving it: the view fitted to the canvas' new shape.
    int width = 0;
    int height = 0;
    pageViewSize(width, height);
    if (width != page.viewWidth || height != page.viewHeight) {
        page.frames.path->setViewport(*page.frames.drawing, width, height);
        page.viewWidth = width;
        page.viewHeight = height;
        page.aspect = static_cast<float>(width) / static_cast<float>(height);
    }
    if (!runShowFrame(page.frames, elapsed, page.aspect)) {
        endShow(nullptr);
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
    page.lostWaitMs = 0;
    if (page.drawingLost)
        holdPageAudio();
    emscripten_set_main_loop(runFrame, 0, false);
}

}  // namespace

void startPage()
{
    setPageEventHandler(handlePageEvent);
    setPageContextHandlers(loseDrawing, restoreDrawing);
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
    setPageLargestSide(frames.path->largestPictureSide(pageProcLoader()));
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

uint32_t pageShowTime()
{
    return page.run.show.timeline.showTime;
}

void playPageAgain()
{
    if (!page.graphicsReady || page.running)
        return;
    // The context never came back: a new page asks the browser for a new one.
    if (page.drawingLost) {
        reloadPage();
        return;
    }
    showPageCanvas(false);
    beginShow();
}
