#include "app/shell.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/run_state.h"
#include "app/show_frames.h"
#include "app/show_texts.h"
#include "render/frame_size.h"

namespace {

constexpr const char* kNoFullScreenNote = "full screen is not available here; the demo runs in a window";
constexpr const char* kEventLoopFailed = "the system stopped handing the window its events";


void handleWindowEvent(Platform& platform, const PlatformEvent& event, void* flags)
{
    handleEvent(platform, *static_cast<RunFlags*>(flags), event);
}

WindowRequest windowRequest(RunFlags& flags, int width, int height, bool fullScreen)
{
    WindowRequest request;
    request.title = kWindowTitle;
    request.x = 0;
    request.y = 0;
    request.width = width;
    request.height = height;
    request.fullScreen = fullScreen;
    request.onEvent = handleWindowEvent;
    request.eventUser = &flags;
    return request;
}

// One full-screen attempt at 32 bits and 60 Hz; a window that cannot be made in the new
// mode counts as a failed change.
bool tryFullScreen(Platform& platform, RunFlags& flags, uint32_t width, uint32_t height)
{
    DisplayModeRequest mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = 32;
    mode.refreshRate = 60;
    if (!platform.changeDisplayMode(mode))
        return false;
    std::string error;
    if (platform.createWindow(windowRequest(flags, static_cast<int>(width), static_cast<int>(height), true),
                              error))
        return true;
    std::fprintf(stderr, "kabrino: no full-screen window at %ux%u: %s\n", width, height,
                 error.c_str());
    platform.restoreDisplayMode();
    return false;
}

// The projection follows the display's widest mode; of equal widths the first one counts.
float widestModeAspect(Platform& platform)
{
    uint32_t bestWidth = kFrameWidth;
    uint32_t bestHeight = kFrameHeight;
    DisplayModeInfo mode;
    for (uint32_t index = 0; platform.enumDisplayMode(index, mode); ++index) {
        if (mode.width > bestWidth) {
            bestWidth = mode.width;
            bestHeight = mode.height;
        }
    }
    return static_cast<float>(static_cast<double>(bestWidth) / static_cast<double>(bestHeight));
}

void quit(Platform& platform, RunFlags& flags)
{
    flags.quitRequested.store(true);
    platform.postQuit();
}

// Where a failed shader compile's log is shown while the program runs: the platform, once
// the scene is ready.
struct ShaderReportTarget {
    Platform* platform;
    const RunFlags* flags;
};

// Waits until the scene is ready (its window shown) or the program ends; true when ready.
bool waitForScene(const RunFlags& flags)
{
    while (!flags.sceneReady.load()) {
        if (flags.quitRequested.load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A failed shader compile's log, shown by the platform in `user`.
void showShaderReport(const char* log, void* user)
{
    // A compile during the start-up question is reported once the demo's window is up; once
    // the program ends, nobody is left to read it (the log went to standard error already).
    const auto* target = static_cast<const ShaderReportTarget*>(user);
    if (!waitForScene(*target->flags))
        return;
    target->platform->messageBox(log, kShaderReportCaption, BoxButtons::ok);
}

int failRender(Platform& platform, const std::string& reason)
{
    std::fprintf(stderr, "kabrino: %s\n", reason.c_str());
    platform.messageBox(reason.c_str(), kFailureCaption, BoxButtons::ok);
    platform.destroyGlContext();
    platform.postQuit();
    return 1;
}

}  // namespace

bool setUpDisplay(Platform& platform, RunFlags& flags, std::string& error)
{
    bool windowMade = false;
    if (platform.messageBox(kQuestionText, kQuestionCaption, BoxButtons::yesNo) == BoxAnswer::yes) {
        windowMade = tryFullScreen(platform, flags, kFrameWidth, kFrameHeight) || tryFullScreen(platform, flags, 640, 480);
        if (windowMade) {
            platform.showCursor(false);
            flags.aspectRatio = widestModeAspect(platform);
        } else {
            std::fprintf(stderr, "kabrino: %s\n", kNoFullScreenNote);
        }
    }
    // No full screen wanted, or no full-screen mode to be had: a window at the top left.
    if (!windowMade) {
        if (!platform.createWindow(windowRequest(flags, kFrameWidth, kFrameHeight, false), error))
            return false;
        flags.aspectRatio = kFrameAspect;
    }
    platform.showWindow();
    platform.showCursor(false);
    return true;
}

bool setUpDisplay(Platform& platform, RunFlags& flags, const DisplayChoice& choice, std::string& error)
{
    if (choice.kind == DisplayChoice::Kind::ask)
        return setUpDisplay(platform, flags, error);
    int desktopWidth = 0;
    int desktopHeight = 0;
    const bool desktopKnown = platform.desktopSize(desktopWidth, desktopHeight);
    WindowRequest request;
    if (choice.kind == DisplayChoice::Kind::fullScreen) {
        if (!desktopKnown) {
            error = "this system does not tell the screen's size: no full screen without the question";
            return false;
        }
        request = windowRequest(flags, desktopWidth, desktopHeight, false);
        request.coverScreen = true;
    } else {
        request = windowRequest(flags, choice.width, choice.height, false);
        request.resizable = true;
        if (desktopKnown) {
            request.x = (desktopWidth - choice.width) / 2;
            request.y = (desktopHeight - choice.height) / 2;
        }
    }
    // Set first: a system may tell the window's size while it is being made.
    flags.viewSize.store(packViewSize(request.width, request.height));
    flags.aspectRatio = static_cast<float>(request.width) / static_cast<float>(request.height);
    if (!platform.createWindow(request, error))
        return false;
    platform.showWindow();
    platform.showCursor(false);
    return true;
}

bool displayChoiceFits(Platform& platform, const DisplayChoice& choice, std::string& error)
{
    int width = 0;
    int height = 0;
    if (choice.kind != DisplayChoice::Kind::window || !platform.desktopSize(width, height))
        return true;
    if (choice.width <= width && choice.height <= height)
        return true;
    error = "--window " + std::to_string(choice.width) + "x" + std::to_string(choice.height) +
            " is larger than the screen (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
}

void handleEvent(Platform& platform, RunFlags& flags, const PlatformEvent& event)
{
    if (endsShow(event))
        quit(platform, flags);
    // Only where the view follows the window; a minimised one keeps its last view.
    if (event.kind == EventKind::windowResized && flags.viewSize.load() != 0 && event.width > 0 &&
        event.height > 0)
        flags.viewSize.store(packViewSize(event.width, event.height));
}

int32_t waitForFrame(Platform& platform, uint32_t& last)
{
    uint32_t now = platform.tickCount();
    int32_t elapsed = static_cast<int32_t>(now - last);
    if (elapsed < kFrameMs) {
        platform.sleepMs(static_cast<uint32_t>(kFrameMs - static_cast<int64_t>(elapsed)));
        now = platform.tickCount();
        elapsed = static_cast<int32_t>(now - last);
    }
    last = now;
    return elapsed;
}

int renderThread(Platform& platform, const ShellWork& work, RunFlags& flags)
{
    // All the drawing keeps, made once for the whole run.
    const PathExecutor& path = *work.path;
    const std::unique_ptr<Drawing, void (*)(Drawing*)> drawing(path.create(), path.destroy);
    ShowFrames frames;
    frames.run = work.run;
    frames.path = &path;
    frames.drawing = drawing.get();
    frames.step = work.frameStep;
    frames.play = [](SoundCue cue, void* user) { static_cast<Platform*>(user)->playSound(cue); };
    frames.playUser = &platform;

    // Where the platform can, while the question is open: the graphics set up and one frame
    // drawn unseen, so the first frame shown comes as quickly as any later one. A failure is
    // told once the window is there, as it would be without the early start.
    // Without a question there is nothing to overlap: the window comes at once.
    const bool early =
        work.display.kind == DisplayChoice::Kind::ask && platform.createEarlyGlContext(kFrameWidth, kFrameHeight);
    ShaderReportTarget reportTarget = {&platform, &flags};
    const ShaderReport report = {showShaderReport, &reportTarget};
    std::string graphicsError;
    bool graphicsReady = false;
    if (early) {
        graphicsReady = initShowFrames(frames, platform.glProcLoader(), report, graphicsError);
        if (graphicsReady)
            warmUpShowFrames(frames);
    }
    if (!waitForScene(flags)) {
        platform.destroyGlContext();
        return 0;
    }

    std::string error;
    if (!platform.createGlContext(error))
        return failRender(platform, "no OpenGL context: " + error);
    platform.setSwapInterval(1);
    if (!early)
        graphicsReady = initShowFrames(frames, platform.glProcLoader(), report, graphicsError);
    if (!graphicsReady)
        return failRender(platform, graphicsError);

    // The view follows the window's size where the display set-up asked for that.
    float aspect = flags.aspectRatio;
    uint32_t fittedSize = 0;
    uint32_t last = platform.tickCount();
    if (!flags.quitRequested.load()) {
        do {
            const int32_t elapsed = waitForFrame(platform, last);
            platform.makeCurrent();
            if (const uint32_t size = flags.viewSize.load(); size != fittedSize) {
                fittedSize = size;
                const int width = static_cast<int>(size >> 16);
                const int height = static_cast<int>(size & 0xFFFFu);
                path.setViewport(*drawing, width, height);
                aspect = static_cast<float>(width) / static_cast<float>(height);
            }
            // The scroll text's end code: no further frame, and the program winds down.
            if (!runShowFrame(frames, elapsed, aspect)) {
                platform.postQuit();
                break;
            }
            platform.swapBuffers();
        } while (!flags.quitRequested.load());
    }
    platform.destroyGlContext();
    return 0;
}

int startUp(Platform& platform, const ShellWork& work)
{
    std::string error;
    if (!platform.open(error)) {
        std::fprintf(stderr, "kabrino: %s\n", error.c_str());
        return 1;
    }
    if (!displayChoiceFits(platform, work.display, error)) {
        std::fprintf(stderr, "kabrino: %s\n", error.c_str());
        return 2;
    }
    if (!platform.setGlContextKind(work.context)) {
        const std::string reason = "this system cannot make the OpenGL context the drawing needs";
        std::fprintf(stderr, "kabrino: %s\n", reason.c_str());
        platform.messageBox(reason.c_str(), kFailureCaption, BoxButtons::ok);
        return 1;
    }
    // The render thread starts now: it may set up OpenGL while the question is open, and
    // otherwise waits for the scene.
    RunFlags flags;
    std::atomic<int> renderResult{0};
    std::thread render([&platform, &work, &flags, &renderResult] {
        renderResult.store(renderThread(platform, work, flags));
    });

    if (!setUpDisplay(platform, flags, work.display, error)) {
        flags.quitRequested.store(true);
        render.join();
        std::fprintf(stderr, "kabrino: %s\n", error.c_str());
        platform.messageBox(error.c_str(), kFailureCaption, BoxButtons::ok);
        platform.restoreDisplayMode();
        platform.showCursor(true);
        return 1;
    }

    // Seeded from the clock; the show starts with its music.
    const uint32_t seed = platform.tickCount();
    platform.playSound(work.startShow(work.run->show, seed));
    flags.sceneReady.store(true);

    const bool loopEnded = platform.runEventLoop();

    // The frame in flight is finished before anything it uses is torn down; a report the
    // render thread still waits in is closed rather than waited for.
    flags.quitRequested.store(true);
    platform.closeMessageBoxes();
    render.join();

    platform.restoreDisplayMode();
    platform.showCursor(true);
    if (!loopEnded) {
        std::fprintf(stderr, "kabrino: %s\n", kEventLoopFailed);
        return 1;
    }
    return renderResult.load();
}
