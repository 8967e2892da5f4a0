// The shell on a scripted platform: the start-up question, display modes and window, the events
// that end the show, the render thread's frames, cues and pacing, and every way of shutting down.
#include <gtest/gtest.h>

#include "test_show.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "render/classic/shaders.h"
#include "scripted_platform.h"
#include "util/numeric.h"

namespace {

// What the shell's work did, for the fakes below.
struct WorkLog {
    // Names logged by the fakes through logEvent, in the order the calls happened across both
    // threads.
    std::vector<std::string> events;
    // The dtMs handed to each frame step; its size after each push is the 1-based frame number the
    // triggers below are compared with.
    std::vector<int32_t> frames;
    int endShowAtFrame = 0;     // the scroll text's end code fires in this frame
    int quitAtFrame = 0;        // the user quits during this frame
    bool graphicsFail = false;
    int rejectedShaders = 0;    // compile failures the graphics set-up reports
    // The seed startShow received, so a test can check it came from the clock.
    uint32_t seedAtBuild = 0;
    RunFlags* flags = nullptr;  // the render thread's flags, where the test holds them
    // The render thread's drawing: the one made, the one destroyed, and the one each call
    // of the drawing was handed, in order.
    Drawing* drawingMade = nullptr;
    Drawing* drawingDestroyed = nullptr;
    std::vector<Drawing*> drawingsHanded;
    // The window's new size, told as the platform tells it, during this frame.
    int resizeAtFrame = 0;
    // The event handed to handleEvent during frame resizeAtFrame, as the platform would deliver
    // it.
    PlatformEvent resize;
    // Set by ShellTest::SetUp; while it is null the resize trigger does nothing.
    Platform* platform = nullptr;
    std::vector<std::string> viewports;  // "WxH", each set
    std::vector<float> aspects;          // each frame drawn
};
// Global because the fakes are plain functions in a fixed table and get no user pointer; SetUp
// replaces it with a fresh one for every test.
WorkLog workLog;

// The work runs on both threads: the render thread's early set-up may overlap the main
// thread's start of the show.
void logEvent(const char* event)
{
    // One static mutex shared by every call, since both the main and render threads log.
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    workLog.events.push_back(event);
}

// The real start-up on the test's show, its cue played by the platform.
SoundCue fakeStartShow(ShowState& show, uint32_t seed)
{
    // The seed is recorded before the real start-up runs, so the real show and its sound cue are
    // built as in the program.
    logEvent("startShow");
    workLog.seedAtBuild = seed;
    return startShow(show, seed);
}

Drawing* fakeCreateDrawing()
{
    // Recorded so ownership can be checked: the same pointer must be handed to every later call
    // and finally to fakeDestroyDrawing, which deletes it.
    workLog.drawingMade = new Drawing();
    return workLog.drawingMade;
}

void fakeDestroyDrawing(Drawing* drawing)
{
    workLog.drawingDestroyed = drawing;
    delete drawing;
}

// Records which drawing it was handed, sends rejectedShaders reports through the shell's report,
// then fails with an error naming glCreateProgram when graphicsFail is set.
bool fakeInitGraphics(Drawing& drawing, const SceneState&, GlProcLoader, const ShaderReport& report,
                      std::string& error)
{
    logEvent("initGraphics");
    workLog.drawingsHanded.push_back(&drawing);
    // Each rejected shader is reported where the shell sends reports; set-up carries on.
    for (int i = 0; i < workLog.rejectedShaders; ++i)
        reportShaderLog(report, "0:1(1): error: syntax error");
    if (workLog.graphicsFail)
        error = "the OpenGL 2.0 shader entry point glCreateProgram is missing";
    return !workLog.graphicsFail;
}

// Runs inside the render thread's loop; the quit and resize triggers act during the frame, so the
// shell sees them only after this frame returns.
FrameResult fakeFrameStep(ShowState& show, FrameScratch&, int32_t dtMs)
{
    workLog.frames.push_back(dtMs);
    const int frame = static_cast<int>(workLog.frames.size());
    // Setting the flag directly stands in for a user's quit arriving while the frame runs.
    if (frame == workLog.quitAtFrame && workLog.flags != nullptr)
        workLog.flags->quitRequested.store(true);
    if (frame == workLog.resizeAtFrame && workLog.platform != nullptr)
        handleEvent(*workLog.platform, *workLog.flags, workLog.resize);
    FrameResult result;
    result.ran = true;
    // Only the frame numbered endShowAtFrame reports the end; every other frame reports that it
    // ran without ending.
    result.ended = frame == workLog.endShowAtFrame;
    // The view is built from the real show, so the draw list the shell hands on carries a real
    // camera whose aspect the shell fills in.
    result.view = viewOfShow(show, show.water.HeightField);
    return result;
}

void fakeWarmUp(Drawing& drawing, const DrawList&)
{
    logEvent("warmUp");
    workLog.drawingsHanded.push_back(&drawing);
}

void fakeExecute(Drawing& drawing, const DrawList& list)
{
    workLog.drawingsHanded.push_back(&drawing);
    // One entry for each frame actually drawn, with the aspect the shell gave the camera.
    workLog.aspects.push_back(static_cast<float>(list.camera.aspect));
}

void fakeSetViewport(Drawing&, int width, int height)
{
    // One "WxH" entry each time the shell sets the viewport.
    workLog.viewports.push_back(std::to_string(width) + "x" + std::to_string(height));
}

// A path that records what it is handed and draws nothing.
const PathExecutor kRecordingExecutor = {
    fakeCreateDrawing,
    fakeDestroyDrawing,
    fakeInitGraphics,
    fakeExecute,
    fakeWarmUp,
    [](Drawing&, int, int, uint8_t*) {},
    [](GlProcLoader) { return 0; },
    fakeSetViewport,
};

// Wires the real start-up and the recording path into a ShellWork; other fields keep their
// defaults, which tests change for the display choice or the context kind.
ShellWork fakeWork(ShowRun& run)
{
    ShellWork work;
    work.run = &run;
    work.startShow = fakeStartShow;
    work.path = &kRecordingExecutor;
    work.frameStep = fakeFrameStep;
    return work;
}

// Each event helper fills only the fields its kind uses and leaves the rest default.
PlatformEvent resizeEvent(int width, int height)
{
    PlatformEvent e;
    e.kind = EventKind::windowResized;
    e.width = width;
    e.height = height;
    return e;
}

PlatformEvent keyEvent(InputKey key)
{
    PlatformEvent e;
    e.kind = EventKind::keyDown;
    e.key = key;
    return e;
}

PlatformEvent buttonEvent(MouseButton button)
{
    PlatformEvent e;
    e.kind = EventKind::buttonDown;
    e.button = button;
    return e;
}

PlatformEvent kindEvent(EventKind kind)
{
    PlatformEvent e;
    e.kind = kind;
    return e;
}

class ShellTest : public ShowTest {
protected:
    // aspectRatio starts at 0 so a test sees only what set-up writes; workLog is reset and pointed
    // at this test's flags and platform so the fake frame step can quit or resize.
    void SetUp() override
    {
        flags.aspectRatio = 0.0f;
        workLog = WorkLog{};
        workLog.flags = &flags;
        workLog.platform = &platform;
    }

