// The program's shell: the start-up question, display mode and window, the scene and the
// music, the render thread with its frame pacing, the message loop and the shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "render/gl_loader.h"
#include "render/render_path.h"
#include "render/shader_report.h"
#include "platform/platform.h"

// The work the shell drives, on the show the demo owns (`user`). The demo wires in startShow,
// its drawing path and frameStep; tests put recorders in their place.
struct ShellWork {
    void* user = nullptr;  // handed to startShow and frameStep
    void (*startShow)(void* user, uint32_t seed, MediaCommandHandler media) = nullptr;
    GlContextKind glContext = GlContextKind::compatibility;  // what the drawing needs
    // The drawing's state: made once by the render thread when it starts, handed to each
    // call below, destroyed when it ends.
    Drawing* (*createDrawing)() = nullptr;
    void (*destroyDrawing)(Drawing* drawing) = nullptr;
    // Shader logs go to the report it is handed (the platform's message box).
    bool (*initGraphics)(Drawing& drawing, GlProcLoader loader, const ShaderReport& report,
                         std::string& error) = nullptr;
    void (*draw)(Drawing& drawing, const ShowState& show, float aspect) = nullptr;  // one frame; may be null
    bool (*frameStep)(void* user, const FrameTarget& target, int32_t dtMs) = nullptr;  // true: the show ended
    // One frame drawn unseen on a context set up before the show exists, leaving the GL
    // state as it was; may be null.
    void (*warmUp)(Drawing& drawing) = nullptr;
};

constexpr const char* kWindowClass = "KABRINO";
constexpr const char* kWindowTitle = "kabrino!";

// Runs the whole program; returns its exit code (0, or 1 when there is no display or no
// usable OpenGL 2.0 context). Failed shader compiles are shown in the platform's message
// boxes meanwhile; a quit closes any such box still open instead of waiting for it.
int startUp(Platform& platform, const ShellWork& work);

// Steps 2 to 4 of start-up: the question, the display mode, the window (its events go to
// handleEvent with `flags`), the hidden cursor and flags.aspectRatio. False, with a reason,
// when not even the plain window could be made.
bool setUpDisplay(Platform& platform, RunFlags& flags, std::string& error);

// What the window's events mean: Esc, F2, a left click and the window's end quit (the flag,
// then the event loop); every other key, button and paint does nothing.
void handleEvent(Platform& platform, RunFlags& flags, const PlatformEvent& event);

// Waits until at least 10 ms have passed since `last` (one sleep, no second check), moves
// `last` to now and returns the elapsed milliseconds.
int32_t waitForFrame(Platform& platform, uint32_t& last);

// The render thread: sets up OpenGL early where the platform can, waits for the scene (or a
// quit), sets up OpenGL on the window, runs paced frames until a quit is requested or the
// show ends. Returns 0, or 1 when OpenGL could not be set up.
int renderThread(Platform& platform, const ShellWork& work, RunFlags& flags);
