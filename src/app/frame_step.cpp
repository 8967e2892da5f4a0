#include "app/frame_step.h"

#include "app/run_state.h"
#include "util/numeric.h"
#include "water/photons.h"
#include "water/shoreline.h"

namespace {
// The unstamped heights while the scroll text is pressed into the field and drawn.
float heightBackup[kGridCells];
}  // namespace

void advanceScene(ShowState& show)
{
    const float level = show.timeline.waterLevel;
    aimCamera(show.camera, level);
    advanceMainDuck(show.ducks, level);
    if (show.scroller.bathVariant == 1)
        advanceExtraDucks(show.ducks, level);
    buildStreams(show.streams, show.timeline.tapsRunning != 0, level);
}

bool frameStep(ShowState& show, const FrameTarget& target, int32_t dtMs)
{
    if (!sceneReady.load())
        return false;

    WaterState& water = show.water;
    // The map trails the drawn water by one frame: it is built at the level the frame began with.
    const float level = show.timeline.waterLevel;
    advanceShow(show.timeline, dtMs);
    rebuildCollisionMap(water, show.scene.bathMesh[show.scroller.bathVariant], level);
    stepPhotons(water, dtMs, show.timeline.tapsRunning != 0);
    depositPhotons(water);
    dampHeightField(water);

    copyWords(heightBackup, water.HeightField, sizeof water.HeightField);
    if (updateScroller(show.scroller, water.HeightField, dtMs).ended)
        show.showEnded = true;
    // The end code stops the show at once: nothing more is advanced, drawn or swapped.
    if (!show.showEnded) {
        advanceScene(show);
        if (target.draw != nullptr)
            target.draw(show, target.user);
        // Seen from the next frame on.
        swingCamera(show.camera);
    }
    copyWords(water.HeightField, heightBackup, sizeof water.HeightField);

    if (!show.showEnded && target.present != nullptr)
        target.present(target.user);
    return show.showEnded;
}