    ScriptedPlatform platform;
    RunFlags flags;
};

// Returns calls.size() when the call is absent, which tests use as "not found"; from starts the
// search after an earlier hit.
size_t indexOf(const std::vector<std::string>& calls, const std::string& call, size_t from = 0)
{
    const auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
    return static_cast<size_t>(it - calls.begin());
}

// --- the question, the display mode, the window and the aspect ratio ---

struct DisplayCase {
    const char* name;
    BoxAnswer answer;
    std::vector<DisplayModeInfo> modes;
    // The modes the scripted platform accepts a change to; a request for any other mode fails.
    std::vector<DisplayModeInfo> changeable;
    // Makes the full-screen window fail even when the mode change succeeded.
    bool fullScreenWindowFails;
    std::vector<uint32_t> requestedWidths;  // the mode changes tried, in order
    int windowWidth;
    int windowHeight;
    bool fullScreen;
    float aspect;
    int cursorHides;
    bool toldWindowed;  // a Yes that ends in the window says so on standard error
};

// Named, not dumped byte by byte, in test listings.
void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

// The widest mode, 1920 x 1080, is listed second, so a full-screen aspect taken from the first
// listed mode would fail.
const std::vector<DisplayModeInfo> kWideDisplay = {{800, 600}, {1920, 1080}, {1280, 1024}, {1024, 768}, {640, 480}};

class DisplayPaths : public ShellTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayPaths, WindowModeAndAspect)
{
    const DisplayCase& c = GetParam();
    platform.answer = c.answer;
    platform.modes = c.modes;
    platform.changeableModes = c.changeable;
    platform.fullScreenWindowFails = c.fullScreenWindowFails;

    std::string error;
    ::testing::internal::CaptureStderr();
    // Standard error is captured to see whether the note about running in a window was written.
    const bool madeIt = setUpDisplay(platform, flags, error);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(madeIt) << error;
    const std::string note = "kabrino: full screen is not available here; the demo runs in a window\n";
    // The note must end the captured output.
    const bool told = said.size() >= note.size() && said.compare(said.size() - note.size(), note.size(), note) == 0;
    EXPECT_EQ(told, c.toldWindowed) << said;

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], "Full Screen?|Press Yes for Full Screen, No for Windowed");

    ASSERT_EQ(platform.modeRequests.size(), c.requestedWidths.size());
    for (size_t i = 0; i < c.requestedWidths.size(); ++i) {
        const DisplayModeRequest& r = platform.modeRequests[i];
        EXPECT_EQ(r.width, c.requestedWidths[i]);
        // A request for width 1024 pairs with height 768 and one for 640 with 480; every request
        // asks for 32 bits per pixel at 60 Hz.
        EXPECT_EQ(r.height, c.requestedWidths[i] == 1024 ? 768u : 480u);
        EXPECT_EQ(r.bitsPerPixel, 32u);
        EXPECT_EQ(r.refreshRate, 60u);
    }

    ASSERT_FALSE(platform.windows.empty());
    const WindowRequest& w = platform.windows.back();
    EXPECT_EQ(w.width, c.windowWidth);
    EXPECT_EQ(w.height, c.windowHeight);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.fullScreen, c.fullScreen);
    EXPECT_STREQ(w.title, "kabrino!");
    // A system that dispatches messages itself hands them to the shell's procedure, which
    // acts on the flags the display was set up with.
    ASSERT_NE(w.onEvent, nullptr);
    EXPECT_EQ(w.eventUser, &flags);

    // Full screen takes the aspect of the widest listed mode, such as 1920 / 1080; every windowed
    // path gives 1024 / 768, which is 1.3333334f.
    EXPECT_EQ(flags.aspectRatio, c.aspect);
    const auto calls = platform.callsSnapshot();
    // Per the table, the cursor is hidden twice on the full-screen paths and once on the windowed
    // ones, and it always ends hidden.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hideCursor"), c.cursorHides);
    EXPECT_FALSE(platform.cursorVisible);
    // The window is created, full screen or not, before it is shown.
    EXPECT_LT(indexOf(calls, "createWindow" + std::string(c.fullScreen ? " fullScreen" : "")),
              indexOf(calls, "showWindow"));
}

