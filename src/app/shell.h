// The program's shell: the start-up question, display mode and window, the scene and the
// music, the render thread with its frame pacing, the message loop and the shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "app/display_choice.h"
#include "app/run_state.h"
#include "platform/platform.h"
#include "render/gl_loader.h"
#include "render/no_drawing.h"
#include "render/path_executor.h"
#include "render/shader_report.h"
#include "show/frame_step.h"
#include "show/show_start.h"

// What the shell runs: the show the demo owns and the drawing path that shows it (a row of
// render_path.h's table: the context it asks for, its executor). The render thread makes the
// path's drawing when it starts (handed to every call of the path, destroyed when it ends);
// shader logs go to the platform's message box. The show's start and frame are the real
// ones; tests put recorders in their place.
struct ShellWork {
    ShowRun* run = nullptr;
    GlContextKind context = GlContextKind::compatibility;
    const PathExecutor* path = &kNoDrawingExecutor;
    SoundCue (*startShow)(ShowState& show, uint32_t seed) = ::startShow;
    FrameResult (*frameStep)(ShowState& show, FrameScratch& scratch, int32_t dtMs) = ::frameStep;
    DisplayChoice display;  // the command line's; the question by default
};

constexpr const char* kWindowTitle = "kabrino!";

// Runs the whole program; returns its exit code (0, or 1 when there is no display, no
// usable OpenGL 2.0 context or the system's event loop failed, or 2 when the window asked for
// is larger than the screen, said before any window opens). Failed shader compiles are shown
// in the platform's message boxes meanwhile; a quit closes any such box still open instead of
// waiting for it.
int startUp(Platform& platform, const ShellWork& work);

// The start-up's display: the question, the display mode, the window (its events go to
// handleEvent with `flags`), the hidden cursor and flags.aspectRatio. False, with a reason,
// when not even the plain window could be made. With --fullscreen or --window there is no
// question and no mode change: the window covers the desktop or has the size asked for, and
// flags.viewSize holds its size.
bool setUpDisplay(Platform& platform, RunFlags& flags, std::string& error);
bool setUpDisplay(Platform& platform, RunFlags& flags, const DisplayChoice& choice, std::string& error);

// False, with a reason, when `choice` cannot be had on this screen: a window larger than the
// desktop. Asked before anything is shown.
bool displayChoiceFits(Platform& platform, const DisplayChoice& choice, std::string& error);

// What the window's events mean: an event that ends the show (endsShow, show_frames.h) quits
// (the flag, then the event loop); a new size is the view's where the view follows the window;
// every other does nothing.
void handleEvent(Platform& platform, RunFlags& flags, const PlatformEvent& event);

// Waits until at least 10 ms have passed since `last` (one sleep, no second check), moves
// `last` to now and returns the elapsed milliseconds.
int32_t waitForFrame(Platform& platform, uint32_t& last);

// The render thread: sets up OpenGL early where the platform can, waits for the scene (or a
// quit), sets up OpenGL on the window, runs paced frames until a quit is requested or the
// show ends: each frame is run (runShowFrame, show_frames.h), fitted to flags.viewSize where
// that is set, and presented. Returns
// 0, or 1 when OpenGL could not be set up.
int renderThread(Platform& platform, const ShellWork& work, RunFlags& flags);
