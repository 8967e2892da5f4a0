#include "app/frame_step.h"

#include "util/numeric.h"
#include "water/photons.h"
#include "water/shoreline.h"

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

bool frameStep(ShowState& show, FrameScratch& scratch, const FrameTarget& target, int32_t dtMs)
{
    if (!show.sceneReady)
        return false;

    WaterState& water = show.water;
    // The map trails the drawn water by one frame: it is built at the level the frame began with.
    const float level = show.timeline.waterLevel;
    advanceShow(show.timeline, dtMs, target.media);
    rebuildCollisionMap(water, scratch.water, show.scene.bathMesh[show.bathVariant], level);
    stepPhotons(water, show.random, dtMs, show.timeline.tapsRunning != 0);
    depositPhotons(water, scratch.water);
    dampHeightField(water);

    copyWords(scratch.heightBackup, water.HeightField, sizeof water.HeightField);
    applyScrollEvents(show, updateScroller(show.scroller, water.HeightField, dtMs));
    // The end code stops the show at once: nothing more is advanced, drawn or swapped.
    if (!show.showEnded) {
        advanceScene(show);
        if (target.draw != nullptr)
            target.draw(show, target.user);
        // Seen from the next frame on.
        swingCamera(show.camera);
    }
    copyWords(water.HeightField, scratch.heightBackup, sizeof water.HeightField);

    if (!show.showEnded && target.present != nullptr)
        target.present(target.user);
    return show.showEnded;
}