// In "falls_back_to_640x480" only 640 x 480 is accepted, so 1024 is tried and fails, 640 succeeds,
// and the window is 640 x 480 full screen with the aspect still 1920 / 1080; when both changes
// fail or the full-screen window fails, the window is 1024 x 768 and the note is written; among
// equal widths the first listed supplies the aspect, 1920 / 1200 giving 1.6.
INSTANTIATE_TEST_SUITE_P(
    Shell, DisplayPaths,
    ::testing::Values(
        DisplayCase{"windowed_whatever_the_display", BoxAnswer::no, kWideDisplay, kWideDisplay, false,
                    {}, 1024, 768, false, 1.3333334f, 1, false},
        DisplayCase{"no_question_box_means_windowed", BoxAnswer::none, kWideDisplay, kWideDisplay, false, {},
                    1024, 768, false, 1.3333334f, 1, false},
        DisplayCase{"full_screen_aspect_of_widest_mode", BoxAnswer::yes, kWideDisplay, {{1024, 768}},
                    false, {1024}, 1024, 768, true, 1920.0f / 1080.0f, 2, false},
        DisplayCase{"falls_back_to_640x480", BoxAnswer::yes, kWideDisplay, {{640, 480}}, false,
                    {1024, 640}, 640, 480, true, 1.7777778f, 2, false},
        DisplayCase{"both_changes_fail_takes_windowed_path", BoxAnswer::yes, kWideDisplay, {}, false,
                    {1024, 640}, 1024, 768, false, 1.3333334f, 1, true},
        DisplayCase{"no_full_screen_window_takes_windowed_path", BoxAnswer::yes, kWideDisplay,
                    kWideDisplay, true, {1024, 640}, 1024, 768, false, 1.3333334f, 1, true},
        DisplayCase{"nothing_wider_than_1024", BoxAnswer::yes, {{1024, 768}, {800, 600}, {1024, 600}},
                    {{1024, 768}}, false, {1024}, 1024, 768, true, 1.3333334f, 2, false},
        DisplayCase{"no_modes_listed", BoxAnswer::yes, {}, {{1024, 768}}, false, {1024}, 1024, 768, true,
                    1.3333334f, 2, false},
        DisplayCase{"equal_widths_first_wins", BoxAnswer::yes, {{1920, 1200}, {1920, 1080}},
                    {{1024, 768}}, false, {1024}, 1024, 768, true, 1.6f, 2, false},
        DisplayCase{"equal_widths_first_wins_other_order", BoxAnswer::yes, {{1920, 1080}, {1920, 1200}},
                    {{1024, 768}}, false, {1024}, 1024, 768, true, 1.7777778f, 2, false}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// --- the command line's choices: no question, no mode change ---

struct ChoiceCase {
    const char* name;
    DisplayChoice choice;
    // 0 stands for a desktop size the system cannot report.
    int desktopWidth;  // 0: the system cannot say
    int desktopHeight;
    std::string window;  // the createWindow call
    int x, y, width, height;
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayChoices : public ShellTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DisplayChoices, NoQuestionNoModeChangeAndTheViewAtTheWindowsShape)
{
    const ChoiceCase& c = GetParam();
    // A Yes answer and changeable modes are set up so that any question asked or mode change made
    // would show up in the records.
    platform.answer = BoxAnswer::yes;  // never asked
    platform.modes = kWideDisplay;
    platform.changeableModes = kWideDisplay;
    platform.desktopWidth = c.desktopWidth;
    platform.desktopHeight = c.desktopHeight;
    std::string error;
    ASSERT_TRUE(setUpDisplay(platform, flags, c.choice, error)) << error;

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_TRUE(platform.modeRequests.empty());
    const auto calls = platform.callsSnapshot();
    // These three calls, in this order, are all the platform sees.
    EXPECT_EQ(calls, (std::vector<std::string>{c.window, "showWindow", "hideCursor"}));
    ASSERT_EQ(platform.windows.size(), 1u);
    const WindowRequest& w = platform.windows[0];
    EXPECT_EQ(w.x, c.x);
    EXPECT_EQ(w.y, c.y);
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.height, c.height);
    EXPECT_FALSE(w.fullScreen);
    EXPECT_STREQ(w.title, "kabrino!");
    EXPECT_EQ(w.eventUser, &flags);
    // The view size and aspect follow the window's own size, so 1280 x 720 gives 1280 / 720.
    EXPECT_EQ(flags.viewSize.load(), packViewSize(c.width, c.height));
    EXPECT_EQ(flags.aspectRatio, static_cast<float>(c.width) / static_cast<float>(c.height));
}

// A window is centred on the desktop: 1280 x 720 on 1920 x 1080 sits at (320, 180), and 1024 x 768
// at (448, 156); with no desktop size it goes to (0, 0). Full screen covers the whole desktop,
// whatever size the choice names.
INSTANTIATE_TEST_SUITE_P(
    Shell, DisplayChoices,
    ::testing::Values(
        ChoiceCase{"full_screen_covers_1080p", {DisplayChoice::Kind::fullScreen, 1024, 768}, 1920, 1080,
                   "createWindow coverScreen", 0, 0, 1920, 1080},
        ChoiceCase{"full_screen_covers_4k", {DisplayChoice::Kind::fullScreen, 1024, 768}, 3840, 2160,
                   "createWindow coverScreen", 0, 0, 3840, 2160},
        ChoiceCase{"full_screen_narrow_portrait", {DisplayChoice::Kind::fullScreen, 1024, 768}, 1080, 1920,
                   "createWindow coverScreen", 0, 0, 1080, 1920},
        ChoiceCase{"window_centred", {DisplayChoice::Kind::window, 1280, 720}, 1920, 1080,
                   "createWindow resizable", 320, 180, 1280, 720},
        ChoiceCase{"window_default_size", {DisplayChoice::Kind::window, 1024, 768}, 1920, 1080,
                   "createWindow resizable", 448, 156, 1024, 768},
        ChoiceCase{"window_the_screens_size", {DisplayChoice::Kind::window, 1920, 1080}, 1920, 1080,
                   "createWindow resizable", 0, 0, 1920, 1080},
        ChoiceCase{"window_screen_unknown_at_top_left", {DisplayChoice::Kind::window, 800, 600}, 0, 0,
                   "createWindow resizable", 0, 0, 800, 600}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The desktop size is left unset; the full-screen choice then fails with an error mentioning the
// screen's size and no window is made.
TEST_F(ShellTest, FullScreenWithoutTheScreensSizeIsAnError)
{
    std::string error;
    EXPECT_FALSE(setUpDisplay(platform, flags, {DisplayChoice::Kind::fullScreen, 1024, 768}, error));
    EXPECT_NE(error.find("screen's size"), std::string::npos) << error;
    EXPECT_TRUE(platform.windows.empty());
}

TEST_F(ShellTest, AWindowLargerThanTheScreenIsRefused)
{
    struct Case {
        DisplayChoice choice;
        int desktopWidth;
        bool fits;
    };
    // Only a window choice is measured against the desktop: exactly 1920 x 1080 fits, one more
    // pixel either way does not, and a desktop width of 0 accepts any size; full screen and ask
    // fit even on a 640-wide desktop.
    const Case cases[] = {
        {{DisplayChoice::Kind::window, 1920, 1080}, 1920, true},
        {{DisplayChoice::Kind::window, 1921, 1080}, 1920, false},
        {{DisplayChoice::Kind::window, 1920, 1081}, 1920, false},
        {{DisplayChoice::Kind::window, 16384, 16384}, 0, true},  // the system cannot say
        {{DisplayChoice::Kind::fullScreen, 1024, 768}, 640, true},
        {{DisplayChoice::Kind::ask, 1024, 768}, 640, true},
    };
    for (const Case& c : cases) {
        platform.desktopWidth = c.desktopWidth;
        platform.desktopHeight = 1080;
        std::string error;
        EXPECT_EQ(displayChoiceFits(platform, c.choice, error), c.fits) << c.choice.width << "x" << c.choice.height;
        if (!c.fits) {
            EXPECT_EQ(error, "--window " + std::to_string(c.choice.width) + "x" + std::to_string(c.choice.height) +
                                 " is larger than the screen (1920x1080)");
        }
    }
}

TEST_F(ShellTest, AWindowLargerThanTheScreenEndsWithCodeTwoBeforeAnythingIsShown)
{
    platform.desktopWidth = 1920;
    platform.desktopHeight = 1080;
    ShellWork work = fakeWork(run);
    work.display = {DisplayChoice::Kind::window, 2560, 1440};
    ::testing::internal::CaptureStderr();
    // Code 2 sets this refusal apart from the failures that end with code 1.
    EXPECT_EQ(startUp(platform, work), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kabrino: --window 2560x1440 is larger than the screen (1920x1080)\n");
    // Only the display was opened: no question, no window and no drawing came before the refusal.
    EXPECT_EQ(platform.callsSnapshot(), std::vector<std::string>{"open"});
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(workLog.drawingMade, nullptr);
}

TEST_F(ShellTest, FullScreenStartUpNeverAsksNorChangesTheMode)
{
    platform.desktopWidth = 1920;
    platform.desktopHeight = 1080;
    platform.modes = kWideDisplay;
    platform.changeableModes = kWideDisplay;
    platform.tickAdvance = 10;
    // Offered, but there is no question to overlap (and none to wait for).
    platform.earlyContext = true;
    // Ends in frame 3; the frame that reports the end is not drawn, so two aspects are recorded.
    workLog.endShowAtFrame = 3;
    ShellWork work = fakeWork(run);
    work.display = {DisplayChoice::Kind::fullScreen, 1024, 768};
    EXPECT_EQ(startUp(platform, work), 0);
    const auto calls = platform.callsSnapshot();
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"open", "createWindow coverScreen", "showWindow", "hideCursor"}));
    // rfind with position 0 tests whether the call starts with the prefix.
    for (const std::string& call : calls)
        EXPECT_NE(call.rfind("changeDisplayMode", 0), 0u) << call;
    EXPECT_TRUE(platform.boxes.empty());
    // The early context was offered but never made, since no question was asked.
    EXPECT_EQ(indexOf(calls, "createEarlyGlContext 1024x768"), calls.size());
    // The viewport is set once, to the desktop's size.
    EXPECT_EQ(workLog.viewports, std::vector<std::string>{"1920x1080"});
    EXPECT_EQ(workLog.aspects, std::vector<float>(2, 1920.0f / 1080.0f));
}

// Where the view follows the window, a new size told while a frame runs fits the viewport and
// the aspect from the next frame on; a minimised window (0 x 0) keeps the last view. After the question the view
// is the frame's own whatever the window is told.
struct ResizeCase {
    const char* name;
    uint32_t viewSize;  // as the display set-up left it
    float aspect;       // flags.aspectRatio
    PlatformEvent resize;
    std::vector<std::string> viewports;
    std::vector<float> aspects;
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResizedWindow : public ShellTest, public ::testing::WithParamInterface<ResizeCase> {};

// Frame 2 delivers the resize and frame 3 quits; all three frames are drawn, so three aspects are
// recorded and the new size shows from frame 3 on.
TEST_P(ResizedWindow, TheViewFollowsItsShape)
{
    const ResizeCase& c = GetParam();
    flags.viewSize.store(c.viewSize);
    flags.aspectRatio = c.aspect;
    flags.sceneReady.store(true);
    platform.tickAdvance = 10;
    workLog.resizeAtFrame = 2;
    workLog.resize = c.resize;
    workLog.quitAtFrame = 3;
    ShellWork work = fakeWork(run);
    EXPECT_EQ(renderThread(platform, work, flags), 0);
    EXPECT_EQ(workLog.viewports, c.viewports);
    EXPECT_EQ(workLog.aspects, c.aspects);
}

// In "wider" frames 1 and 2 draw at 1280 / 720 and frame 3 at 1600 / 600; a 0 x 0 size sets no new
// viewport; a view size of 0 sets no viewport at all and every frame keeps flags.aspectRatio.
INSTANTIATE_TEST_SUITE_P(
    Shell, ResizedWindow,
    ::testing::Values(
        ResizeCase{"wider", packViewSize(1280, 720), 1.7777778f, resizeEvent(1600, 600),
                   {"1280x720", "1600x600"}, {1280.0f / 720.0f, 1280.0f / 720.0f, 1600.0f / 600.0f}},
        ResizeCase{"narrower_than_high", packViewSize(1024, 768), 1.3333334f, resizeEvent(500, 900),
                   {"1024x768", "500x900"}, {1.3333334f, 1.3333334f, 500.0f / 900.0f}},
        ResizeCase{"minimised_keeps_the_view", packViewSize(1280, 720), 1.7777778f, resizeEvent(0, 0),
                   {"1280x720"}, {1280.0f / 720.0f, 1280.0f / 720.0f, 1280.0f / 720.0f}},
        ResizeCase{"after_the_question_the_frames_own_view", 0, 1.7777778f, resizeEvent(800, 600),
                   {}, {1.7777778f, 1.7777778f, 1.7777778f}}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

// With no window made, set-up returns false and leaves a non-empty error.
TEST_F(ShellTest, NoWindowAtAllIsAnError)
{
    platform.windowFails = true;
    std::string error;
    EXPECT_FALSE(setUpDisplay(platform, flags, error));
    EXPECT_FALSE(error.empty());
}

// --- frame pacing ---

struct PacingCase {
    const char* name;
    // The tick the previous frame ended at; waitForFrame moves it on to the last reading.
    uint32_t last;
    std::vector<uint32_t> ticks;  // what the clock answers, in order
    std::vector<uint32_t> sleeps;
    int32_t elapsed;
};

void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class Pacing : public ShellTest, public ::testing::WithParamInterface<PacingCase> {};

// One reading; if fewer than 10 ms have passed the rest is slept once and the clock read again;
// the elapsed time is measured from the last reading and every scripted tick must be used.
TEST_P(Pacing, SleepsOnceThenPassesTheMeasuredTime)
{
    const PacingCase& c = GetParam();
    platform.ticks.assign(c.ticks.begin(), c.ticks.end());
    uint32_t last = c.last;
    EXPECT_EQ(waitForFrame(platform, last), c.elapsed);
    EXPECT_EQ(platform.sleeps, c.sleeps);
    EXPECT_EQ(last, c.ticks.back());
    EXPECT_TRUE(platform.ticks.empty());
}

// From 5000 a reading of 5003 sleeps 7, and the reading after the sleep, 12 or 8, is passed on as
// is; readings are subtracted as unsigned 32-bit values, so 0xFFFFFFFC to 0x10 is 20, and from
// 0xFFFFFFFE a reading of 0xFFFFFFFF is 1, sleeps 9, then 0x8 gives 10.
INSTANTIATE_TEST_SUITE_P(
    Shell, Pacing,
    ::testing::Values(
        PacingCase{"three_ms_ago_sleeps_seven", 5000, {5003, 5010}, {7}, 10},
        PacingCase{"oversleep_passes_the_remeasured_time", 5000, {5003, 5012}, {7}, 12},
        PacingCase{"undersleep_is_not_checked_again", 5000, {5003, 5008}, {7}, 8},
        PacingCase{"same_ms_sleeps_ten", 5000, {5000, 5010}, {10}, 10},
        PacingCase{"twenty_five_ms_ago_no_sleep", 5000, {5025}, {}, 25},
        PacingCase{"exactly_ten_no_sleep", 5000, {5010}, {}, 10},
        PacingCase{"tick_count_wraps", 0xFFFFFFFCu, {0x00000010u}, {}, 20},
        PacingCase{"wrap_during_the_sleep", 0xFFFFFFFEu, {0xFFFFFFFFu, 0x00000008u}, {9}, 10}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// --- what the window's events mean ---

struct EventCase {
    const char* name;
    PlatformEvent event;
    bool quits;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class EventTable : public ShellTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTable, QuitsOrNot)
{
    const EventCase& c = GetParam();
    // A quitting event both sets quitRequested and posts exactly one quit to the message loop.
    handleEvent(platform, flags, c.event);
    EXPECT_EQ(flags.quitRequested.load(), c.quits);
    EXPECT_EQ(platform.quitPosts, c.quits ? 1 : 0);
}

// Closing the window, Esc, F2 and a left click quit; any other key, the right and middle buttons
// and a resize do not.
INSTANTIATE_TEST_SUITE_P(
    Shell, EventTable,
    ::testing::Values(EventCase{"window_closed", kindEvent(EventKind::windowClosed), true},
                      EventCase{"escape", keyEvent(InputKey::escape), true},
                      EventCase{"f2", keyEvent(InputKey::f2), true},
                      EventCase{"other_key", keyEvent(InputKey::other), false},
                      EventCase{"left_click", buttonEvent(MouseButton::left), true},
                      EventCase{"right_click", buttonEvent(MouseButton::right), false},
                      EventCase{"middle_click", buttonEvent(MouseButton::middle), false},
                      EventCase{"resized", resizeEvent(800, 600), false}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// --- the render thread ---

TEST_F(ShellTest, RenderLoopRunsPacedFramesUntilQuitIsSeenAfterAFrame)
{
    flags.sceneReady.store(true);
    workLog.quitAtFrame = 3;
    // 100 is the start; then 104 sleeps 6 and reads 110, 135 needs no sleep, and 140 sleeps 5 and
    // reads 150.
    platform.ticks = {100, 104, 110, 135, 140, 150};
    EXPECT_EQ(renderThread(platform, fakeWork(run), flags), 0);
    // 100 is the start; frames at 110 (after a sleep of 6), 135, 150 (after a sleep of 5).
    EXPECT_EQ(workLog.frames, (std::vector<int32_t>{10, 25, 15}));
    EXPECT_EQ(platform.sleeps, (std::vector<uint32_t>{6, 5}));
    const auto calls = platform.callsSnapshot();
    // The swap interval is set only once a context exists.
    EXPECT_LT(indexOf(calls, "createGlContext"), indexOf(calls, "setSwapInterval 1"));
    // Without an early context there is no warm-up, and the render thread never calls startShow.
    EXPECT_EQ(workLog.events, (std::vector<std::string>{"initGraphics"}));
    EXPECT_NE(indexOf(calls, "destroyGlContext"), calls.size());
}

// A quit already set when the loop starts means no frame at all.
TEST_F(ShellTest, NoFrameWhenQuitCameBeforeTheFirst)
{
    flags.sceneReady.store(true);
    flags.quitRequested.store(true);
    EXPECT_EQ(renderThread(platform, fakeWork(run), flags), 0);
    EXPECT_TRUE(workLog.frames.empty());
}

TEST_F(ShellTest, EndOfShowStopsFramesAndEndsTheMessageLoop)
{
    flags.sceneReady.store(true);
    platform.tickAdvance = 10;
    // The end reported in frame 2 stops the loop there, and one quit is posted so the main
    // thread's message loop ends too.
    workLog.endShowAtFrame = 2;
    EXPECT_EQ(renderThread(platform, fakeWork(run), flags), 0);
    EXPECT_EQ(workLog.frames.size(), 2u);
    EXPECT_EQ(platform.quitPosts, 1);
    const auto calls = platform.callsSnapshot();
    EXPECT_NE(indexOf(calls, "postQuit"), calls.size());
}

struct GraphicsFailureCase {
    const char* name;
    bool contextFails;
    bool graphicsFail;
};

void PrintTo(const GraphicsFailureCase& c, std::ostream* out) { *out << c.name; }

class GraphicsFailure : public ShellTest, public ::testing::WithParamInterface<GraphicsFailureCase> {};

TEST_P(GraphicsFailure, ReportedAndNoFrames)
{
    flags.sceneReady.store(true);
    platform.glContextFails = GetParam().contextFails;
    workLog.graphicsFail = GetParam().graphicsFail;
    ::testing::internal::CaptureStderr();
    // Code 1, no frames, one error box whose text also reaches standard error, and one quit posted
    // so the main thread does not wait forever.
    EXPECT_EQ(renderThread(platform, fakeWork(run), flags), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(workLog.frames.empty());
    ASSERT_EQ(platform.boxes.size(), 1u);
    // A box is recorded as title and text joined by '|'.
    const std::string shown = platform.boxes[0].substr(platform.boxes[0].find('|') + 1);
    EXPECT_NE(err.find(shown), std::string::npos) << err;
    EXPECT_NE(shown.find(GetParam().contextFails ? "OpenGL context" : "glCreateProgram"),
              std::string::npos);
    EXPECT_EQ(platform.quitPosts, 1);
}

INSTANTIATE_TEST_SUITE_P(Shell, GraphicsFailure,
                         ::testing::Values(GraphicsFailureCase{"no_context", true, false},
                                           GraphicsFailureCase{"no_shaders", false, true}),
                         [](const ::testing::TestParamInfo<GraphicsFailureCase>& info) {
                             return std::string(info.param.name);
                         });

// --- the whole start-up ---

TEST_F(ShellTest, StartUpRunsInOrderAndEndsOnEscape)
{
    platform.clock = 777000;
    platform.tickAdvance = 3;
    platform.modes = kWideDisplay;
    // Only the third event quits; the other key and the right click before it are ignored.
    platform.events = {keyEvent(InputKey::other), buttonEvent(MouseButton::right),
                       keyEvent(InputKey::escape), keyEvent(InputKey::other)};
    EXPECT_EQ(startUp(platform, fakeWork(run)), 0);

    const auto calls = platform.callsSnapshot();
    // The first five calls: open, question, window, show, hide cursor.
    const std::vector<std::string> start(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(start, (std::vector<std::string>{"open", "messageBox Full Screen?", "createWindow",
                                               "showWindow", "hideCursor"}));
    // Seeded from the clock before the scene, which comes before the music.
    EXPECT_EQ(workLog.seedAtBuild, 777003u);
    EXPECT_EQ(workLog.events.front(), "startShow");
    // The song cue is played once.
    EXPECT_EQ(platform.sounds, std::vector<SoundCue>{SoundCue::song});
    // The render thread is done with GL before the display mode and the cursor come back.
    const size_t destroyed = indexOf(calls, "destroyGlContext");
    ASSERT_NE(destroyed, calls.size());
    // GL is torn down before the display mode comes back, and the cursor is shown last of all.
    EXPECT_LT(destroyed, indexOf(calls, "restoreDisplayMode"));
    EXPECT_EQ(calls.back(), "showCursor");
    EXPECT_TRUE(platform.cursorVisible);
    // The key after Esc was never handled.
    EXPECT_EQ(platform.quitPosts, 1);
}

// A quit while the render thread waits in a shader report: the report (and the one after it)
// is closed instead of waited for, and the program ends as after any quit.
struct ReportQuitCase {
    const char* name;
    PlatformEvent event;
};

void PrintTo(const ReportQuitCase& c, std::ostream* out) { *out << c.name; }

class QuitDuringShaderReport : public ShellTest, public ::testing::WithParamInterface<ReportQuitCase> {};

TEST_P(QuitDuringShaderReport, ClosesTheReportsAndEndsWithCodeZero)
{
    platform.tickAdvance = 10;
    // Reports stay open until the program closes them, as a user's box would, so the render thread
    // blocks in the first one.
    platform.reportsStayOpen = true;
    workLog.rejectedShaders = 2;
    int result = -1;
    // startUp runs on its own thread because it blocks while the report is open; the test thread
    // then sends the quitting event.
    std::thread program([&] { result = startUp(platform, fakeWork(run)); });
    const bool reportShown = platform.waitForOpenBox();
    platform.sendEvent(GetParam().event);
    program.join();

    // The assertion comes after join, so a failure cannot leave a joinable std::thread behind,
    // which would terminate the process when destroyed.
    ASSERT_TRUE(reportShown);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(platform.boxesLeftOpen, 0) << "the program waited for the user to close a report";
    int reports = 0;
    for (const std::string& box : platform.boxes)
        reports += box.rfind("The shader engine says:|0:1(1): error: syntax error", 0) == 0;
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(workLog.frames.empty());
    const auto calls = platform.callsSnapshot();
    EXPECT_LT(indexOf(calls, "destroyGlContext"), indexOf(calls, "restoreDisplayMode"));
    EXPECT_EQ(calls.back(), "showCursor");
    EXPECT_TRUE(platform.cursorVisible);
}

// Each of the four quitting events closes the reports the same way.
INSTANTIATE_TEST_SUITE_P(
    Shell, QuitDuringShaderReport,
    ::testing::Values(ReportQuitCase{"escape", keyEvent(InputKey::escape)}, ReportQuitCase{"f2", keyEvent(InputKey::f2)},
                      ReportQuitCase{"left_click", buttonEvent(MouseButton::left)},
                      ReportQuitCase{"close", kindEvent(EventKind::windowClosed)}),
    [](const ::testing::TestParamInfo<ReportQuitCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, EndOfShowShutsDownInOrderWithCodeZero)
{
    platform.answer = BoxAnswer::yes;
    platform.modes = kWideDisplay;
    // Only 1024 x 768 is accepted, so the first change succeeds and the show runs full screen for
    // four frames.
    platform.changeableModes = {{1024, 768}};
    platform.tickAdvance = 10;
    workLog.endShowAtFrame = 4;
    EXPECT_EQ(startUp(platform, fakeWork(run)), 0);
    EXPECT_EQ(workLog.frames.size(), 4u);
    const auto calls = platform.callsSnapshot();
    EXPECT_LT(indexOf(calls, "destroyGlContext"), indexOf(calls, "restoreDisplayMode"));
    EXPECT_EQ(calls.back(), "showCursor");
}

TEST_F(ShellTest, BrokenMessageLoopStopsTheRenderThreadAndEndsWithCodeOne)
{
    // The message loop then ends without a quit, as if the system stopped delivering events;
    // startUp must still stop the render thread before restoring the display mode.
    platform.waitForQuitWhenEmpty = false;
    platform.tickAdvance = 10;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startUp(platform, fakeWork(run)), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("kabrino: the system stopped handing the window its events"),
              std::string::npos);
    const auto calls = platform.callsSnapshot();
    EXPECT_LT(indexOf(calls, "destroyGlContext"), indexOf(calls, "restoreDisplayMode"));
}

TEST_F(ShellTest, NoDisplayEndsWithCodeOne)
{
    // When the display cannot be opened, startUp stops before any window or work.
    platform.openSucceeds = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startUp(platform, fakeWork(run)), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no display"), std::string::npos);
    EXPECT_TRUE(platform.windows.empty());
    EXPECT_TRUE(workLog.events.empty());
}

TEST_F(ShellTest, AContextKindTheSystemCannotMakeEndsWithCodeOneBeforeTheQuestion)
{
    ShellWork work = fakeWork(run);
    work.context = GlContextKind::core33;  // the scripted system makes compatibility contexts only
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startUp(platform, work), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot make the OpenGL context"), std::string::npos);
    ASSERT_EQ(platform.boxes.size(), 1u);
    // The only box is the program's own error box, shown before the question would have been
    // asked.
    EXPECT_EQ(platform.boxes[0].substr(0, platform.boxes[0].find('|')), "kabrino");
    EXPECT_TRUE(platform.windows.empty());
    EXPECT_TRUE(workLog.events.empty());
}

// A failed graphics set-up still restores the display mode and shows the cursor.
TEST_F(ShellTest, NoShadersEndsWithCodeOneAfterAnOrderlyShutdown)
{
    platform.tickAdvance = 10;
    workLog.graphicsFail = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startUp(platform, fakeWork(run)), 1);
    ::testing::internal::GetCapturedStderr();
    const auto calls = platform.callsSnapshot();
    EXPECT_EQ(calls.back(), "showCursor");
    EXPECT_NE(indexOf(calls, "restoreDisplayMode"), calls.size());
}

// --- OpenGL set up while the question is open ---

TEST_F(ShellTest, EarlyContextIsSetUpAndWarmedThenMovedOntoTheWindow)
{
    // With an early context, graphics are set up and warmed once while the question is open, then
    // the work moves onto the window's context.
    platform.earlyContext = true;
    platform.tickAdvance = 10;
    workLog.endShowAtFrame = 2;
    EXPECT_EQ(startUp(platform, fakeWork(run)), 0);

    EXPECT_EQ(std::count(workLog.events.begin(), workLog.events.end(), "initGraphics"), 1);
    const size_t init = indexOf(workLog.events, "initGraphics");
    EXPECT_LT(init, indexOf(workLog.events, "warmUp", init));
    EXPECT_NE(indexOf(workLog.events, "warmUp"), workLog.events.size());
    const auto calls = platform.callsSnapshot();
    // The early context is made at 1024 x 768, before the window's own context.
    const size_t early = indexOf(calls, "createEarlyGlContext 1024x768");
    ASSERT_NE(early, calls.size());
    EXPECT_LT(early, indexOf(calls, "createGlContext"));
    EXPECT_LT(indexOf(calls, "showWindow"), indexOf(calls, "createGlContext"));
    EXPECT_EQ(workLog.frames.size(), 2u);
}

// An early set-up failure is kept until the window is shown, then told in an error box and on
// standard error.
TEST_F(ShellTest, EarlySetUpFailureIsToldOnceTheWindowIsUp)
{
    platform.earlyContext = true;
    platform.tickAdvance = 10;
    workLog.graphicsFail = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startUp(platform, fakeWork(run)), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("glCreateProgram"), std::string::npos);

    const auto calls = platform.callsSnapshot();
    const size_t failure = indexOf(calls, "messageBox kabrino");
    ASSERT_NE(failure, calls.size());
    EXPECT_LT(indexOf(calls, "showWindow"), failure);
    // No warm-up follows a failed set-up, and no frames run.
    EXPECT_EQ(std::count(workLog.events.begin(), workLog.events.end(), "warmUp"), 0);
    EXPECT_TRUE(workLog.frames.empty());
}

// Both shader reports from the early set-up are shown only once the window is up, then the show
// runs its single frame.
TEST_F(ShellTest, ShaderReportsOfTheEarlySetUpWaitForTheWindow)
{
    platform.earlyContext = true;
    platform.tickAdvance = 10;
    workLog.rejectedShaders = 2;
    workLog.endShowAtFrame = 1;
    EXPECT_EQ(startUp(platform, fakeWork(run)), 0);

    const auto calls = platform.callsSnapshot();
    const size_t shown = indexOf(calls, "showWindow");
    const size_t firstReport = indexOf(calls, "messageBox The shader engine says:");
    ASSERT_NE(firstReport, calls.size());
    EXPECT_LT(shown, firstReport);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "messageBox The shader engine says:"), 2);
    EXPECT_EQ(workLog.frames.size(), 1u);
}

// The drawing's state belongs to the render thread: made once when it starts, the same one
// handed to the set-up, the warm-up (with a context early) and every frame, destroyed when it
// ends.
class DrawingOwnership : public ShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DrawingOwnership, OneDrawingForEveryCallDestroyedAtTheEnd)
{
    // Frame 3 ends the show and is not drawn, so two frames are drawn in both cases.
    platform.earlyContext = GetParam();
    platform.tickAdvance = 10;
    workLog.endShowAtFrame = 3;
    EXPECT_EQ(startUp(platform, fakeWork(run)), 0);

    ASSERT_NE(workLog.drawingMade, nullptr);
    const size_t calls = GetParam() ? 4 : 3;  // set-up, the warm-up if early, two frames
    EXPECT_EQ(workLog.drawingsHanded, std::vector<Drawing*>(calls, workLog.drawingMade));
    EXPECT_EQ(workLog.drawingDestroyed, workLog.drawingMade);
}

INSTANTIATE_TEST_SUITE_P(Shell, DrawingOwnership, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "early_context" : "late_context");
                         });

// An early start whose window then fails: the render thread's context is destroyed before the
// error box, the window's context is never made, and the cursor is shown last.
TEST_F(ShellTest, NoWindowAfterAnEarlyStartEndsTheRenderThreadFirst)
{
    platform.earlyContext = true;
    platform.windowFails = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startUp(platform, fakeWork(run)), 1);
    ::testing::internal::GetCapturedStderr();

    const auto calls = platform.callsSnapshot();
    const size_t destroyed = indexOf(calls, "destroyGlContext");
    ASSERT_NE(destroyed, calls.size());
    EXPECT_LT(destroyed, indexOf(calls, "messageBox kabrino"));
    EXPECT_EQ(indexOf(calls, "createGlContext"), calls.size());
    EXPECT_TRUE(workLog.frames.empty());
    EXPECT_EQ(calls.back(), "showCursor");
}

}  // namespace
