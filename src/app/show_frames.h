// The show as every program shows it, frame after frame: the desktop shell and the page run
// the same frame, and only decide when it comes (a paced thread, the browser's main loop).
// A frame is stepped, its cue handed on, described as a draw list and carried out by the
// path; the warm-up frame is a list described without the show.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "render/path_executor.h"
#include "show/frame_step.h"

struct ShowFrames {
    ShowRun* run = nullptr;
    const PathExecutor* path = nullptr;
    Drawing* drawing = nullptr;  // made by path->create; its owner destroys it
    FrameResult (*step)(ShowState& show, FrameScratch& scratch, int32_t dtMs) = ::frameStep;
    // Where a frame's cue goes (cues other than none only).
    void (*play)(SoundCue cue, void* user) = nullptr;
    void* playUser = nullptr;
    // Times a frame's parts when set (milliseconds, any origin).
    double (*clock)() = nullptr;
    double steppingMs = 0.0;  // summed over the frames drawn, with the clock
    double drawingMs = 0.0;
    DrawList list = {};  // the frame being drawn
};

// Sets the path up in the current context with the scene's meshes (built here, once) and
// draws the warm-up frame unseen. False, with a reason, when the path cannot serve.
bool initShowFrames(ShowFrames& frames, GlProcLoader loader, const ShaderReport& report, std::string& error);
void warmUpShowFrames(ShowFrames& frames);

// One frame of `elapsedMs`, drawn for a display of `aspect`. False when the show ended in it:
// nothing drawn, and no frame follows.
bool runShowFrame(ShowFrames& frames, int32_t elapsedMs, float aspect);

// The one rule for what ends the show: Esc, F2, a left click and the window's (or the page's
// full screen's) end; every other key and button does nothing.
bool endsShow(const PlatformEvent& event);
