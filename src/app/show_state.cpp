/*
 * Returns the show's shared state to its start-up values by calling each layer's own reset in
 * turn, then zeroing the height backup and clearing the three shared flags.
 */
#include "app/show_state.h"

#include <cstring>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "scene/camera.h"
#include "scene/ducks.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "water/grid.h"
#include "water/photons.h"
#include "water/surface.h"

void resetShowState()
{
    resetWaterGrid();
    resetPhotons();
    resetTimeline();
    resetScroller();
    resetCamera();
    resetDucks();
    resetSurface();
    std::memset(heightBackup, 0, sizeof heightBackup);
    sceneReady = false;
    quitRequested = false;
    showEnded = false;
}
