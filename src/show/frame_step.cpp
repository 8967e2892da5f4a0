#include "show/frame_step.h"

#include "util/numeric.h"
#include "water/photons.h"
#include "water/shoreline.h"

FrameView viewOfShow(const ShowState& show, const float* heights)
{
    FrameView view;
    view.ducks = &show.ducks;
    view.streams = &show.streams;
    view.heights = heights;
    view.collisionMap = show.water.CollisionMap;
    view.camera = show.camera;
    view.waterLevel = show.timeline.waterLevel;
    view.bathVariant = show.bathVariant;
    return view;
}

void advanceScene(ShowState& show)
{
    const float level = show.timeline.waterLevel;
    aimCamera(show.camera, level);
    advanceMainDuck(show.ducks, show.random, level);
    if (show.bathVariant == 1)
        advanceExtraDucks(show.ducks, show.random, level);
    buildStreams(show.streams, show.random, show.timeline.tapsRunning != 0, level);
}

void applyScrollEvents(ShowState& show, const ScrollEvents& events)
{
    if (events.bathVariant >= 0)
        show.bathVariant = events.bathVariant;
    if (events.ended)
        show.showEnded = true;
}

FrameResult frameStep(ShowState& show, FrameScratch& scratch, int32_t dtMs)
{
    FrameResult result;
    if (!show.sceneReady)
        return result;
    result.ran = true;

    WaterState& water = show.water;
    // The map trails the drawn water by one frame: it is built at the level the frame began with.
    const float level = show.timeline.waterLevel;
    result.cue = advanceShow(show.timeline, dtMs);
    rebuildCollisionMap(water, scratch.water, show.scene.bathMesh[show.bathVariant], level);
    stepPhotons(water, show.random, dtMs, show.timeline.tapsRunning != 0);
    depositPhotons(water, scratch.water);
    dampHeightField(water);

    // The text is pressed into a copy: the simulation never sees it.
    copyWords(scratch.drawnHeights, water.HeightField, sizeof water.HeightField);
    applyScrollEvents(show, updateScroller(show.scroller, scratch.drawnHeights, dtMs));
    result.ended = show.showEnded;
    // The end code stops the show at once: nothing more is advanced or drawn.
    if (result.ended)
        return result;
    advanceScene(show);
    result.view = viewOfShow(show, scratch.drawnHeights);
    // Seen from the next frame on.
    swingCamera(show.camera);
    return result;
}
