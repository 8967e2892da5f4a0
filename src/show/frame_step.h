// One frame of the show: timeline and shoreline, photons, damping, the scroll text, the
// scene's advance, always in this order. A frame goes in; what it produced comes out: whether
// the show ended, its sound cue, and a view of what the drawing needs. The caller draws from
// the view and presents when it likes; the step itself draws nothing.
#pragma once

#include <cstdint>

#include "scene/camera.h"
#include "scene/duck_motion.h"
#include "scene/scene.h"
#include "scene/streams.h"
#include "show/show_state.h"
#include "show/sound_cue.h"
#include "water/grid.h"
#include "water/water_scratch.h"

// The demo's paced frame time.
constexpr int32_t kFrameMs = 10;

// What a frame works in, and the heights it shows; the one who runs the frames owns it (it is
// large: keep it off a thread's stack).
struct FrameScratch {
    WaterScratch water;
    // The frame's heights with the scroll text pressed in: what is drawn, never simulated.
    alignas(64) float drawnHeights[kGridCells];
};

// What the drawing of one frame reads, and nothing else. The pointers stay valid until the
// show or the scratch they point into changes (the next step).
struct FrameView {
    const DuckState* ducks = nullptr;
    const StreamState* streams = nullptr;
    const float* heights = nullptr;         // kGridCells, the scroll text pressed in
    const uint8_t* collisionMap = nullptr;  // kGridCells, non-zero where there is no water
    CameraState camera;                     // as this frame is seen (the show swings on)
    float waterLevel = 0.0f;
    int32_t bathVariant = 0;                // bath shown, 0 or 1
};

// What one frame produced.
struct FrameResult {
    bool ran = false;     // false before the show was started: nothing happened
    bool ended = false;   // the scroll text's end code fired: nothing to draw, no more frames
    SoundCue cue = SoundCue::none;  // what is to be heard from this frame on
    FrameView view;       // what to draw; only when ran and not ended
};

// A show with the scratch its frames work in: what a program that runs the show owns (large:
// on the heap).
struct ShowRun {
    ShowState show;
    FrameScratch scratch;
};

// A view of a show as it stands, drawn with `heights` (a warm-up frame, a test's still show).
FrameView viewOfShow(const ShowState& show, const float* heights);

// What the drawing of a frame shows but does not change, advanced before it is drawn: the
// camera's aim, the ducks' rocking and the streams, in the order the drawing uses them.
void advanceScene(ShowState& show);

// What a scroller step's events do to the show: a bath code switches the bath (even in the
// frame the end code fires in), the end code ends the show.
void applyScrollEvents(ShowState& show, const ScrollEvents& events);

// Runs one frame of dtMs milliseconds (nothing until the show is started). The frame the end
// code fires in advances no further than the scroller.
FrameResult frameStep(ShowState& show, FrameScratch& scratch, int32_t dtMs);
