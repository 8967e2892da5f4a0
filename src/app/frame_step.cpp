#include "app/frame_step.h"

#include "app/run_state.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/photons.h"

float heightBackup[kGridCells];

void frameStep(const FrameTarget& target, int32_t dtMs)
{
    if (!sceneReady.load())
        return;

    advanceShow(waterLevel, dtMs);
    stepPhotons(dtMs);
    depositPhotons();
    dampHeightField();

    copyWords(heightBackup, HeightField, sizeof HeightField);
    updateScroller(dtMs);
    // The end code stops the show at once: nothing more is drawn or swapped.
    const bool ended = showEnded.load();
    if (!ended && target.draw != nullptr)
        target.draw(target.user);
    copyWords(HeightField, heightBackup, sizeof HeightField);

    if (!ended && target.present != nullptr)
        target.present(target.user);
}
