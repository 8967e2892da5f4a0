// One frame of the show: timeline and shoreline, photons, damping, the scroll-text stamp,
// the scene's advance, the drawing and the buffer swap, always in this order.
#pragma once

#include <cstdint>

#include "render/frame_size.h"
#include "scene/show_state.h"
#include "show/media.h"
#include "water/water_scratch.h"

// The demo's paced frame time.
constexpr int32_t kFrameMs = 10;

// What a frame works in and drops again; the one who runs the frames owns it (it is large:
// keep it off a thread's stack).
struct FrameScratch {
    WaterScratch water;
    // The unstamped heights while the scroll text is pressed into the field and drawn.
    alignas(64) float heightBackup[kGridCells];
};

// Where a frame goes: the window, the capture tool or a test. Drawing only reads the state.
struct FrameTarget {
    void (*draw)(const ShowState& show, void* user) = nullptr;  // drawScene for the real thing
    void (*present)(void* user) = nullptr;                      // swaps the buffers
    MediaCommandHandler media = nullptr;                        // the drain sound's requests; null: silent
    void* user = nullptr;
};

// What the drawing of a frame shows but does not change, advanced before it is drawn: the
// camera's aim, the ducks' rocking and the streams, in the order the drawing uses them.
void advanceScene(ShowState& show);

// What a scroller step's events do to the show: a bath code switches the bath (even in the
// frame the end code fires in), the end code ends the show.
void applyScrollEvents(ShowState& show, const ScrollEvents& events);

// Runs one frame of dtMs milliseconds (nothing until the scene is ready). Returns true when
// the scroll text's end code fired in it: that frame advances no further than the scroller
// and draws nothing.
bool frameStep(ShowState& show, FrameScratch& scratch, const FrameTarget& target, int32_t dtMs);
